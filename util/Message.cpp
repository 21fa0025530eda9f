#include "util/Message.h"

namespace igate {

std::string FillTemplate(std::string_view text, const std::vector<std::string> &args)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char next = text[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '1' && next <= '9'
                   && static_cast<std::size_t>(next - '1') < args.size()) {
            out += args[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string ReplaceCount(std::string_view text, long long count)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += std::to_string(count);
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += "%%"; // left for FillTemplate
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FormatMessage(const Message &message)
{
    if (message.text == nullptr)
        return {};
    if (!message.count)
        return FillTemplate(message.text, message.args);
    const char *text = *message.count == 1 && message.singular ? message.singular : message.text;
    return FillTemplate(ReplaceCount(text, *message.count), message.args);
}

} // namespace igate
