#pragma once

// Hiding the secret settings in bytes shown to a person: a trace, a sample
// of what the device sent, a monitor of the line.

#include <string>
#include <string_view>
#include <vector>

namespace igate {

// Replaces the Wi-Fi password and passcode bytes of every record in a byte
// stream with '*', by their position in the record. A record starts right
// after either marker that carries one, "^CONFIGS^[" (a reply) or
// "^WRITECONFIGS^[" (a write frame), in any stream: a device or a line that
// echoes what it is sent gives back write frames, and a host may be sent
// replies. A record runs for its 187 bytes whatever they hold: a marker
// inside a value starts another record's positions as well, but never ends or
// restarts the one it is in, so its secrets stay masked.
//
// The stream may be cut into pieces anywhere, markers and records included:
// apply() gives the same bytes however it is cut, always as many as it was
// given, and changes none but to '*'. Zero bytes are passed through and not
// counted, as the receive buffer drops them.
class SecretMask
{
public:
    std::string apply(std::string_view bytes);

private:
    std::string recent_;              // the last bytes seen, up to the longest marker's length
    std::vector<long> recordOffsets_; // offset of the next byte in each record under way
};

// A whole stream masked at once, as a fresh SecretMask would.
std::string MaskSecrets(std::string_view stream);

} // namespace igate
