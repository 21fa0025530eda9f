// The read path after the bytes have arrived: reply test, reply extraction and
// decoding of the payload, on an arbitrary receive buffer.

#include "FuzzSupport.h"
#include "exchange/ExchangeOutcome.h"
#include "protocol/FieldRules.h"

#include <string>
#include <string_view>

using namespace igate;
using namespace igate::fuzz;

namespace {

// Decodes a payload and checks the value it gives.
void CheckDecode(std::string_view payload)
{
    const DecodedRecord decoded = DecodeConfigRecord(payload);
    // Only a whole record is ever good: a cut or padded one would shift fields.
    if (payload.size() != kConfigRecordSize) {
        FUZZ_CHECK(decoded.status == DecodeStatus::BadData);
        return;
    }
    if (decoded.status == DecodeStatus::BadData) {
        FUZZ_CHECK(!ParseDeviceInteger(payload.substr(kFieldRules[MaxPacketsPerMinute].offset)));
        return;
    }
    // Fields 1 to 7 are trimmed and come from their own place in the payload.
    for (std::size_t i = 0; i + 1 < kFieldCount; ++i) {
        const std::string &text = decoded.texts[i];
        FUZZ_CHECK(text.size() <= kFieldRules[i].width);
        if (!text.empty()) {
            FUZZ_CHECK(static_cast<unsigned char>(text.front()) > 32);
            FUZZ_CHECK(static_cast<unsigned char>(text.back()) > 32);
            FUZZ_CHECK(payload.substr(kFieldRules[i].offset, kFieldRules[i].width).find(text)
                       != std::string_view::npos);
        }
    }
    // Two bytes hold at most two digits, or a sign and one digit.
    const std::string &count = decoded.texts[MaxPacketsPerMinute];
    FUZZ_CHECK(IsCanonicalDecimal(count));
    FUZZ_CHECK(count.size() <= 3);

    // A payload the encoder could have written comes back byte for byte.
    if (IsCanonicalRecord(payload))
        FUZZ_CHECK(EncodeConfigRecord(decoded.texts) == payload);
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

    // What a read that ends without a reply says it heard: a short sample of
    // printable bytes, and an unfinished reply only when a start marker came.
    const Heard heard = DescribeHeard(buffer);
    FUZZ_CHECK(heard.sample.size() <= 32);
    for (const char c : heard.sample)
        FUZZ_CHECK(c >= 32 && c < 127);
    FUZZ_CHECK((heard.kind == HeardKind::Nothing) == buffer.empty());
    if (reply.status != ReplyStatus::NoReply
        && DescribeBadData(buffer).kind == BadDataKind::WrongLength)
        FUZZ_CHECK(reply.payload.size() != kConfigRecordSize);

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
