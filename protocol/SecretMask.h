#pragma once

// Hiding the secret settings in bytes shown to a person: a trace, a sample
// of what the device sent.

#include <string>
#include <string_view>
#include <vector>

namespace igate {

// Replaces the Wi-Fi password and passcode bytes of every record in a byte
// stream with '*', by their position in the record. A record starts right
// after marker ("^CONFIGS^[" in what the device sends, "^WRITECONFIGS^[" in
// what the host sends) and runs for its 187 bytes whatever they hold: a
// marker inside a value starts another record's positions as well, but never
// ends or restarts the one it is in, so its secrets stay masked. The stream
// may be cut into pieces anywhere, markers and records included. Zero bytes
// are passed through and not counted, as the receive buffer drops them.
class SecretMask
{
public:
    explicit SecretMask(std::string_view marker)
        : marker_(marker)
    {
    }

    std::string apply(std::string_view bytes);

private:
    std::string marker_;
    std::string recent_;              // the last bytes seen, up to the marker's length
    std::vector<long> recordOffsets_; // offset of the next byte in each record under way
};

} // namespace igate
