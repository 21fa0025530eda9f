#include "cli/Commands.h"

#include "cli/DeviceSession.h"
#include "cli/OfflineCommands.h"
#include "cli/StandardStreams.h"
#include "i18n/Translate.h"
#include "igate/Version.h"
#include "protocol/FieldRules.h"
#include "settings/SettingsFile.h"
#include "util/Utf8.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <new>

namespace igate::cli {

namespace {

QString Quoted(const std::string &text)
{
    return QLatin1Char('"') + QString::fromStdString(text) + QLatin1Char('"');
}

// Says on stderr which of fields the device will store differently; not an error.
void NoteStoredDifferently(const ConfigTexts &texts, const std::vector<ConfigField> &fields)
{
    const ConfigTexts stored = StoredTexts(texts);
    for (const ConfigField field : fields) {
        if (stored[field] == texts[field])
            continue;
        if (RuleOf(field).secret)
            std::fprintf(
                stderr, "%s\n",
                qUtf8Printable(QCoreApplication::translate(
                                   "CommandLine", "note: the device stores %1 differently from the "
                                                  "value given")
                                   .arg(QLatin1String(SettingKeyForField(field)))));
        else
            std::fprintf(
                stderr, "%s\n",
                qUtf8Printable(
                    QCoreApplication::translate("CommandLine", "note: the device stores %1 as %2")
                        .arg(QLatin1String(SettingKeyForField(field)), Quoted(stored[field]))));
    }
}

std::vector<ConfigField> AllFields()
{
    std::vector<ConfigField> fields;
    for (const SettingKey &key : kSettingKeys)
        fields.push_back(key.field);
    return fields;
}

// The session, or nullptr after reporting why it cannot run.
std::unique_ptr<DeviceSession> OpenSession(const Options &options)
{
    auto session = std::make_unique<DeviceSession>(options);
    if (session->isReady())
        return session;
    PrintError(session->error());
    return nullptr;
}

// The session's exit status once its trace is complete: a trace that could
// not be written all through fails a run that went well otherwise. An
// exchange ended by a signal exits as the shell reports the signal (130 for
// SIGINT, 143 for SIGTERM, 129 for SIGHUP).
int EndSession(DeviceSession &session, int status)
{
    if (const int signal = session.interruptedBy())
        status = 128 + signal;
    QString error;
    if (session.finishTrace(&error))
        return status;
    PrintError(error);
    return status == kExitDone ? kExitFailed : status;
}

// Why the settings could not be saved to path, found before the device is
// touched; empty when a file can be written there.
QString OutputProblem(const QString &path)
{
    if (path == QLatin1String("-"))
        return StandardOutputClosed() ? QCoreApplication::translate(
                   "CommandLine", "cannot write to standard output: it is closed")
                                      : QString();
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return QCoreApplication::translate(
                   "CommandLine", "%1: not a regular file; settings are only saved to files")
            .arg(ShownName(path));
    QSaveFile trial(path);
    if (!trial.open(QIODevice::WriteOnly))
        return QCoreApplication::translate("CommandLine", "%1: cannot be written: %2")
            .arg(ShownName(path), trial.errorString());
    trial.cancelWriting();
    return {};
}

// Standard input's values of the KEY=- assignments, checked as the
// arguments are; false after reporting what was wrong.
bool FillValuesFromStandardInput(std::vector<Assignment> &assignments)
{
    std::vector<std::string> keys;
    for (const Assignment &assignment : assignments) {
        if (assignment.fromStandardInput)
            keys.push_back(SettingKeyForField(assignment.field));
    }
    const ValuesRead read = ReadValuesFromStandardInput(keys);
    if (!read.values) {
        PrintError(QCoreApplication::translate("CommandLine", "set: %1").arg(read.error));
        return false;
    }
    std::size_t next = 0;
    for (Assignment &assignment : assignments) {
        if (!assignment.fromStandardInput)
            continue;
        const std::string &bytes = (*read.values)[next++];
        const QLatin1String key(SettingKeyForField(assignment.field));
        if (!IsValidUtf8(bytes)) {
            PrintError(QCoreApplication::translate("CommandLine",
                                                   "set: %1: holds bytes that are not UTF-8 text")
                           .arg(key));
            return false;
        }
        assignment.value = QString::fromStdString(bytes);
        const QString rule = CheckSettingValue(assignment.field, assignment.value);
        if (!rule.isEmpty()) {
            PrintError(QCoreApplication::translate("CommandLine", "set: %1: %2").arg(key, rule));
            return false;
        }
    }
    return true;
}

} // namespace

void PrintError(const QString &text)
{
    std::fprintf(stderr, "igate-config: %s\n", qUtf8Printable(text));
}

namespace {

QString HelpPointer()
{
    return QCoreApplication::translate("CommandLine",
                                       "Run \"igate-config --help\" for the options and examples.");
}

} // namespace

int UsageError(const QString &error)
{
    PrintError(error);
    std::fprintf(stderr, "%s%s\n", qUtf8Printable(UsageText()), qUtf8Printable(HelpPointer()));
    return kExitUsage;
}

int ErrorWithHelp(const QString &error)
{
    PrintError(error);
    std::fprintf(stderr, "%s\n", qUtf8Printable(HelpPointer()));
    return kExitUsage;
}

// The command line's one catch: whatever a command lets escape ends it with a
// message and exit 1, and standard output is still checked.
int RunCommandLine(const QStringList &arguments)
{
    int status = kExitFailed;
    try {
        status = RunArguments(arguments);
    } catch (const std::bad_alloc &) {
        PrintError(QCoreApplication::translate("CommandLine", "out of memory"));
    } catch (...) {
        // A library's own words would mean nothing to the user.
        PrintError(QCoreApplication::translate("CommandLine", "unexpected failure"));
    }
    QString error;
    if (FinishStandardOutput(&error))
        return status;
    PrintError(error);
    return status == kExitDone ? kExitFailed : status;
}

int RunArguments(const QStringList &arguments)
{
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.options)
        return parsed.showUsage ? UsageError(parsed.error) : ErrorWithHelp(parsed.error);
    const Options &options = *parsed.options;
    switch (options.command) {
    case Command::Help:
        std::printf("%s", qUtf8Printable(HelpText()));
        return kExitDone;
    case Command::Version:
        std::printf("igate-config %s\n", IGATE_VERSION);
        return kExitDone;
    case Command::Window:
        return UsageError(QCoreApplication::translate("CommandLine", "no command given"));
    default:
        break;
    }
    const CommandHandler handler = HandlerFor(options.command);
    if (!handler) {
        PrintError(QCoreApplication::translate("CommandLine", "%1 is not available yet")
                       .arg(CommandName(options.command)));
        return kExitUsage;
    }
    return handler(options);
}

