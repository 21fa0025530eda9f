#include "serial/PortFinder.h"

#include "i18n/Translate.h"

#include "serial/core/UsbBridges.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <array>

namespace igate {

namespace {

QString HexId(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper();
}

#ifdef Q_OS_LINUX
// /dev/serial/by-id/ holds a link per USB serial device named after its
// maker, model and serial number: the same from plug to plug.
QString StableNameOf(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir byId(QStringLiteral("/dev/serial/by-id"));
    const QFileInfoList links
        = byId.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        if (!target.isEmpty() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return {};
}
#else
QString StableNameOf(const QString &)
{
    return {};
}
#endif

// Path order with numbers compared by value: ttyUSB2 before ttyUSB10.
bool PathBefore(const QString &a, const QString &b)
{
    int i = 0;
    int j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            int endA = i;
            int endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            // Same value whatever the leading zeros: compare without them.
            const QStringView numberA = QStringView(a).mid(i, endA - i);
            const QStringView numberB = QStringView(b).mid(j, endB - j);
            const auto stripped = [](QStringView number) {
                while (number.size() > 1 && number.front() == QLatin1Char('0'))
                    number = number.mid(1);
                return number;
            };
            const QStringView valueA = stripped(numberA);
            const QStringView valueB = stripped(numberB);
            if (valueA.size() != valueB.size())
                return valueA.size() < valueB.size();
            if (const int order = valueA.compare(valueB); order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

} // namespace

std::vector<PortFacts> SystemPortSource::ports() const
{
    std::vector<PortFacts> facts;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        PortFacts port;
        port.path = info.systemLocation();
        port.stableName = StableNameOf(port.path);
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serialNumber = info.serialNumber();
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        facts.push_back(port);
    }
    return facts;
}

QString BridgeName(std::optional<quint16> vendorId, std::optional<quint16> productId)
{
    const UsbBridge *bridge = FindUsbBridge(vendorId, productId);
    return bridge ? QString::fromLatin1(bridge->name) : QString();
}

std::vector<FoundPort> FindPorts(const PortSource &source)
{
    std::vector<FoundPort> found;
    for (const PortFacts &facts : source.ports()) {
        if (facts.path.isEmpty())
            continue;
        FoundPort port{facts.path,
                       facts.stableName,
                       facts.description,
                       facts.manufacturer,
                       facts.serialNumber,
                       facts.vendorId,
                       facts.productId,
                       {},
                       false};
        port.bridge = BridgeName(facts.vendorId, facts.productId);
        port.likelyIgate = !port.bridge.isEmpty();
        found.push_back(port);
    }
    std::stable_sort(found.begin(), found.end(), [](const FoundPort &a, const FoundPort &b) {
        if (a.likelyIgate != b.likelyIgate)
            return a.likelyIgate;
        return PathBefore(a.path, b.path);
    });
    return found;
}

std::vector<FoundPort> FindPorts()
{
    return FindPorts(SystemPortSource());
}

Message PortDisplayMessage(const FoundPort &port)
{
    // The name and the USB descriptions come from the system and the
    // device: shown on one line, escaped and cut like any outside name.
    QString text = ShownName(port.path);
    QString about = ShownName(port.description.trimmed());
    if (about.isEmpty())
        about = ShownName(port.manufacturer.trimmed());
    QStringList details;
    if (!port.bridge.isEmpty())
        details << port.bridge;
    if (port.vendorId && port.productId)
        details << HexId(*port.vendorId) + QLatin1Char(':') + HexId(*port.productId);
    else if (port.vendorId)
        details << HexId(*port.vendorId) + QStringLiteral(":?");
    if (!about.isEmpty())
        text += QStringLiteral(" — ") + about;
    if (!details.isEmpty())
        text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (port.likelyIgate)
        return MakeMessage("PortFinder", IGATE_TR("PortFinder", "%1 — likely iGate"),
                           text.toStdString());
    return MakeMessage("", "%1", text.toStdString());
}

QString PortDisplayText(const FoundPort &port)
{
    return Translate(PortDisplayMessage(port));
}

} // namespace igate
