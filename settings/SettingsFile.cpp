#include "settings/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace igate {

const std::array<SettingKey, kFieldCount> kSettingKeys{{
    {"wifi_ssid", WifiSsid},
    {"wifi_password", WifiPassword},
    {"aprs_server", AprsServer},
    {"aprs_port", AprsServerPort},
    {"aprs_login", AprsLogin},
    {"aprs_passcode", AprsPasscode},
    {"aprs_filter", AprsFilter},
    {"max_packets", MaxPacketsPerMinute},
}};

namespace {

// A file larger than this is not a settings file; it is refused unread.
constexpr qint64 kMaxFileBytes = 64 * 1024;

constexpr int kMaxPacketsLimit = 20;

// Characters each window box takes, by ConfigField; 0 for no limit of its own
// (the packet count is set with the arrows, 0 to 20).
constexpr std::array<int, kFieldCount> kCharLimits{30, 50, 30, 10, 10, 50, 5, 0};

bool IsNumericField(ConfigField field)
{
    return field == AprsServerPort || field == AprsPasscode || field == MaxPacketsPerMinute;
}

bool AllAsciiDigits(const QString &value)
{
    for (const QChar c : value) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool HasControlCharacter(const QString &value)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// The value of one key as text, or a rule it breaks.
std::optional<QString> ValueText(ConfigField field, const QJsonValue &value, QString *rule)
{
    if (value.isString())
        return value.toString();
    if (IsNumericField(field) && value.isDouble()) {
        const double number = value.toDouble();
        if (std::floor(number) == number && std::fabs(number) < 1e15)
            return QString::number(static_cast<qint64>(number));
        *rule = QStringLiteral("must be a whole number");
        return std::nullopt;
    }
    *rule = IsNumericField(field) ? QStringLiteral("must be a text in quotes or a whole number")
                                  : QStringLiteral("must be a text in quotes");
    return std::nullopt;
}

SettingsParse Refuse(const QString &source, const QString &what)
{
    return {std::nullopt, source + QStringLiteral(": ") + what};
}

// A JSON string literal, escaped as Qt's JSON writer escapes it.
QByteArray JsonString(const std::string &text)
{
    const QByteArray array
        = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

std::optional<ConfigField> FieldForSettingKey(const QString &key)
{
    for (const SettingKey &entry : kSettingKeys) {
        if (key == QLatin1String(entry.key))
            return entry.field;
    }
    return std::nullopt;
}

const char *SettingKeyForField(ConfigField field)
{
    for (const SettingKey &entry : kSettingKeys) {
        if (entry.field == field)
            return entry.key;
    }
    return "";
}

QString SettingKeyList()
{
    QStringList keys;
    for (const SettingKey &key : kSettingKeys)
        keys << QLatin1String(key.key);
    return keys.join(QStringLiteral(", "));
}

QString CheckSettingValue(ConfigField field, const QString &value)
{
    if (field >= kFieldCount)
        return QStringLiteral("not a setting");
    if (HasControlCharacter(value))
        return QStringLiteral("no control characters (tabs, line breaks) allowed");
    const int chars = static_cast<int>(value.toStdU32String().size());
    if (kCharLimits[field] > 0 && chars > kCharLimits[field])
        return QStringLiteral("at most %1 characters, not %2").arg(kCharLimits[field]).arg(chars);
    const std::size_t bytes = value.toStdString().size();
    const std::size_t width = kConfigLayout[field].width;
    if (bytes > width)
        return QStringLiteral("at most %1 bytes in UTF-8, not %2").arg(width).arg(bytes);
    // APRS-IS takes the passcode -1 for receive-only logins, and a device may
    // hold it, so a backup of such a device must load again.
    if (field == AprsPasscode && value == QLatin1String("-1"))
        return {};
    if (!IsNumericField(field))
        return {};
    if (!AllAsciiDigits(value))
        return QStringLiteral("digits 0-9 only");
    if (field == MaxPacketsPerMinute && (value.isEmpty() || value.toInt() > kMaxPacketsLimit))
        return QStringLiteral("a number from 0 to %1").arg(kMaxPacketsLimit);
    return {};
}

SettingsParse ParseSettings(const QByteArray &json, const QString &source, MissingKeys missing)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Refuse(source, QStringLiteral("not valid JSON: %1 at byte %2")
                                  .arg(parseError.errorString())
                                  .arg(parseError.offset));
    if (!document.isObject())
        return Refuse(source, QStringLiteral("must hold one JSON object of settings"));

    const QJsonObject object = document.object();
    SettingValues values;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<ConfigField> field = FieldForSettingKey(it.key());
        if (!field)
            return Refuse(source, QStringLiteral("\"%1\": unknown key (the keys are %2)")
                                      .arg(it.key(), SettingKeyList()));
        QString rule;
        const std::optional<QString> text = ValueText(*field, it.value(), &rule);
        if (text)
            rule = CheckSettingValue(*field, *text);
        if (!rule.isEmpty())
            return Refuse(source, it.key() + QStringLiteral(": ") + rule);
        values[*field] = text->toStdString();
    }
    if (missing == MissingKeys::Refuse) {
        for (const SettingKey &key : kSettingKeys) {
            if (!values[key.field])
                return Refuse(source,
                              QLatin1String(key.key)
                                  + QStringLiteral(": missing (all eight keys are needed)"));
        }
    }
    return {values, {}};
}

SettingsParse LoadSettingsFile(const QString &path, MissingKeys missing)
{
    const bool standardInput = path == QLatin1String("-");
    const QString source = standardInput ? QStringLiteral("standard input") : path;
    QFile file;
    const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly)
                                      : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        return Refuse(source, QStringLiteral("cannot be read: ") + file.errorString());
    const QByteArray json = file.read(kMaxFileBytes + 1);
    if (json.size() > kMaxFileBytes)
        return Refuse(
            source, QStringLiteral("larger than %1 bytes, not a settings file").arg(kMaxFileBytes));
    return ParseSettings(json, source, missing);
}

QByteArray FormatSettings(const ConfigTexts &texts)
{
    QByteArray json = "{\n";
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
        const SettingKey &key = kSettingKeys[i];
        json += "    \"";
        json += key.key;
        json += "\": ";
        json += JsonString(texts[key.field]);
        json += i + 1 < kSettingKeys.size() ? ",\n" : "\n";
    }
    json += "}\n";
    return json;
}

bool SaveSettingsFile(const QString &path, const ConfigTexts &texts, QString *error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        file.cancelWriting();
        return false;
    };
    // A device or a pipe would be replaced by the renamed temporary file.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("not a regular file; settings are only saved to files"));
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot be written: ") + file.errorString());
    // The file holds the Wi-Fi password and the passcode.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("cannot make it private: ") + file.errorString());
    const QByteArray json = FormatSettings(texts);
    // commit() does not notice a failed flush of buffered bytes (a full disk,
    // the size limit): flush first, so a short file never replaces the old one.
    if (file.write(json) != json.size() || !file.flush())
        return fail(QStringLiteral("cannot be written: ") + file.errorString());
    if (!file.commit())
        return fail(QStringLiteral("cannot be written: ") + file.errorString());
    return true;
}

} // namespace igate
