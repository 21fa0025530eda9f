#pragma once

// A message for the user as data: an English template with numbered
// placeholders (%1 to %9) and the values that fill them.
//
// The Qt-free libraries return these instead of finished sentences, so that a
// front end can word them in the user's language with the values in the
// order that language needs: the window and the command line look the
// template up in the translation catalogue under its context (see
// i18n/Translate.h); the browser page and the tests use the English template
// as it is (FormatMessage).
//
// Templates are written with IGATE_TR(context, text), which leaves the text as
// it is and lets Qt's lupdate find it for the catalogue. A counted template
// (one whose wording depends on a number, "%n bytes") is written with
// IGATE_TR_N: %n stands for the count (%Ln with its digits grouped), the
// catalogue holds a form for each plural of the language, and the message
// carries the English form for one ("%n byte") beside the template.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, x) x
#endif
#define IGATE_TR(context, text) QT_TRANSLATE_NOOP(context, text)
#define IGATE_TR_N(context, text) QT_TRANSLATE_N_NOOP(context, text)

namespace igate {

struct Message
{
    const char *context = "";
    const char *text = ""; // English template; %1 to %9 stand for args
    std::vector<std::string> args;
    // Values that are messages of their own (a rule inside a settings-file
    // error), at the position of their placeholder; a plain value leaves its
    // place empty. args holds their English wording, so the English text needs
    // nothing more; a translating front end words them in its language first.
    std::vector<Message> inner;
    // A counted message: %n in the text stands for count, and textOne is its
    // English wording for a count of one.
    std::optional<long long> count;
    const char *textOne = nullptr;

    bool empty() const { return text == nullptr || *text == '\0'; }
};

std::string FormatMessage(const Message &message);

namespace detail {
template<typename Value>
void AddValue(Message &message, Value &&value)
{
    if constexpr (std::is_same_v<std::decay_t<Value>, Message>) {
        message.inner.resize(message.args.size());
        message.inner.push_back(value);
        message.args.push_back(FormatMessage(value));
    } else {
        message.args.emplace_back(std::forward<Value>(value));
    }
}
} // namespace detail

// Builds a message; each value fills the placeholder of its position. A value
// may be a message itself; it is then worded in the same language.
template<typename... Args>
Message MakeMessage(const char *context, const char *text, Args &&...args)
{
    Message message;
    message.context = context;
    message.text = text;
    message.args.reserve(sizeof...(Args));
    (detail::AddValue(message, std::forward<Args>(args)), ...);
    return message;
}

// A counted message: text (from IGATE_TR_N) is the English for every count
// but one, textOne the English for one; %n in either stands for count.
template<typename... Args>
Message MakeCountedMessage(const char *context, const char *text, const char *textOne,
                           long long count, Args &&...args)
{
    Message message = MakeMessage(context, text, std::forward<Args>(args)...);
    message.count = count;
    message.textOne = textOne;
    return message;
}

// Fills a template: %N (1 to 9) takes args[N-1]; %n takes count when there is
// one, and %Ln the same with its digits grouped ("1,234" in English; a
// translating front end groups them as the user's locale does); "%%" is one "%"; a placeholder
// without a value, and a '%' before anything else, stay as they are. Values are inserted literally
// (a "%2" inside a value is not replaced).
std::string FillTemplate(std::string_view text, const std::vector<std::string> &args,
                         std::optional<long long> count = std::nullopt);

// The English template of a message: its form for one when it is counted
// and its count is one.
const char *EnglishTemplate(const Message &message);

// The message in English.
std::string FormatMessage(const Message &message);

} // namespace igate
