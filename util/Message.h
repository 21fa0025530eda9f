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

    bool empty() const { return text == nullptr || *text == '\0'; }
};

// Builds a message; each value fills the placeholder of its position.
template<typename... Args>
Message MakeMessage(const char *context, const char *text, Args &&...args)
{
    return Message{context, text, {std::string(std::forward<Args>(args))...}};
}

// Fills a template: %N (1 to 9) takes args[N-1]; "%%" is one "%"; a
// placeholder without a value, and a '%' before anything else, stay as they
// are. Values are inserted literally (a "%2" inside a value is not replaced).
std::string FillTemplate(std::string_view text, const std::vector<std::string> &args);

// The message in English.
std::string FormatMessage(const Message &message);

} // namespace igate
