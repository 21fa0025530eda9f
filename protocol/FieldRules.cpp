#include "protocol/FieldRules.h"

#include "util/Ascii.h"

#include <algorithm>

namespace igate {

namespace {

constexpr char kRecordContext[] = "Record";

// The two ways the record travels: in the write frame and in the device's reply.
struct Carrier
{
    std::string_view before;
    std::string_view after;
};
constexpr std::array<Carrier, 2> kCarriers{{
    {kWriteFrameStart, kWriteFrameEnd},
    {kReplyStart, kReplyEnd},
}};

bool IsRecordInteger(std::string_view text)
{
    const IntRange range = RuleOf(MaxPacketsPerMinute).recordRange;
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (text.size() > RuleOf(MaxPacketsPerMinute).width)
        return false;
    const auto value = DecimalValue(digits, std::max(-range.min, range.max));
    return value && range.contains(negative ? -*value : *value);
}

// The first marker in text at or after from, as (position, marker).
std::optional<std::pair<std::size_t, std::string_view>> FirstMarker(std::string_view text,
                                                                    std::size_t from)
{
    std::optional<std::pair<std::size_t, std::string_view>> first;
    for (const std::string_view marker : kMarkers) {
        const std::size_t at = text.find(marker, from);
        if (at != std::string_view::npos && (!first || at < first->first))
            first = std::make_pair(at, marker);
    }
    return first;
}

ConfigField FieldAt(std::size_t recordOffset)
{
    for (const FieldRule &rule : kFieldRules) {
        if (recordOffset < rule.offset + rule.width)
            return rule.field;
    }
    return MaxPacketsPerMinute;
}

// A marker the carried record would hold, charged to the field where it starts
// (a marker that begins in the frame's own start belongs to the first field).
std::optional<FieldRefusal> FindMarkerInRecord(const std::string &record)
{
    std::optional<FieldRefusal> first;
    std::size_t firstOffset = 0;
    for (const Carrier &carrier : kCarriers) {
        const std::string carried
            = std::string(carrier.before) + record + std::string(carrier.after);
        const std::size_t start = carrier.before.size();
        // A marker overlapping the record begins after start - its length.
        const std::size_t from = start >= 13 ? start - 13 : 0;
        for (auto hit = FirstMarker(carried, from); hit;
             hit = FirstMarker(carried, hit->first + 1)) {
            const auto [at, marker] = *hit;
            if (at >= start + record.size())
                break;
            if (at + marker.size() <= start)
                continue;
            const std::size_t offset = at > start ? at - start : 0;
            if (!first || offset < firstOffset) {
                first
                    = FieldRefusal{FieldAt(offset), RefusalReason::Marker, 0, std::string(marker)};
                firstOffset = offset;
            }
            break;
        }
    }
    return first;
}

// Length of the white-space character that text starts with (ASCII blanks and
// controls, and the Unicode spaces and line separators, as UTF-8), or 0.
std::size_t LeadingSpace(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char first = byte(0);
    if (first == ' ' || (first >= '\t' && first <= '\r'))
        return 1;
    if (first == 0xC2 && text.size() >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0))
        return 2;
    if (text.size() < 3)
        return 0;
    const unsigned code = (first & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    if ((first & 0xF0u) != 0xE0u || (byte(1) & 0xC0u) != 0x80u || (byte(2) & 0xC0u) != 0x80u)
        return 0;
    const bool space = code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028
                       || code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000;
    return space ? 3 : 0;
}

// Length of the white-space character that text ends with, or 0.
std::size_t TrailingSpace(std::string_view text)
{
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        if (LeadingSpace(text.substr(text.size() - length)) == length)
            return length;
    }
    return 0;
}

std::string_view TrimSpace(std::string_view text)
{
    while (const std::size_t length = LeadingSpace(text))
        text.remove_prefix(length);
    while (const std::size_t length = TrailingSpace(text))
        text.remove_suffix(length);
    return text;
}

} // namespace

std::string DigitsOf(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (IsAsciiDigit(c))
            digits += c;
    }
    return digits;
}

ArrowStep StepArrows(std::string_view shownText, int lastPosition, int delta, IntRange range)
{
    const long long low = range.min;
    const long long high = std::max(range.min, range.max);
    long long current = std::clamp(static_cast<long long>(lastPosition), low, high);
    // A number above the range counts as its end.
    if (const std::string_view shown = TrimSpace(shownText); IsAsciiDigits(shown))
        current = std::clamp(DecimalValue(shown, high).value_or(high), low, high);
    const long long next = std::clamp(current + delta, low, high);
    return {static_cast<int>(next), next != current};
}

std::optional<ConfigField> FieldForKey(std::string_view key)
{
    for (const FieldRule &rule : kFieldRules) {
        if (key == rule.key)
            return rule.field;
    }
    return std::nullopt;
}

std::optional<FieldRefusal> FindUnencodableValue(ConfigField field, std::string_view value)
{
    const FieldRule &rule = RuleOf(field);
    if (rule.isInteger && field == MaxPacketsPerMinute && !IsRecordInteger(value))
        return FieldRefusal{field, RefusalReason::NotAnInteger, value.size(), {}};
    if (value.size() > rule.width)
        return FieldRefusal{field, RefusalReason::TooLong, value.size(), {}};
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return FieldRefusal{field, RefusalReason::LineEnd, value.size(), {}};
    if (value.find('\0') != std::string_view::npos)
        return FieldRefusal{field, RefusalReason::ZeroByte, value.size(), {}};
    const std::string written = rule.upperCase ? AsciiUpperCase(value) : std::string(value);
    if (const auto hit = FirstMarker(written, 0))
        return FieldRefusal{field, RefusalReason::Marker, value.size(), std::string(hit->second)};
    return std::nullopt;
}

std::optional<FieldRefusal> FindUnencodableField(const ConfigTexts &texts)
{
    for (const FieldRule &rule : kFieldRules) {
        if (auto refusal = FindUnencodableValue(rule.field, texts[rule.field]))
            return refusal;
    }
    return FindMarkerInRecord(EncodeConfigRecord(texts));
}

Message DescribeRefusal(const FieldRefusal &refusal)
{
    return MakeMessage(kRecordContext, IGATE_TR("Record", "%1 cannot be sent to the device: %2."),
                       RuleOf(refusal.field).name, DescribeRefusalRule(refusal));
}

Message DescribeRefusalRule(const FieldRefusal &refusal)
{
    const FieldRule &rule = RuleOf(refusal.field);
    switch (refusal.reason) {
    case RefusalReason::TooLong:
        return MakeMessage(kRecordContext, IGATE_TR("Record", "at most %1 bytes, not %2"),
                           std::to_string(rule.width), std::to_string(refusal.bytes));
    case RefusalReason::Marker:
        return MakeMessage(kRecordContext,
                           IGATE_TR("Record", "holds \"%1\", which the device takes for the start "
                                              "or end of a message"),
                           refusal.marker);
    case RefusalReason::LineEnd:
        return MakeMessage(kRecordContext,
                           IGATE_TR("Record", "holds a line end (CR or LF), which the device "
                                              "cannot store"));
    case RefusalReason::ZeroByte:
        return MakeMessage(kRecordContext,
                           IGATE_TR("Record", "holds a zero byte, which the device cannot store"));
    case RefusalReason::NotAnInteger:
        break;
    }
    return MakeMessage(kRecordContext, IGATE_TR("Record", "a whole number from %1 to %2"),
                       std::to_string(rule.recordRange.min), std::to_string(rule.recordRange.max));
}

} // namespace igate
