#include "serial/PortChoice.h"

#include "serial/core/PortName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace igate {

namespace {

constexpr char kOrganization[] = "igate-config";
constexpr char kApplication[] = "igate-config";
constexpr char kLastPortKey[] = "serial/lastPort";
constexpr char kEarlierPortsKey[] = "serial/earlierPorts";

// Longer than any device path; a longer stored value is not a port name.
constexpr int kLongestPortName = 4096;

std::optional<QString> NonBlank(const std::optional<QString> &name)
{
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    return name;
}

// What the file may hold as a port name (it can be edited by hand).
bool IsPortName(const QString &name)
{
    return !name.trimmed().isEmpty() && name.size() <= kLongestPortName
           && !name.contains(QChar::Null) && !name.contains(QLatin1Char('\n'));
}

std::unique_ptr<QSettings> OpenSettings(const QString &filePath)
{
    if (filePath.isEmpty()) {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QString::fromLatin1(kOrganization),
                                           QString::fromLatin1(kApplication));
    }
    return std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

} // namespace

QString ChooseStartPort(const std::optional<QString> &argument, const std::vector<FoundPort> &found,
                        const std::optional<QString> &remembered)
{
    if (const auto name = NonBlank(argument))
        return *name;
    const auto likely = std::count_if(found.begin(), found.end(),
                                      [](const FoundPort &port) { return port.likelyIgate; });
    if (likely == 1) {
        return std::find_if(found.begin(), found.end(),
                            [](const FoundPort &port) { return port.likelyIgate; })
            ->path;
    }
    if (const auto name = NonBlank(remembered))
        return *name;
    return QString::fromLatin1(kDefaultPortName);
}

LastPortSetting::LastPortSetting() = default;

LastPortSetting::LastPortSetting(const QString &filePath)
    : filePath_(filePath)
{
}

std::optional<QString> LastPortSetting::load() const
{
    const auto settings = OpenSettings(filePath_);
    const QVariant value = settings->value(QString::fromLatin1(kLastPortKey));
    if (value.typeId() != QMetaType::QString || !IsPortName(value.toString()))
        return std::nullopt;
    return value.toString();
}

QStringList LastPortSetting::recent() const
{
    QStringList names;
    if (const auto last = load())
        names << *last;
    const auto settings = OpenSettings(filePath_);
    const QVariant earlier = settings->value(QString::fromLatin1(kEarlierPortsKey));
    QStringList stored;
    if (earlier.typeId() == QMetaType::QString)
        stored << earlier.toString();
    else if (earlier.typeId() == QMetaType::QStringList)
        stored = earlier.toStringList();
    for (const QString &name : std::as_const(stored)) {
        if (names.size() == kRememberedPortCount)
            break;
        if (IsPortName(name) && !names.contains(name))
            names << name;
    }
    return names;
}

void LastPortSetting::save(const QString &portName) const
{
    if (!IsPortName(portName))
        return;
    QStringList names = recent();
    names.removeAll(portName);
    names.prepend(portName);
    while (names.size() > kRememberedPortCount)
        names.removeLast();
    const auto settings = OpenSettings(filePath_);
    const QString lastKey = QString::fromLatin1(kLastPortKey);
    const QString earlierKey = QString::fromLatin1(kEarlierPortsKey);
    const QStringList earlier = names.mid(1);
    if (settings->value(lastKey).toString() != portName)
        settings->setValue(lastKey, portName);
    if (earlier.isEmpty())
        settings->remove(earlierKey);
    else if (settings->value(earlierKey).toStringList() != earlier)
        settings->setValue(earlierKey, earlier);
}

bool PortPresent(const QString &name)
{
#ifdef Q_OS_WIN
    Q_UNUSED(name);
    return true; // COM ports are not files to look for
#else
    const std::optional<std::string> device = SystemPortName(name.toStdString());
    if (!device)
        return false;
    QString path = QString::fromStdString(*device);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QStringLiteral("/dev/")); // as the serial port opens it
    return QFileInfo::exists(path);
#endif
}

std::vector<RecentPort> RecentPortsToOffer(const QStringList &recent,
                                           const std::vector<FoundPort> &found,
                                           const std::function<bool(const QString &)> &present)
{
    std::vector<RecentPort> offered;
    for (const QString &name : recent) {
        const bool listed = std::any_of(found.begin(), found.end(), [&](const FoundPort &port) {
            return port.path == name || (!port.stableName.isEmpty() && port.stableName == name);
        });
        if (!listed)
            offered.push_back({name, present(name)});
    }
    return offered;
}

QString RecentPortDisplayText(const RecentPort &port)
{
    return port.present
               ? QCoreApplication::translate("PortChoice", "%1 — used before").arg(port.name)
               : QCoreApplication::translate("PortChoice", "%1 — used before, not present now")
                     .arg(port.name);
}

} // namespace igate
