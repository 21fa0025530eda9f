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
    bool upperCase;       // a-z become A-Z when written
    int typingLimit;      // characters the window's box takes; 0: set with the arrows only
    bool digitsOnly;      // the window's box takes typed digits only
    bool isInteger;       // the record holds a number; the two ranges below apply
    IntRange windowRange; // what the window's arrows offer (a wider value draws a hint)
    IntRange recordRange; // what the record can hold and read back
};

// The record keeps max packets in two bytes: -9 to 99.
inline constexpr IntRange kMaxPacketsWindowRange{0, 20};
inline constexpr IntRange kMaxPacketsRecordRange{-9, 99};

inline constexpr std::array<FieldRule, kFieldCount> kFieldRules{{
    {WifiSsid,
     "wifi_ssid",
     "Wifi SSID:",
     "Wifi SSID",
     0,
     30,
     FieldFill::SpacesRight,
     false,
     30,
     false,
     false,
     {},
     {}},
    {WifiPassword,
     "wifi_password",
     "Wifi Password:",
     "Wifi Password",
     30,
     50,
     FieldFill::SpacesRight,
     false,
     50,
     false,
     false,
     {},
     {}},
    {AprsServer,
     "aprs_server",
     "APRS-IS Server:",
     "APRS-IS Server",
     80,
     30,
     FieldFill::SpacesRight,
     false,
     30,
     false,
     false,
     {},
     {}},
    {AprsLogin,
     "aprs_login",
     "APRS-IS Login:",
     "APRS-IS Login",
     110,
     10,
     FieldFill::SpacesRight,
     true,
     10,
     false,
     false,
     {},
     {}},
    {AprsPasscode,
     "aprs_passcode",
     "APRS-IS Password:",
     "APRS-IS Password",
     120,
     10,
     FieldFill::SpacesRight,
     false,
     10,
     true,
     false,
     {},
     {}},
    {AprsFilter,
     "aprs_filter",
     "APRS-IS Filter Command:",
     "APRS-IS Filter Command",
     130,
     50,
     FieldFill::SpacesRight,
     false,
     50,
     false,
     false,
     {},
     {}},
    {AprsServerPort,
     "aprs_port",
     "APRS-IS Server Port:",
     "APRS-IS Server Port",
     180,
     5,
     FieldFill::SpacesRight,
     false,
     5,
     true,
     false,
     {},
     {}},
    {MaxPacketsPerMinute, "max_packets", "Max Packets TX on Minute:", "Max Packets TX on Minute",
     185, 2, FieldFill::ZerosLeft, false, 0, true, true, kMaxPacketsWindowRange,
     kMaxPacketsRecordRange},
}};

// The order settings files list their keys in (the port follows the server).
inline constexpr std::array<ConfigField, kFieldCount> kFileKeyOrder{
    WifiSsid,  WifiPassword, AprsServer, AprsServerPort,
    AprsLogin, AprsPasscode, AprsFilter, MaxPacketsPerMinute,
};

inline constexpr const FieldRule &RuleOf(ConfigField field)
{
    return kFieldRules[field];
}

// The field a file key names ("aprs_port" gives AprsServerPort); keys are
// compared exactly.
std::optional<ConfigField> FieldForKey(std::string_view key);

} // namespace igate
