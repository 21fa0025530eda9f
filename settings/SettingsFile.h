#pragma once

// Settings files for the window and the command line: reading (a file, or
// standard input for "-") and writing (whole or not at all, private) around
// the Qt-free rules of settings/SettingsJson.h.

#include "settings/SettingsJson.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>

namespace igate {

std::optional<ConfigField> FieldForSettingKey(const QString &key);
// Every key in file order, for messages: "wifi_ssid, wifi_password, ...".
QString SettingKeyList();

// values on success; otherwise error says which file, which key and which
// rule ("backup.json: aprs_port: at most 5 bytes, not 6").
struct SettingsParse
{
    std::optional<SettingValues> values;
    QString error;
};

// source names the input in messages (a file name, or "standard input").
SettingsParse ParseSettings(const QByteArray &json, const QString &source, MissingKeys missing);
// Reads and parses a file; "-" reads standard input to its end. A path that
// is no regular file (a named pipe, a device, a folder) is refused at once,
// without waiting on it or opening a device.
SettingsParse LoadSettingsFile(const QString &path, MissingKeys missing);
// Reads stream to its end (a slow pipe delivers in pieces) and parses it.
SettingsParse ReadSettingsStream(std::FILE *stream, const QString &source, MissingKeys missing);

// The rule value breaks (the device could not store it as it is), in words
// ("at most 30 bytes, not 31"); empty when a file or "set" may carry it.
QString CheckSettingValue(ConfigField field, const QString &value);

// The JSON text of a file (see FormatSettingsJson).
QByteArray FormatSettings(const ConfigTexts &texts);
// Writes the file whole or not at all (the old file stays on a failure),
// readable by its owner only. On a failure *error (when given) says why.
bool SaveSettingsFile(const QString &path, const ConfigTexts &texts, QString *error);
// The same for any bytes; a path that exists and is no regular file is
// refused with notAFile (the file's name goes before it).
bool SavePrivateFile(const QString &path, const QByteArray &bytes, const QString &notAFile,
                     QString *error);

} // namespace igate
