#include "util/Message.h"

namespace igate {

std::string FillTemplate(std::string_view text, const std::vector<std::string> &args,
                         std::optional<long long> count)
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
        } else if (next == 'n' && count) {
            out += std::to_string(*count);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

const char *EnglishTemplate(const Message &message)
{
    if (message.count && *message.count == 1 && message.textOne != nullptr)
        return message.textOne;
    return message.text;
}

std::string FormatMessage(const Message &message)
{
    if (message.text == nullptr)
        return {};
    return FillTemplate(EnglishTemplate(message), message.args, message.count);
}

} // namespace igate
