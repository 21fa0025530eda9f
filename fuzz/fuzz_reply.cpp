// The read path after the bytes have arrived: reply test, reply extraction and
// decoding of the payload, on an arbitrary receive buffer.

#include "FuzzSupport.h"

#include <string>
#include <string_view>

using namespace igate;
using namespace igate::fuzz;

namespace {

const std::string kUntouched = "\x01untouched";

// Decodes a payload and checks what the fields end up with.
void CheckDecode(std::string_view payload)
{
    RecordingTarget target(kUntouched);
    const DecodeStatus status = DecodeConfigRecord(payload, target);

    // Fields 1 to 7 are set exactly once either way, trimmed, and come from
    // their own place in the payload.
    for (std::size_t i = 0; i + 1 < kFieldCount; ++i) {
        FUZZ_CHECK(target.setCount[i] == 1);
        const std::string &text = target.texts[i];
        FUZZ_CHECK(text.size() <= kConfigLayout[i].width);
        if (!text.empty()) {
            FUZZ_CHECK(static_cast<unsigned char>(text.front()) > 32);
            FUZZ_CHECK(static_cast<unsigned char>(text.back()) > 32);
            FUZZ_CHECK(payload.size() > kConfigLayout[i].offset);
            FUZZ_CHECK(payload.substr(kConfigLayout[i].offset, kConfigLayout[i].width).find(text)
                       != std::string_view::npos);
        }
    }

    const std::size_t count = MaxPacketsPerMinute;
    if (status == DecodeStatus::BadData) {
        // A failed decode leaves the packet count as it was.
        FUZZ_CHECK(target.setCount[count] == 0);
        FUZZ_CHECK(target.texts[count] == kUntouched);
    } else {
        FUZZ_CHECK(status == DecodeStatus::Ok);
        FUZZ_CHECK(target.setCount[count] == 1);
        FUZZ_CHECK(IsCanonicalDecimal(target.texts[count]));
        // Two bytes hold at most two digits, or a sign and one digit.
        FUZZ_CHECK(target.texts[count].size() <= 3);
        FUZZ_CHECK(payload.size() > kConfigLayout[count].offset);
    }

    // A payload the encoder could have written comes back byte for byte.
    if (IsCanonicalRecord(payload)) {
        FUZZ_CHECK(status == DecodeStatus::Ok);
        FUZZ_CHECK(EncodeConfigRecord(target.texts) == payload);
    }
}

// A read ends as soon as the first reply is complete. That is only right if
// no later byte could change the payload: every prefix found complete must
// give the same extraction as the whole input, unless the rest of the input
// turns the end marker's caret into the start of a new start marker.
void CheckCompleteReplyIsSettled(std::string_view buffer)
{
    if (buffer.empty())
        return;
    const std::size_t cut = static_cast<unsigned char>(buffer[0]) * buffer.size() / 256;
    const std::string_view prefix = buffer.substr(0, cut);
    if (!HasCompleteConfigReply(prefix))
        return;
    FUZZ_CHECK(HasConfigReply(prefix));
    const ReplyExtraction early = ExtractConfigReply(prefix);
    FUZZ_CHECK(early.status == ReplyStatus::Payload);
    const std::size_t end = prefix.find(kReplyStart) + kReplyStart.size() + early.payload.size();
    FUZZ_CHECK(prefix.substr(end, kReplyEnd.size()) == kReplyEnd);
    if (buffer.substr(end + 1, kReplyStart.size()) == kReplyStart)
        return;
    FUZZ_CHECK(HasCompleteConfigReply(buffer));
    const ReplyExtraction late = ExtractConfigReply(buffer);
    FUZZ_CHECK(late.status == early.status && late.payload == early.payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view buffer(reinterpret_cast<const char *>(data), size);

    const bool hasReply = HasConfigReply(buffer);
    const ReplyExtraction reply = ExtractConfigReply(buffer);
    FUZZ_CHECK((reply.status == ReplyStatus::NoReply) == !hasReply);
    CheckCompleteReplyIsSettled(buffer);

    // A reply needs its start marker before the first zero byte.
    const std::string_view scanned = buffer.substr(0, buffer.find('\0'));
    if (hasReply)
        FUZZ_CHECK(scanned.find(kReplyStart) != std::string_view::npos);

    if (reply.status == ReplyStatus::Payload) {
        // The payload follows the first start marker and holds neither marker.
        const std::size_t start = scanned.find(kReplyStart);
        FUZZ_CHECK(start != std::string_view::npos);
        FUZZ_CHECK(!reply.payload.empty() || scanned.substr(start + kReplyStart.size(), 2) == "]^");
        FUZZ_CHECK(scanned.substr(start + kReplyStart.size(), reply.payload.size())
                   == reply.payload);
        FUZZ_CHECK(reply.payload.find(kReplyStart) == std::string::npos);
        FUZZ_CHECK(reply.payload.find(kReplyEnd) == std::string::npos);
        CheckDecode(reply.payload);
    } else {
        FUZZ_CHECK(reply.payload.empty());
    }

    // The input itself as a payload, and mapped onto printable ASCII so that
    // records the encoder could have written turn up often.
    CheckDecode(buffer);
    if (size >= kConfigRecordSize) {
        std::string printable(buffer.substr(0, kConfigRecordSize));
        for (char &c : printable)
            c = static_cast<char>(32 + static_cast<unsigned char>(c) % 95);
        CheckDecode(printable);
    }
    return 0;
}
