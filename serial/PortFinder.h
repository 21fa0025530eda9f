#pragma once

// The serial ports of this computer, described for the user, with the USB
// bridges that ESP32 boards carry recognised as likely iGates.

#include "util/Message.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace igate {

// What the system tells of one port (QSerialPortInfo's facts, plus the stable
// /dev/serial/by-id/ name on Linux).
struct PortFacts
{
    QString path; // the device the program opens: /dev/ttyUSB0, COM3
    QString stableName;
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
};

struct FoundPort
{
    QString path;
    QString stableName; // /dev/serial/by-id/... or empty
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    QString bridge; // e.g. "Silicon Labs CP210x"; empty when not one of ours
    bool likelyIgate = false;
};

// Where the ports come from: the system, or a list in a test.
class PortSource
{
public:
    virtual ~PortSource() = default;
    virtual std::vector<PortFacts> ports() const = 0;
};

// The system's ports through QSerialPortInfo.
class SystemPortSource final : public PortSource
{
public:
    std::vector<PortFacts> ports() const override;
};

// The bridge an ESP32 board's USB ids name, or empty.
QString BridgeName(std::optional<quint16> vendorId, std::optional<quint16> productId);

// Likely iGates first, then by path (ttyUSB2 before ttyUSB10).
std::vector<FoundPort> FindPorts(const PortSource &source);
std::vector<FoundPort> FindPorts();

// One line for a list or a popup, e.g.
// "/dev/ttyUSB0 — CP2102 USB to UART Bridge Controller (Silicon Labs CP210x, 10C4:EA60) — likely
// iGate": the message, worded when shown (a port diagnosis carries it so), and
// its wording in the user's language.
Message PortDisplayMessage(const FoundPort &port);
QString PortDisplayText(const FoundPort &port);

} // namespace igate
