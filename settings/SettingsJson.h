#pragma once

// Settings files: the eight device settings as one JSON object,
//
//   {
//       "wifi_ssid": "MyWIFI",
//       "wifi_password": {"hex": "e9746531"},
//       ...
//       "max_packets": "20"
//   }
//
// A file takes every value the record can carry, so that what a read saves
// always restores: a value is refused only when the device could not store it
// as it is (see FindUnencodableValue). A value whose bytes are not UTF-8 text
// is written as {"hex": "<lower-case hex of its bytes>"}, so that no byte is
// lost or replaced on its way through a file. Standard library and
// nlohmann-json only; the window and the command line use it through
// settings/SettingsFile.h, the browser page directly.

#include "protocol/FieldRules.h"
#include "util/Message.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate {

struct SettingKey
{
    const char *key;
    ConfigField field;
};

// The keys in file order: wifi_ssid, wifi_password, aprs_server, aprs_port,
// aprs_login, aprs_passcode, aprs_filter, max_packets.
extern const std::array<SettingKey, kFieldCount> kSettingKeys;

// The file key of a field ("aprs_port" for AprsServerPort).
const char *SettingKeyForField(ConfigField field);
// Every key in file order, for messages: "wifi_ssid, wifi_password, ...".
std::string SettingKeyListText();
// The keys in file order, for looking up the one a misspelt key meant.
std::vector<std::string_view> SettingKeyNames();

// Whether every key must be present (a whole backup to write) or only the
// ones to change or check.
enum class MissingKeys { Refuse, Allow };

// Values by ConfigField, as bytes; nullopt for a key the file does not have.
using SettingValues = std::array<std::optional<std::string>, kFieldCount>;

// values on success; otherwise error names the key and the rule it breaks
// ("aprs_port: at most 5 bytes, not 6").
struct SettingsJsonParse
{
    std::optional<SettingValues> values;
    Message error;
};

// A text larger than this is not a settings file.
inline constexpr std::size_t kMaxSettingsJsonBytes = 64 * 1024;

SettingsJsonParse ParseSettingsJson(std::string_view json, MissingKeys missing);

// The JSON text of a file: keys in file order, indented, final newline;
// values that are not UTF-8 as {"hex": ...}.
std::string FormatSettingsJson(const ConfigTexts &texts);

// The rule a value for field breaks (it cannot be put in the record as it
// is), or nothing. The same test a file's value passes.
std::optional<Message> RefuseSettingValue(ConfigField field, std::string_view value);

} // namespace igate
