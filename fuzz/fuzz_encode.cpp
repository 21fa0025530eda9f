// EncodeConfigRecord and the write frame on eight arbitrary texts.
//
// Input: eight length-prefixed texts (missing ones are empty).

#include "FuzzSupport.h"
#include "protocol/FieldRules.h"

#include <string>
#include <string_view>

using namespace igate;
using namespace igate::fuzz;

namespace {

bool IsPrintableWithoutEdgeBlanks(std::string_view text)
{
    for (const char c : text) {
        if (c < 32 || c > 126)
            return false;
    }
    return text.empty() || (text.front() != ' ' && text.back() != ' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ConfigTexts texts;
    LengthPrefixedReader reader(data, size);
    std::uint8_t length = 0;
    std::string_view bytes;
    for (std::size_t i = 0; i < kFieldCount && reader.next(length, bytes); ++i)
        texts[i] = std::string(bytes);

    const std::string record = EncodeConfigRecord(texts);
    FUZZ_CHECK(record.size() == kConfigRecordSize);
    const std::string frame = BuildWriteFrame(texts);
    FUZZ_CHECK(frame.size() == 218);
    FUZZ_CHECK(frame.compare(0, 15, "^WRITECONFIGS^[") == 0);
    FUZZ_CHECK(frame.compare(15, kConfigRecordSize, record) == 0);
    FUZZ_CHECK(frame.compare(15 + kConfigRecordSize, std::string::npos, "]^WRITECONFIGS^\n") == 0);

    const auto refusal = FindUnencodableField(texts);
    bool firstOverflowSeen = false;
    bool roundTrips = true;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldRule &layout = kFieldRules[i];
        const std::string &text = texts[i];
        const std::string_view field = std::string_view(record).substr(layout.offset, layout.width);

        std::string expectedText = text;
        if (layout.upperCase) {
            for (char &c : expectedText) {
                if (c >= 'a' && c <= 'z')
                    c -= 'a' - 'A';
            }
        }

        if (text.size() > layout.width && !firstOverflowSeen) {
            // The first field that is too long is refused, unless an earlier
            // field already is, for another reason.
            FUZZ_CHECK(refusal && refusal->field <= i);
            if (refusal->field == i && refusal->reason == RefusalReason::TooLong) {
                FUZZ_CHECK(refusal->bytes == text.size());
                FUZZ_CHECK(FormatMessage(DescribeRefusal(*refusal)).find(layout.name) == 0);
            }
            firstOverflowSeen = true;
        }

        if (text.size() <= layout.width) {
            // Written whole, filled to the width.
            if (layout.fill == FieldFill::SpacesRight) {
                FUZZ_CHECK(field.substr(0, text.size()) == expectedText);
                FUZZ_CHECK(field.find_first_not_of(' ', text.size()) == std::string_view::npos);
            } else {
                const std::size_t pad = layout.width - text.size();
                FUZZ_CHECK(field.substr(pad) == expectedText);
                FUZZ_CHECK(field.substr(0, pad).find_first_not_of('0') == std::string_view::npos);
            }
        } else {
            // Cut: some prefix of the text, then fill; the cut never splits a
            // character of valid UTF-8 and gives up at most 3 bytes of it.
            std::size_t keptBytes = 0;
            for (std::size_t n = layout.width + 1; n-- > 0;) {
                const std::string_view prefix = std::string_view(expectedText).substr(0, n);
                const std::size_t pad = layout.width - n;
                const bool matches
                    = layout.fill == FieldFill::SpacesRight
                          ? field.substr(0, n) == prefix
                                && field.find_first_not_of(' ', n) == std::string_view::npos
                          : field.substr(pad) == prefix
                                && field.substr(0, pad).find_first_not_of('0')
                                       == std::string_view::npos;
                if (matches) {
                    keptBytes = n;
                    break;
                }
                FUZZ_CHECK(n > 0); // the empty prefix always matches
            }
            if (IsValidUtf8(text)) {
                FUZZ_CHECK(IsValidUtf8(std::string_view(text).substr(0, keptBytes)));
                FUZZ_CHECK(layout.width - keptBytes <= 3);
            }
            roundTrips = false;
        }

        if (i != MaxPacketsPerMinute && !IsPrintableWithoutEdgeBlanks(expectedText))
            roundTrips = false;
    }
    // A field too long is always refused (perhaps an earlier one for another reason).
    if (firstOverflowSeen)
        FUZZ_CHECK(refusal.has_value());

    // Texts that may be sent put no message marker anywhere but at the frame's
    // own edges, and none into a reply carrying the same record.
    if (!refusal) {
        FUZZ_CHECK(frame.find("]^") == 15 + kConfigRecordSize);
        FUZZ_CHECK(frame.find("^WRITECONFIGS^", 1) == 16 + kConfigRecordSize);
        const std::string reply = "^CONFIGS^[" + record + "]^";
        FUZZ_CHECK(reply.find("^CONFIGS^[", 1) == std::string::npos);
        FUZZ_CHECK(reply.find("]^") == 10 + kConfigRecordSize);
        FUZZ_CHECK(reply.find("^PRINTCONFIGS^") == std::string::npos);
        FUZZ_CHECK(record.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    }

    // Texts the device keeps as they are come back unchanged from the record
    // (the login in capitals).
    if (roundTrips) {
        const DecodedRecord decoded = DecodeConfigRecord(record);
        // Field 8 is not checked for round trips; a record without an integer
        // there is bad data as a whole.
        if (decoded.status != DecodeStatus::Ok)
            return 0;
        for (std::size_t i = 0; i + 1 < kFieldCount; ++i) {
            std::string expectedText = texts[i];
            if (kFieldRules[i].upperCase) {
                for (char &c : expectedText) {
                    if (c >= 'a' && c <= 'z')
                        c -= 'a' - 'A';
                }
            }
            FUZZ_CHECK(decoded.texts[i] == expectedText);
        }
    }
    return 0;
}
