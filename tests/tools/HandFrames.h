#pragma once

// Device messages put together and taken apart by hand, independently of the
// protocol library, so the simulator's tests do not check it against itself.

#include "protocol/ConfigRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace igate::test {

using Texts = std::array<std::string, 8>;

// Field widths in record order; the last field is zero-filled on the left.
inline constexpr std::array<std::size_t, 8> kHandWidths = {30, 50, 30, 10, 10, 50, 5, 2};

// Settings unlike the simulator's defaults, each fitting its field.
inline const Texts kSampleSettings = {"Clubhouse-2G",
                                      "a much longer passphrase of forty bytes!",
                                      "euro.aprs2.net",
                                      "N0CALL-7",
                                      "-1",
                                      "r/10/20/30 t/m",
                                      "10152",
                                      "7"};

// The 187-byte record of texts that fit their fields (and are upper case
// where the device expects it).
inline std::string HandRecord(const Texts &texts)
{
    std::string record;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string &text = texts[i];
        const std::size_t fill = kHandWidths[i] > text.size() ? kHandWidths[i] - text.size() : 0;
        if (i + 1 == texts.size())
            record += std::string(fill, '0') + text;
        else
            record += text + std::string(fill, ' ');
    }
    return record;
}

inline std::string HandWriteFrame(const std::string &record)
{
    return "^WRITECONFIGS^[" + record + "]^WRITECONFIGS^\n";
}

// The bytes between the first "^CONFIGS^[" and the "]^" after it, once both
// have arrived.
inline std::optional<std::string> HandReplyRecord(std::string_view received)
{
    constexpr std::string_view start = "^CONFIGS^[";
    const std::size_t begin = received.find(start);
    if (begin == std::string_view::npos)
        return std::nullopt;
    const std::size_t end = received.find("]^", begin + start.size());
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(received.substr(begin + start.size(), end - begin - start.size()));
}

} // namespace igate::test
