#include "cli/OfflineCommands.h"

#include "checks/AprsChecks.h"
#include "cli/Commands.h"
#include "i18n/Translate.h"
#include "serial/PortFinder.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace igate::cli {

namespace {

void PrintLines(std::FILE *stream, const QStringList &lines, const QString &prefix = {})
{
    for (const QString &line : lines)
        std::fprintf(stream, "%s\n", qUtf8Printable(prefix + line));
}

QStringList LinesOf(const std::vector<SettingHint> &hints, const SettingValues *present)
{
    QStringList lines;
    for (const SettingHint &hint : hints) {
        if (present && !(*present)[hint.field])
            continue;
        lines << QStringLiteral("%1: %2").arg(QLatin1String(SettingKeyForField(hint.field)),
                                              Translate(hint.message));
    }
    return lines;
}

} // namespace

QStringList PortLines(const std::vector<FoundPort> &ports)
{
    QStringList lines;
    for (const FoundPort &port : ports) {
        lines << PortDisplayText(port);
        if (!port.stableName.isEmpty())
            lines << QStringLiteral("    ")
                         + QCoreApplication::translate("CommandLine", "also %1")
                               .arg(ShownName(port.stableName));
    }
    return lines;
}

QStringList HintLines(const SettingValues &values)
{
    ConfigTexts texts;
    for (std::size_t field = 0; field < kFieldCount; ++field)
        texts[field] = values[field].value_or(std::string());
    return LinesOf(CheckSettings(texts), &values);
}

void PrintHints(const ConfigTexts &texts)
{
    PrintLines(stderr, LinesOf(CheckSettings(texts), nullptr),
               QCoreApplication::translate("CommandLine", "hint: "));
}

int RunPorts(const Options &)
{
    const QStringList lines = PortLines(FindPorts());
    if (lines.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(QCoreApplication::translate(
                         "CommandLine", "No serial ports found. Is the iGate plugged in? A USB "
                                        "cable that only charges shows no port.")));
        return kExitDone;
    }
    PrintLines(stdout, lines);
    return kExitDone;
}

// Refuses what write refuses (a key missing included), then lists the hints.
int RunCheck(const Options &options)
{
    const SettingsParse parse = LoadSettingsFile(options.operands.value(0), MissingKeys::Refuse);
    if (!parse.values) {
        PrintError(parse.error);
        return kExitUsage;
    }
    const QStringList lines = HintLines(*parse.values);
    PrintLines(stdout, lines);
    if (lines.isEmpty() && isatty(fileno(stdout)))
        std::printf("%s\n", qUtf8Printable(QCoreApplication::translate("CommandLine", "no hints")));
    return lines.isEmpty() ? kExitDone : kExitFailed;
}

// The passcode of a callsign that passes the login box's rule.
int RunPasscode(const Options &options)
{
    const QString callsign = options.operands.value(0);
    const std::string text = callsign.toStdString();
    if (const auto hint = CheckCallsign(text)) {
        PrintError(QCoreApplication::translate("CommandLine", "\"%1\" is not a callsign: %2")
                       .arg(ShownName(callsign), Translate(*hint)));
        return kExitUsage;
    }
    std::printf("%d\n", AprsPasscodeOf(text));
    return kExitDone;
}

} // namespace igate::cli
