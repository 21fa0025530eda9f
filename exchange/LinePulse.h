#pragma once

// The DTR/RTS pulse that restarts the board into its configuration mode
// before every exchange, and that "Restart the device" runs on its own: DTR
// on, RTS on, a hold, DTR off, RTS off, in this order. Whoever runs it keeps
// the hold on a timer (nothing here waits).

#include "exchange/SerialLink.h"

namespace igate {

namespace timing {
inline constexpr int kWriteLineHoldMs = 200;
inline constexpr int kReadLineHoldMs = 300;
} // namespace timing

// Both lines on, DTR first.
inline void StartLinePulse(SerialLink &link)
{
    link.setDtr(true);
    link.setRts(true);
}

// Both lines off, DTR first, once the hold is over.
inline void EndLinePulse(SerialLink &link)
{
    link.setDtr(false);
    link.setRts(false);
}

} // namespace igate
