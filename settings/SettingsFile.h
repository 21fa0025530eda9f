#pragma once

// Settings files: the eight device settings as one JSON object of strings,
//
//   {
//       "wifi_ssid": "MyWIFI",
//       ...
//       "max_packets": "20"
//   }
//
// checked against the limits the window puts on its fields, so that a file
// never holds a value the window could not have sent.

#include "protocol/ConfigRecord.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <string>

namespace igate {

struct SettingKey
{
    const char *key;
    ConfigField field;
};

// The keys in file order: wifi_ssid, wifi_password, aprs_server, aprs_port,
// aprs_login, aprs_passcode, aprs_filter, max_packets.
extern const std::array<SettingKey, kFieldCount> kSettingKeys;

std::optional<ConfigField> FieldForSettingKey(const QString &key);
// The file key of a field ("aprs_port" for AprsServerPort).
const char *SettingKeyForField(ConfigField field);
// Every key in file order, for messages: "wifi_ssid, wifi_password, ...".
QString SettingKeyList();

// Whether every key must be present (a whole backup to write) or only the
// ones to change.
enum class MissingKeys { Refuse, Allow };

// Values by ConfigField, UTF-8; nullopt for a key the file does not have.
using SettingValues = std::array<std::optional<std::string>, kFieldCount>;

// values on success; otherwise error says which file, which key and which
// rule ("backup.json: aprs_port: digits only").
struct SettingsParse
{
    std::optional<SettingValues> values;
    QString error;
};

// source names the input in messages (a file name, or "standard input").
SettingsParse ParseSettings(const QByteArray &json, const QString &source, MissingKeys missing);
// Reads and parses a file; "-" reads standard input.
SettingsParse LoadSettingsFile(const QString &path, MissingKeys missing);

// The rule value breaks, in words ("at most 30 characters"); empty when the
// window would take it.
QString CheckSettingValue(ConfigField field, const QString &value);

// The JSON text of a file: UTF-8, keys in file order, indented, final newline.
QByteArray FormatSettings(const ConfigTexts &texts);
// Writes the file whole or not at all (the old file stays on a failure),
// readable by its owner only. On a failure *error (when given) says why.
bool SaveSettingsFile(const QString &path, const ConfigTexts &texts, QString *error);

} // namespace igate
