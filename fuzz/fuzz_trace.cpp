// The trace's secret masking on any byte stream cut into reads anywhere: the
// same result however the stream is cut, nothing but '*' ever replaces a
// byte, and no record's secret fields ever pass through, whatever markers
// the record's own values hold.

#include "FuzzSupport.h"

#include "protocol/ConfigRecord.h"
#include "protocol/SecretMask.h"

using namespace igate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose where the stream is cut.
    const std::string_view stream(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::size_t first = data[0] % (stream.size() + 1);
    const std::size_t second = first + data[1] % (stream.size() - first + 1);

    for (const std::string_view marker : {kReplyStart, std::string_view("^WRITECONFIGS^[")}) {
        SecretMask whole(marker);
        const std::string once = whole.apply(stream);
        FUZZ_CHECK(once.size() == stream.size());
        for (std::size_t i = 0; i < once.size(); ++i)
            FUZZ_CHECK(once[i] == stream[i] || once[i] == '*');

        SecretMask pieces(marker);
        std::string cut = pieces.apply(stream.substr(0, first));
        cut += pieces.apply(stream.substr(first, second - first));
        cut += pieces.apply(stream.substr(second));
        FUZZ_CHECK(cut == once);

        // After every marker, counted without the zero bytes (the receive
        // buffer drops them), the password and the passcode are all '*',
        // whatever the record holds: a marker inside a value, or in the
        // secret itself, never restarts or ends the masking.
        std::string plain;
        std::string masked;
        for (std::size_t i = 0; i < stream.size(); ++i) {
            if (stream[i] == '\0')
                continue;
            plain += stream[i];
            masked += once[i];
        }
        for (std::size_t at = plain.find(marker); at != std::string::npos;
             at = plain.find(marker, at + 1)) {
            const std::size_t start = at + marker.size();
            if (start + kConfigRecordSize > plain.size())
                break;
            for (const ConfigField field : {WifiPassword, AprsPasscode}) {
                const FieldLayout &layout = kConfigLayout[field];
                FUZZ_CHECK(masked.substr(start + layout.offset, layout.width)
                           == std::string(layout.width, '*'));
            }
        }
    }
    return 0;
}
