// The secret masking of the trace, the "what was heard" sample and the
// monitor, on any byte stream cut into reads anywhere: the same result however
// the stream is cut, nothing but '*' ever replaces a byte, and no record's
// secret fields ever pass through after either marker, whatever markers the
// record's own values hold. The sample of a silent device is checked too: it
// shows no secret byte of any record in the buffer.

#include "FuzzSupport.h"

#include "exchange/ExchangeOutcome.h"
#include "protocol/ConfigRecord.h"
#include "protocol/FieldRules.h"
#include "protocol/SecretMask.h"

using namespace igate;

namespace {

// Whether the record at start (in the stream without its zero bytes) has a
// secret byte at offset i of that stream.
bool IsSecretPlace(std::size_t start, std::size_t i)
{
    for (const FieldRule &layout : kFieldRules) {
        if (layout.secret && i >= start + layout.offset && i < start + layout.offset + layout.width)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose where the stream is cut.
    const std::string_view stream(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::size_t first = data[0] % (stream.size() + 1);
    const std::size_t second = first + data[1] % (stream.size() - first + 1);

    const std::string once = MaskSecrets(stream);
    FUZZ_CHECK(once.size() == stream.size());
    for (std::size_t i = 0; i < once.size(); ++i)
        FUZZ_CHECK(once[i] == stream[i] || once[i] == '*');

    SecretMask pieces;
    std::string cut = pieces.apply(stream.substr(0, first));
    cut += pieces.apply(stream.substr(first, second - first));
    cut += pieces.apply(stream.substr(second));
    FUZZ_CHECK(cut == once);

    // After every marker of either kind, counted without the zero bytes (the
    // receive buffer drops them), the password and the passcode are all '*',
    // whatever the record holds: a marker inside a value, or in the secret
    // itself, never restarts or ends the masking. A record cut short by the
    // end of the stream is masked as far as it goes.
    std::string plain;
    std::string masked;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] == '\0')
            continue;
        plain += stream[i];
        masked += once[i];
    }
    std::vector<bool> secret(plain.size(), false);
    for (const std::string_view marker : {kReplyStart, kWriteFrameStart}) {
        for (std::size_t at = plain.find(marker); at != std::string::npos;
             at = plain.find(marker, at + 1)) {
            const std::size_t start = at + marker.size();
            for (std::size_t i = start; i < plain.size() && i < start + kConfigRecordSize; ++i) {
                if (IsSecretPlace(start, i))
                    secret[i] = true;
            }
        }
    }

    // Those places are '*' and nothing else is masked.
    std::string expected = plain;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (secret[i])
            expected[i] = '*';
    }
    FUZZ_CHECK(masked == expected);

    // The sample of what a silent device sent is cut from that masked
    // stream: its first printable bytes, each run of other bytes one space.
    const Heard heard = DescribeHeard(plain);
    if (heard.kind == HeardKind::BytesOnly) {
        std::string sample;
        for (const char c : expected) {
            if (sample.size() >= 32)
                break;
            if (c > ' ' && c < 127)
                sample += c;
            else if (!sample.empty() && sample.back() != ' ')
                sample += ' ';
        }
        while (!sample.empty() && sample.back() == ' ')
            sample.pop_back();
        FUZZ_CHECK(heard.sample == sample);
    }
    return 0;
}
