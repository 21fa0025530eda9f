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
// it is and lets Qt's lupdate find it for the catalogue.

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
// A counted template (with %n for the count): the catalogue holds its plural
// forms.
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
    // A counted message: text has %n for count and is the English for every
    // count but one, singular the English for one. A translation picks its
    // own plural form by count.
    const char *singular = nullptr;
    std::optional<long long> count;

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

// A counted message (see Message::count): plural is the template marked
// with IGATE_TR_N, singular its English for a count of one.
template<typename... Args>
Message MakeCountedMessage(const char *context, const char *singular, const char *plural,
                           long long count, Args &&...args)
{
    Message message = MakeMessage(context, plural, std::forward<Args>(args)...);
    message.singular = singular;
    message.count = count;
    return message;
}

// Fills a template: %N (1 to 9) takes args[N-1]; "%%" is one "%"; a
// placeholder without a value, and a '%' before anything else, stay as they
// are. Values are inserted literally (a "%2" inside a value is not replaced).
std::string FillTemplate(std::string_view text, const std::vector<std::string> &args);

// Puts count in place of every %n ("%%" is kept for FillTemplate).
std::string ReplaceCount(std::string_view text, long long count);

// The message in English.
std::string FormatMessage(const Message &message);

} // namespace igate
