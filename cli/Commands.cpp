#include "cli/Commands.h"

#include "cli/DeviceSession.h"
#include "cli/OfflineCommands.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>

#include <cstdio>

namespace igate::cli {

namespace {

void PrintError(const QString &text)
{
    std::fprintf(stderr, "igate-config: %s\n", qUtf8Printable(text));
}

// Collects the texts a decoded record sets.
class TextCollector final : public ConfigTarget
{
public:
    void setConfigText(std::size_t field, const std::string &text) override
    {
        if (field < kFieldCount)
            texts[field] = text;
    }
    ConfigTexts texts;
};

QString Quoted(const std::string &text)
{
    return QLatin1Char('"') + QString::fromStdString(text) + QLatin1Char('"');
}

// Says on stderr which of fields the device will store differently; not an error.
void NoteStoredDifferently(const ConfigTexts &texts, const std::vector<ConfigField> &fields)
{
    const ConfigTexts stored = StoredTexts(texts);
    for (const ConfigField field : fields) {
        if (stored[field] != texts[field])
            std::fprintf(stderr, "note: the device stores %s as %s\n", SettingKeyForField(field),
                         qUtf8Printable(Quoted(stored[field])));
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

} // namespace

ConfigTexts StoredTexts(const ConfigTexts &texts)
{
    TextCollector collector;
    collector.texts = texts;
    DecodeConfigRecord(EncodeConfigRecord(texts), collector);
    return collector.texts;
}

int UsageError(const QString &error)
{
    PrintError(error);
    std::fprintf(stderr, "%s", qUtf8Printable(UsageText()));
    return kExitUsage;
}

int RunCommandLine(const QStringList &arguments)
{
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.options)
        return UsageError(parsed.error);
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
        PrintError(QStringLiteral("%1 is not available yet").arg(CommandName(options.command)));
        return kExitUsage;
    }
    try {
        return handler(options);
    } catch (const std::exception &error) {
        PrintError(QString::fromUtf8(error.what()));
    } catch (...) {
        PrintError(QStringLiteral("unexpected failure"));
    }
    return kExitFailed;
}

int RunRead(const Options &options)
{
    const auto session = OpenSession(options);
    if (!session)
        return kExitUsage;
    ConfigTexts texts;
    if (!session->read(texts))
        return kExitFailed;
    if (!options.output || *options.output == QLatin1String("-")) {
        const QByteArray json = FormatSettings(texts);
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
        std::fflush(stdout);
        return kExitDone;
    }
    QString error;
    if (!SaveSettingsFile(*options.output, texts, &error)) {
        PrintError(error);
        return kExitFailed;
    }
    return kExitDone;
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
        return kExitUsage;
    return session->write(texts) ? kExitDone : kExitFailed;
}

int RunSet(const Options &options)
{
    const auto session = OpenSession(options);
    if (!session)
        return kExitUsage;
    ConfigTexts current;
    if (!session->read(current))
        return kExitFailed;
    ConfigTexts changed = current;
    std::vector<ConfigField> fields;
    for (const Assignment &assignment : options.assignments) {
        changed[assignment.field] = assignment.value.toStdString();
        fields.push_back(assignment.field);
    }
    NoteStoredDifferently(changed, fields);
    PrintHints(changed);
    if (!session->write(changed))
        return kExitFailed;
    ConfigTexts readBack;
    if (!session->read(readBack))
        return kExitFailed;

    const ConfigTexts expected = StoredTexts(changed);
    QStringList differing;
    for (const SettingKey &key : kSettingKeys) {
        if (readBack[key.field] != expected[key.field])
            differing << QStringLiteral("%1 (sent %2, read back %3)")
                             .arg(QLatin1String(key.key), Quoted(expected[key.field]),
                                  Quoted(readBack[key.field]));
    }
    if (!differing.isEmpty()) {
        PrintError(QStringLiteral("the device kept different settings: ")
                   + differing.join(QStringLiteral(", ")));
        return kExitFailed;
    }
    std::fprintf(stderr, "Settings written and read back.\n");
    return kExitDone;
}

} // namespace igate::cli
