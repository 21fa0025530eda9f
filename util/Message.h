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

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
#define IGATE_TR(context, text) QT_TRANSLATE_NOOP(context, text)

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
    Message message{context, text, {}, {}};
    message.args.reserve(sizeof...(Args));
    (detail::AddValue(message, std::forward<Args>(args)), ...);
    return message;
}

// Fills a template: %N (1 to 9) takes args[N-1]; "%%" is one "%"; a
// placeholder without a value, and a '%' before anything else, stay as they
// are. Values are inserted literally (a "%2" inside a value is not replaced).
std::string FillTemplate(std::string_view text, const std::vector<std::string> &args);

// The message in English.
std::string FormatMessage(const Message &message);

} // namespace igate
