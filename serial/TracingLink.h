#pragma once

// A serial link that records everything that happens on the line it wraps:
// one text line per event, with milliseconds since the trace started, for
// bug reports. The exchanges use it like any other link.

#include "exchange/SerialLink.h"
#include "protocol/ConfigRecord.h"
#include "protocol/SecretMask.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace igate {

// "15 bytes: 5e 50 ... \"^PRINTCONFIGS^.\"": hex, then the bytes as text with
// every byte outside printable ASCII shown as '.'.
std::string DescribeBytes(std::string_view bytes);

class TracingLink final : public SerialLink
{
public:
    using Sink = std::function<void(const std::string &line)>; // one line, no newline
    using Clock = std::function<long long()>;                  // milliseconds since start

    // keepSecrets: record the Wi-Fi password and the passcode as they are.
    TracingLink(SerialLink &inner, Sink sink, Clock clock, bool keepSecrets);

    void setDevice(const std::string &name) override;
    bool open() override;
    bool openLeavingModemLines() override;
    void close() override;
    bool isOpen() const override;
    bool isLost() const override;
    bool send(std::string_view bytes) override;
    std::optional<std::string> readWaiting() override;
    void discardInput() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool modemLinesRefused() const override;
    std::vector<Message> openFailure() const override;

private:
    void record(const std::string &event);
    // Records the outcome of an open; what is added after the device's name.
    bool recordOpen(bool wasOpen, bool opened, const std::string &how);

    SerialLink &inner_;
    Sink sink_;
    Clock clock_;
    bool keepSecrets_ = false;
    std::string device_;
    // One mask per direction: either may carry a write frame or a reply (a
    // line that echoes gives back what was sent).
    SecretMask sentMask_;
    SecretMask receivedMask_;
};

} // namespace igate
