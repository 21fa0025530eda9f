#pragma once

// What the exchanges need of the serial port. Every call returns at once:
// a send only starts a write, and the port's owner tells the exchanges when
// the bytes have been taken (ConfigExchanges::written()).

#include "util/Message.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate {

class SerialLink
{
public:
    virtual ~SerialLink() = default;
    // Name of the device the next open uses, as typed by the user.
    virtual void setDevice(const std::string &name) = 0;
    // Opens 9600 8N1 with RTS and DTR on; does nothing when already open.
    // Returns false when the device cannot be opened (the link stays closed).
    virtual bool open() = 0;
    // Drains output, discards input, drops RTS then DTR, closes. No-op when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool isLost() const { return false; }
    // Starts one write of all bytes and returns at once; false when nothing
    // could be started (a closed or lost port). Once the port has taken every
    // byte, its owner calls ConfigExchanges::written().
    virtual bool send(std::string_view bytes) = 0;
    // Every byte waiting now (possibly none); nullopt when the port is closed.
    virtual std::optional<std::string> readWaiting() = 0;
    // Drops whatever has been received and not yet read, down to what waits
    // in the driver. Nothing happens on a closed port.
    virtual void discardInput() = 0;
    // Never fail; nothing happens on a closed port.
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    // Whether the port refused the last change of DTR or RTS (a
    // pseudo-terminal, an adapter without modem lines).
    virtual bool modemLinesRefused() const { return false; }
    // Opens as open() does, but leaves DTR and RTS as they are, and so does
    // the close that follows: for watching a device without restarting it.
    // A link that cannot do that refuses (false).
    virtual bool openLeavingModemLines() { return false; }
    // Why the last open() failed and what to do about it, one message per
    // line, for the front end to word. Empty when nothing more is known.
    virtual std::vector<Message> openFailure() const { return {}; }
};

} // namespace igate
