#include "protocol/ConfigRecord.h"
#include "protocol/FieldRules.h"

#include "util/Ascii.h"
#include "util/Utf8.h"

#include <limits>

namespace igate {

namespace {

// Cuts text into views at separator; the pieces point into text. Shared by
// SplitText and the reply search so that both see the same pieces, without
// copying a large receive buffer.
std::vector<std::string_view> SplitViews(std::string_view text, std::string_view separator,
                                         int limit)
{
    std::vector<std::string_view> pieces;
    if (text.empty() || limit < 0)
        return pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The scan stops at the first zero byte.
    const std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);

    const auto cap = static_cast<std::size_t>(limit);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t hit = text.find(separator, pos);
        if (hit == std::string_view::npos || (limit > 0 && pieces.size() == cap - 1)) {
            pieces.push_back(text.substr(pos));
            pos = text.size();
        } else {
            pieces.push_back(text.substr(pos, hit - pos));
            pos = hit + separator.size();
        }
    }
    return pieces;
}

// The longest prefix of text that fits in width bytes without splitting a
// UTF-8 character; a byte that is not part of a valid character counts alone.
std::string_view CutToWidth(std::string_view text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t unit = Utf8CharLength(text, end);
        if (unit == 0)
            unit = 1;
        if (end + unit > width)
            break;
        end += unit;
    }
    return text.substr(0, end);
}

std::string EncodeField(const FieldRule &layout, const std::string &text)
{
    std::string value(CutToWidth(text, layout.width));
    if (layout.upperCase)
        value = AsciiUpperCase(value);
    const std::size_t missing = layout.width - value.size();
    if (layout.fill == FieldFill::ZerosLeft)
        value.insert(0, missing, '0');
    else
        value.append(missing, ' ');
    return value;
}

} // namespace

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator, int limit)
{
    const std::vector<std::string_view> views = SplitViews(text, separator, limit);
    return std::vector<std::string>(views.begin(), views.end());
}

std::string EncodeConfigRecord(const ConfigTexts &texts)
{
    std::string record;
    record.reserve(kConfigRecordSize);
    for (std::size_t i = 0; i < kFieldCount; ++i)
        record += EncodeField(kFieldRules[i], texts[i]);
    return record;
}

std::string BuildWriteFrame(const ConfigTexts &texts)
{
    std::string frame;
    frame.reserve(kWriteFrameStart.size() + kConfigRecordSize + kWriteFrameEnd.size() + 1);
    frame += kWriteFrameStart;
    frame += EncodeConfigRecord(texts);
    frame += kWriteFrameEnd;
    frame += kFrameEnd;
    return frame;
}

std::string_view PrintRequest()
{
    static const std::string request = std::string(kPrintMarker) + kFrameEnd;
    return request;
}

bool HasConfigReply(std::string_view buffer)
{
    // Only whether a second piece exists matters, so two pieces are enough.
    return SplitViews(buffer, kReplyStart, 2).size() >= 2;
}

bool HasCompleteConfigReply(std::string_view buffer)
{
    // The same pieces as extraction sees: the reply runs to the next start marker.
    const std::vector<std::string_view> pieces = SplitViews(buffer, kReplyStart, 3);
    return pieces.size() >= 2 && pieces[1].find(kReplyEnd) != std::string_view::npos;
}

ReplyExtraction ExtractConfigReply(std::string_view buffer)
{
    // With a cap of three pieces the second one still ends at the next start
    // marker, and the rest of a long buffer is not cut up for nothing.
    const std::vector<std::string_view> pieces = SplitViews(buffer, kReplyStart, 3);
    if (pieces.size() < 2)
        return {ReplyStatus::NoReply, {}};
    const std::string_view reply = pieces[1];
    if (reply.empty())
        return {ReplyStatus::BadData, {}};
    // The payload ends at the first end marker, or runs to the end of the reply.
    const std::vector<std::string_view> parts = SplitViews(reply, kReplyEnd, 2);
    return {ReplyStatus::Payload, std::string(parts.front())};
}

DecodedRecord DecodeConfigRecord(std::string_view payload)
{
    DecodedRecord decoded;
    if (payload.size() != kConfigRecordSize)
        return decoded;
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        const FieldRule &layout = kFieldRules[field];
        const std::string_view bytes = payload.substr(layout.offset, layout.width);
        if (field != MaxPacketsPerMinute) {
            decoded.texts[field] = std::string(TrimControlAndSpace(bytes));
            continue;
        }
        const std::optional<long long> value = ParseDeviceInteger(bytes);
        if (!value)
            return decoded;
        decoded.texts[field] = std::to_string(*value);
    }
    decoded.status = DecodeStatus::Ok;
    return decoded;
}

ConfigTexts StoredTexts(const ConfigTexts &texts)
{
    const std::string record = EncodeConfigRecord(texts);
    ConfigTexts stored;
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        const FieldRule &layout = kFieldRules[field];
        const std::string_view bytes = std::string_view(record).substr(layout.offset, layout.width);
        stored[field] = std::string(TrimControlAndSpace(bytes));
        if (field == MaxPacketsPerMinute) {
            if (const std::optional<long long> value = ParseDeviceInteger(bytes))
                stored[field] = std::to_string(*value);
        }
    }
    return stored;
}

std::optional<long long> ParseDeviceInteger(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }

    unsigned base = 10;
    if (pos < text.size()) {
        switch (text[pos]) {
        case '$':
        case 'x':
        case 'X':
            base = 16;
            ++pos;
            break;
        case '%':
            base = 2;
            ++pos;
            break;
        case '&':
            base = 8;
            ++pos;
            break;
        default:
            break;
        }
    }

    if (pos == text.size())
        return std::nullopt; // no digits at all

    // Accumulate the magnitude unsigned; the most negative value is one
    // larger in magnitude than the most positive one.
    using Magnitude = unsigned long long;
    const Magnitude maxPositive = static_cast<Magnitude>(std::numeric_limits<long long>::max());
    const Magnitude limit = negative ? maxPositive + 1 : maxPositive;
    Magnitude magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DigitValue(text[pos]);
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            return std::nullopt; // anything after the digits, a space included
        if (magnitude > (limit - static_cast<Magnitude>(digit)) / base)
            return std::nullopt; // does not fit
        magnitude = magnitude * base + static_cast<Magnitude>(digit);
    }

    if (!negative)
        return static_cast<long long>(magnitude);
    if (magnitude == maxPositive + 1)
        return std::numeric_limits<long long>::min();
    return -static_cast<long long>(magnitude);
}

std::string_view TrimControlAndSpace(std::string_view text)
{
    const auto isBlank = [](char c) {
        return static_cast<unsigned char>(c) <= 32;
    };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace igate
