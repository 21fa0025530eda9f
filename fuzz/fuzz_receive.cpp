// The receive path: reads of arbitrary bytes appended to the receive buffer,
// with the reply test and extraction run after every read the way the poll
// and parse ticks see the buffer.
//
// Input: a sequence of length-prefixed reads; the length byte 255 clears the
// buffer instead (a new exchange starts).

#include "FuzzSupport.h"
#include "exchange/ConfigExchanges.h"

#include <string>
#include <string_view>

using namespace igate;
using namespace igate::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ReceiveBuffer buffer;
    std::string expected;
    LengthPrefixedReader reader(data, size);
    std::uint8_t length = 0;
    std::string_view read;
    bool seen = false;
    while (reader.next(length, read)) {
        if (length == 255) {
            buffer.clear();
            expected.clear();
            seen = false;
            continue;
        }
        buffer.append(read);
        for (const char c : read) {
            if (c != '\0')
                expected += c;
        }
        const std::string &text = buffer.text();
        FUZZ_CHECK(text.find('\0') == std::string::npos);
        FUZZ_CHECK(text == expected);

        // Once seen, a reply stays seen while bytes are only appended.
        const bool hasReply = HasConfigReply(text);
        if (seen)
            FUZZ_CHECK(hasReply);
        seen = hasReply;

        const ReplyExtraction reply = ExtractConfigReply(text);
        FUZZ_CHECK((reply.status == ReplyStatus::NoReply) == !hasReply);
        if (reply.status == ReplyStatus::Payload && reply.payload.size() != kConfigRecordSize)
            FUZZ_CHECK(DecodeConfigRecord(reply.payload).status == DecodeStatus::BadData);
    }
    return 0;
}
