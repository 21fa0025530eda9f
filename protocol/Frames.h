#pragma once

// The texts that start and end the messages between the host and the iGate.
// The host asks for the settings with a print request and sends new ones in a
// write frame; the device answers a print request with a reply. Each frame
// carries the 187-byte record between its start and its end.

#include <array>
#include <string_view>

namespace igate {

// A print request: kPrintMarker + LF.
inline constexpr std::string_view kPrintMarker = "^PRINTCONFIGS^";

// A write frame: kWriteFrameStart + record + kWriteFrameEnd + LF.
inline constexpr std::string_view kWriteMarker = "^WRITECONFIGS^";
inline constexpr std::string_view kWriteFrameStart = "^WRITECONFIGS^[";
inline constexpr std::string_view kWriteFrameEnd = "]^WRITECONFIGS^";

// The device's reply: kReplyStart + record + kReplyEnd.
inline constexpr std::string_view kReplyStart = "^CONFIGS^[";
inline constexpr std::string_view kReplyEnd = "]^";

// What ends a print request and a write frame.
inline constexpr char kFrameEnd = '\n';

// Every text the device takes for the start or end of a message: none may
// stand in a record it is sent.
inline constexpr std::array<std::string_view, 4> kMarkers{kReplyEnd, kReplyStart, kWriteMarker,
                                                          kPrintMarker};

static_assert(kWriteFrameStart.substr(0, kWriteMarker.size()) == kWriteMarker);
static_assert(kWriteFrameEnd.substr(0, kReplyEnd.size()) == kReplyEnd);
static_assert(kWriteFrameEnd.substr(1) == kWriteMarker);

} // namespace igate
