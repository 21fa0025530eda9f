#include "util/Message.h"

namespace igate {

namespace {

// "1,234,567": English digit grouping.
std::string GroupedDigits(long long number)
{
    const unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                                    : static_cast<unsigned long long>(number);
    const std::string digits = std::to_string(magnitude);
    std::string out = number < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

} // namespace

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
        } else if (next == 'L' && i + 2 < text.size() && text[i + 2] == 'n' && count) {
            out += GroupedDigits(*count);
            i += 2;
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
