#pragma once

// Which port the Serial: box starts with, and the few port names the program
// remembers between runs.

#include "serial/PortFinder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace igate {

inline constexpr char kDefaultPortName[] = "COM1";

// First that applies: the --port argument; the one likely iGate when exactly
// one is plugged in; the port of the last exchange that opened; "COM1".
// Blank names count as none.
QString ChooseStartPort(const std::optional<QString> &argument, const std::vector<FoundPort> &found,
                        const std::optional<QString> &remembered);

// How many ports the program remembers: the last one and a few before it.
inline constexpr int kRememberedPortCount = 5;

// The port of the last exchange that opened, kept with QSettings under
// "serial/lastPort" (~/.config/igate-config/igate-config.conf on Linux), and
// the few different ports that opened before it, newest first, under
// "serial/earlierPorts". Nothing but port names is ever stored; what is no
// port name in the file (edited by hand) is passed over.
class LastPortSetting
{
public:
    // The program's settings file.
    LastPortSetting();
    // Another file (an INI file), for tests.
    explicit LastPortSetting(const QString &filePath);

    std::optional<QString> load() const;
    // The last port and the ones before it, newest first, each name once, at
    // most kRememberedPortCount.
    QStringList recent() const;
    // An exchange opened this port: it becomes the last one.
    void save(const QString &portName) const;

private:
    QString filePath_; // empty: the program's settings file
};

// A port used before, as the Serial: box's popup offers it.
struct RecentPort
{
    QString name;
    bool present = true; // false: no such device now (unplugged, a simulator gone)
};

// Whether the device a port name stands for exists now ("COM3" is
// /dev/ttyS2, a bare "ttyUSB0" is in /dev). True where that cannot be told.
bool PortPresent(const QString &name);

// The ports used before that the ports found do not already list (by path or
// stable name), newest first, each marked present or not.
std::vector<RecentPort>
RecentPortsToOffer(const QStringList &recent, const std::vector<FoundPort> &found,
                   const std::function<bool(const QString &)> &present = PortPresent);

// One line for the popup: "/tmp/igate-sim.Xq3kLp/igate — used before", and
// ", not present now" when it is gone.
QString RecentPortDisplayText(const RecentPort &port);

} // namespace igate
