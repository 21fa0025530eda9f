#pragma once

// The rules of the eight settings, one row per field: where a field sits in
// the record, how it is written, what the window lets the user type, and the
// key that names it in settings files and on the command line. The record
// code, the window's limits, the settings files and the hints all take their
// figures from here, so that none of them can disagree with another.

#include "protocol/ConfigRecord.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace igate {

struct IntRange
{
    int min = 0;
    int max = 0;

    constexpr bool contains(long long value) const { return value >= min && value <= max; }
};

struct FieldRule
{
    ConfigField field;
    const char *key;     // in settings files and for "set": "wifi_ssid"
    const char *caption; // the window's label: "Wifi SSID:"
    const char *name;    // in messages: "Wifi SSID"
    std::size_t offset;  // bytes from the start of the record
    std::size_t width;   // bytes the field holds
    FieldFill fill;
    bool upperCase;          // a-z become A-Z when written
    int typingLimit;         // characters the window's box takes; 0: set with the arrows only
    bool digitsOnly;         // the window's box takes typed digits only
    bool isInteger;          // the record holds a number; the two ranges below apply
    IntRange windowRange;    // what the window's arrows offer (a wider value draws a hint)
    IntRange recordRange;    // what the record can hold and read back
    const char *defaultText; // what the window's box shows at start
};

// The record keeps max packets in two bytes: -9 to 99.
inline constexpr IntRange kMaxPacketsWindowRange{0, 20};
inline constexpr IntRange kMaxPacketsRecordRange{-9, 99};

// One row per field, in record order: field, key, caption, name, offset,
// width, fill, upper-cased, typing limit, digits only, integer, window range,
// record range, start value.
// clang-format off
inline constexpr std::array<FieldRule, kFieldCount> kFieldRules{{
    {WifiSsid,             "wifi_ssid",      "Wifi SSID:",                 "Wifi SSID",                 0,    30,  FieldFill::SpacesRight,  false,  30,  false,  false,  {},                      {},                      "MyWIFI"},
    {WifiPassword,         "wifi_password",  "Wifi Password:",             "Wifi Password",             30,   50,  FieldFill::SpacesRight,  false,  50,  false,  false,  {},                      {},                      "978675645342"},
    {AprsServer,           "aprs_server",    "APRS-IS Server:",            "APRS-IS Server",            80,   30,  FieldFill::SpacesRight,  false,  30,  false,  false,  {},                      {},                      "brazil.aprs2.net"},
    {AprsLogin,            "aprs_login",     "APRS-IS Login:",             "APRS-IS Login",             110,  10,  FieldFill::SpacesRight,  true,   10,  false,  false,  {},                      {},                      "PY0XYZ-10"},
    {AprsPasscode,         "aprs_passcode",  "APRS-IS Password:",          "APRS-IS Password",          120,  10,  FieldFill::SpacesRight,  false,  10,  true,   false,  {},                      {},                      "60718"},
    {AprsFilter,           "aprs_filter",    "APRS-IS Filter Command:",    "APRS-IS Filter Command",    130,  50,  FieldFill::SpacesRight,  false,  50,  false,  false,  {},                      {},                      "t/poim/PY0XYZ-10/80"},
    {AprsServerPort,       "aprs_port",      "APRS-IS Server Port:",       "APRS-IS Server Port",       180,  5,   FieldFill::SpacesRight,  false,  5,   true,   false,  {},                      {},                      "14580"},
    {MaxPacketsPerMinute,  "max_packets",    "Max Packets TX on Minute:",  "Max Packets TX on Minute",  185,  2,   FieldFill::ZerosLeft,    false,  0,   true,   true,   kMaxPacketsWindowRange,  kMaxPacketsRecordRange,  "20"}
}};
// clang-format on

// The order settings files list their keys in (the port follows the server).
inline constexpr std::array<ConfigField, kFieldCount> kFileKeyOrder{
    WifiSsid,  WifiPassword, AprsServer, AprsServerPort,
    AprsLogin, AprsPasscode, AprsFilter, MaxPacketsPerMinute,
};

inline constexpr const FieldRule &RuleOf(ConfigField field)
{
    return kFieldRules[field];
}

// What a digits-only box keeps of typed or pasted text: the digits 0-9, in
// order (UTF-8 in and out).
std::string DigitsOf(std::string_view text);

// One step of the up-down arrows beside a number box: it starts from the
// number the box shows when that text, trimmed of white space, is made of the
// digits 0-9 only (limited to range); otherwise from lastPosition. It then
// adds delta, stopping at the ends of range (no wrap-around). shownText is
// UTF-8.
struct ArrowStep
{
    int position = 0;     // the arrows' new position
    bool changed = false; // the box must show the new position
};
ArrowStep StepArrows(std::string_view shownText, int lastPosition, int delta, IntRange range);

// The field a file key names ("aprs_port" gives AprsServerPort); keys are
// compared exactly.
std::optional<ConfigField> FieldForKey(std::string_view key);

} // namespace igate
