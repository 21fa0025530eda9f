#include "serial/PortChoice.h"

#include <QSettings>

#include <algorithm>
#include <memory>

namespace igate {

namespace {

constexpr char kOrganization[] = "igate-config";
constexpr char kApplication[] = "igate-config";
constexpr char kLastPortKey[] = "serial/lastPort";

// Longer than any device path; a longer stored value is not a port name.
constexpr int kLongestPortName = 4096;

std::optional<QString> NonBlank(const std::optional<QString> &name)
{
    if (!name || name->trimmed().isEmpty())
        return std::nullopt;
    return name;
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
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString name = value.toString();
    if (name.trimmed().isEmpty() || name.size() > kLongestPortName || name.contains(QChar::Null)
        || name.contains(QLatin1Char('\n')))
        return std::nullopt;
    return name;
}

void LastPortSetting::save(const QString &portName) const
{
    if (portName.trimmed().isEmpty() || portName.size() > kLongestPortName)
        return;
    const auto settings = OpenSettings(filePath_);
    if (settings->value(QString::fromLatin1(kLastPortKey)).toString() != portName)
        settings->setValue(QString::fromLatin1(kLastPortKey), portName);
}

} // namespace igate