int RunRead(const Options &options)
{
    const QString output = options.output.value_or(QStringLiteral("-"));
    if (const QString problem = OutputProblem(output); !problem.isEmpty()) {
        PrintError(problem);
        return kExitFailed;
    }
    const auto session = OpenSession(options);
    if (!session)
        return kExitFailed;
    ConfigTexts texts;
    if (!session->read(texts))
        return EndSession(*session, kExitFailed);
    QString error;
    const bool saved = output == QLatin1String("-")
                           ? WriteStandardOutput(FormatSettings(texts).toStdString(), &error)
                           : SaveSettingsFile(output, texts, &error);
    if (!saved)
        PrintError(error);
    return EndSession(*session, saved ? kExitDone : kExitFailed);
}

int RunWrite(const Options &options)
{
    const SettingsParse parse = LoadSettingsFile(options.operands.value(0), MissingKeys::Refuse);
    if (!parse.values) {
        PrintError(parse.error);
        return kExitUsage;
    }
    ConfigTexts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        texts[i] = (*parse.values)[i].value_or(std::string());
    NoteStoredDifferently(texts, AllFields());
    PrintHints(texts);
    const auto session = OpenSession(options);
    if (!session)
        return kExitFailed;
    return EndSession(*session, session->write(texts) ? kExitDone : kExitFailed);
}

int RunSet(const Options &options)
{
    for (const QString &warning : SecretArgumentWarnings(options))
        std::fprintf(stderr, "igate-config: %s\n", qUtf8Printable(warning));
    std::vector<Assignment> assignments = options.assignments;
    if (!FillValuesFromStandardInput(assignments))
        return kExitUsage;
    const auto session = OpenSession(options);
    if (!session)
        return kExitFailed;
    return EndSession(*session, SetOnDevice(*session, assignments, options.verifyWrites));
}

int SetOnDevice(DeviceSession &session, const std::vector<Assignment> &assignments,
                bool verifyWrites)
{
    ConfigTexts current;
    if (!session.read(current))
        return kExitFailed;
    ConfigTexts changed = current;
    std::vector<ConfigField> fields;
    for (const Assignment &assignment : assignments) {
        changed[assignment.field] = assignment.value.toStdString();
        fields.push_back(assignment.field);
    }
    NoteStoredDifferently(changed, fields);
    PrintHints(changed);
    // The write reads the settings back and compares them, naming any field
    // the device keeps differently (never its value).
    if (!session.write(changed))
        return kExitFailed;
    if (verifyWrites)
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(QCoreApplication::translate(
                         "CommandLine", "Settings written and read back.")));
    return kExitDone;
}

} // namespace igate::cli
