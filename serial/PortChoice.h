#pragma once

// Which port the Serial: box starts with, and the one port name the program
// remembers between runs.

#include "serial/PortFinder.h"

#include <QString>

#include <optional>
#include <vector>

namespace igate {

inline constexpr char kDefaultPortName[] = "COM1";

// First that applies: the --port argument; the one likely iGate when exactly
// one is plugged in; the port of the last exchange that opened; "COM1".
// Blank names count as none.
QString ChooseStartPort(const std::optional<QString> &argument, const std::vector<FoundPort> &found,
                        const std::optional<QString> &remembered);

// The port of the last exchange that opened, kept with QSettings under
// "serial/lastPort" (~/.config/igate-config/igate-config.conf on Linux).
// Nothing but the port name is ever stored.
class LastPortSetting
{
public:
    // The program's settings file.
    LastPortSetting();
    // Another file (an INI file), for tests.
    explicit LastPortSetting(const QString &filePath);

    std::optional<QString> load() const;
    void save(const QString &portName) const;

private:
    QString filePath_; // empty: the program's settings file
};

} // namespace igate
