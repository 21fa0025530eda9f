// The trace's secret masking on any byte stream cut into reads anywhere: the
// same result however the stream is cut, nothing but '*' ever replaces a
// byte, and a record's secret fields never pass through.

#include "FuzzSupport.h"

#include "serial/TracingLink.h"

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

        // Right after a marker with no zero bytes around, the password and
        // the passcode are all '*' (a marker inside the record starts a new
        // one, as it starts a new reply for the exchanges).
        const std::size_t at = stream.find(marker);
        if (at == std::string_view::npos)
            continue;
        const std::size_t start = at + marker.size();
        const std::string_view record = stream.substr(start, kConfigRecordSize);
        if (record.size() < kConfigRecordSize || record.find('\0') != std::string_view::npos)
            continue;
        if (stream.substr(0, start).find('\0') != std::string_view::npos
            || record.find(marker) != std::string_view::npos)
            continue;
        for (const ConfigField field : {WifiPassword, AprsPasscode}) {
            const FieldLayout &layout = kConfigLayout[field];
            FUZZ_CHECK(once.substr(start + layout.offset, layout.width)
                       == std::string(layout.width, '*'));
        }
    }
    return 0;
}
