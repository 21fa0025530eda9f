#include "serial/TracingLink.h"

#include "util/ShownName.h"

#include <algorithm>
#include <cstdio>

namespace igate {

namespace {

// The lines of a diagnosis on one line, in English: a trace is read by
// whoever fixes the bug, whatever the user's language.
std::string OneLine(const std::vector<Message> &lines)
{
    std::string text;
    for (const Message &line : lines)
        text += (text.empty() ? "" : " / ") + FormatMessage(line);
    return text;
}

} // namespace

std::string DescribeBytes(std::string_view bytes)
{
    std::string hex;
    std::string text;
    for (const char c : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        if (!hex.empty())
            hex += ' ';
        hex += digits;
        text += (c >= 0x20 && c < 0x7f) ? c : '.';
    }
    return std::to_string(bytes.size()) + " bytes: " + hex + " \"" + text + "\"";
}

TracingLink::TracingLink(SerialLink &inner, Sink sink, Clock clock, bool keepSecrets)
    : inner_(inner)
    , sink_(std::move(sink))
    , clock_(std::move(clock))
    , keepSecrets_(keepSecrets)
{
}

void TracingLink::record(const std::string &event)
{
    // A line that cannot be written never stops an exchange: the sink keeps
    // the failure for the end of the run.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8lld ms ", clock_());
    sink_(stamp + event);
}

void TracingLink::setDevice(const std::string &name)
{
    device_ = name;
    inner_.setDevice(name);
}

bool TracingLink::open()
{
    const bool wasOpen = inner_.isOpen();
    return recordOpen(wasOpen, inner_.open(), "");
}

bool TracingLink::openLeavingModemLines()
{
    const bool wasOpen = inner_.isOpen();
    return recordOpen(wasOpen, inner_.openLeavingModemLines(), " (DTR and RTS left as they are)");
}

bool TracingLink::recordOpen(bool wasOpen, bool opened, const std::string &how)
{
    if (wasOpen)
        return opened;
    const std::string what = "open " + ShownName(device_) + how;
    if (opened) {
        record(what + ": ok");
    } else {
        const std::string detail = OneLine(inner_.openFailure());
        record(what + ": failed" + (detail.empty() ? "" : ": " + detail));
    }
    return opened;
}

void TracingLink::close()
{
    const bool wasOpen = inner_.isOpen();
    const bool wasLost = inner_.isLost();
    inner_.close();
    if (wasOpen)
        record(wasLost ? "close (the device was lost)" : "close");
}

bool TracingLink::isOpen() const
{
    return inner_.isOpen();
}

bool TracingLink::isLost() const
{
    return inner_.isLost();
}

bool TracingLink::send(std::string_view bytes)
{
    const bool sent = inner_.send(bytes);
    const std::string shown = keepSecrets_ ? std::string(bytes) : sentMask_.apply(bytes);
    record("sent " + DescribeBytes(shown)
           + (sent ? "" : " (not sent: the port is closed or lost)"));
    return sent;
}

std::optional<std::string> TracingLink::readWaiting()
{
    std::optional<std::string> bytes = inner_.readWaiting();
    if (bytes && !bytes->empty())
        record("received " + DescribeBytes(keepSecrets_ ? *bytes : receivedMask_.apply(*bytes)));
    return bytes;
}

// What waited in the port is recorded like what is received (it was
// received, and is thrown away), then the port's own input queue is cleared.
void TracingLink::discardInput()
{
    if (!inner_.isOpen() || inner_.isLost())
        return;
    const std::optional<std::string> bytes = inner_.readWaiting();
    inner_.discardInput();
    if (bytes && !bytes->empty())
        record("discarded input: "
               + DescribeBytes(keepSecrets_ ? *bytes : receivedMask_.apply(*bytes)));
    else
        record("discarded input: nothing waiting");
}

void TracingLink::setDtr(bool on)
{
    inner_.setDtr(on);
    if (inner_.isOpen())
        record(on ? "DTR on" : "DTR off");
}

void TracingLink::setRts(bool on)
{
    inner_.setRts(on);
    if (inner_.isOpen())
        record(on ? "RTS on" : "RTS off");
}

bool TracingLink::modemLinesRefused() const
{
    return inner_.modemLinesRefused();
}

std::vector<Message> TracingLink::openFailure() const
{
    return inner_.openFailure();
}

} // namespace igate
