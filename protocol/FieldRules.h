#pragma once

// The rules of the eight settings, one row per field: where a field sits in
// the record, how it is written, whether it is a secret, what the window lets
// the user type and where its caption and box stand, and the key that names it
// in settings files and on the command line. The record code, the masks of
// traces and monitors, the window, the settings files, the command line and
// the hints all take their facts from here, so that none of them can disagree
// with another.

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

// A place in the window's design, in pixels.
struct DesignRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where the window shows a field: its caption and its box, by their design
// names (also the widgets' object names, and the page's element ids).
struct FieldDesign
{
    const char *captionName; // "Label2"
    DesignRect captionRect;
    const char *boxName; // "edtWifiSSID"
    DesignRect boxRect;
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
    bool secret;             // never shown, logged or traced in the clear
    int typingLimit;         // characters the window's box takes; 0: set with the arrows only
    bool digitsOnly;         // the window's box takes typed digits only
    bool isInteger;          // the record holds a number; the two ranges below apply
    IntRange windowRange;    // what the window's arrows offer (a wider value draws a hint)
    IntRange recordRange;    // what the record can hold and read back
    const char *defaultText; // what the window's box shows at start
    FieldDesign design;
};

// The record keeps max packets in two bytes: -9 to 99.
inline constexpr IntRange kMaxPacketsWindowRange{0, 20};
inline constexpr IntRange kMaxPacketsRecordRange{-9, 99};

// One row per field, in record order: field, key, caption, name, offset,
// width, fill, upper-cased, secret, typing limit, digits only, integer, window
// range, record range, start value; then the design: caption's name and place,
// box's name and place.
// clang-format off
inline constexpr std::array<FieldRule, kFieldCount> kFieldRules{{
    {WifiSsid,             "wifi_ssid",      "Wifi SSID:",                 "Wifi SSID",                 0,    30,  FieldFill::SpacesRight,  false,  false,  30,  false,  false,  {},                      {},                      "MyWIFI",
                           {"Label2",   {8,   40,   50,   15},  "edtWifiSSID",    {8,    56,   136,  23}}},
    {WifiPassword,         "wifi_password",  "Wifi Password:",             "Wifi Password",             30,   50,  FieldFill::SpacesRight,  false,  true,   50,  false,  false,  {},                      {},                      "978675645342",
                           {"Label3",   {160, 40,   77,   15},  "edtWifiPASSWD",  {160,  56,   136,  23}}},
    {AprsServer,           "aprs_server",    "APRS-IS Server:",            "APRS-IS Server",            80,   30,  FieldFill::SpacesRight,  false,  false,  30,  false,  false,  {},                      {},                      "brazil.aprs2.net",
                           {"Label4",   {8,   88,   80,   15},  "edtAPRSServer",  {8,    104,  136,  23}}},
    {AprsLogin,            "aprs_login",     "APRS-IS Login:",             "APRS-IS Login",             110,  10,  FieldFill::SpacesRight,  true,   false,  10,  false,  false,  {},                      {},                      "PY0XYZ-10",
                           {"Label6",   {8,   136,  78,   15},  "edtaprsLogin",   {8,    152,  136,  23}}},
    {AprsPasscode,         "aprs_passcode",  "APRS-IS Password:",          "APRS-IS Password",          120,  10,  FieldFill::SpacesRight,  false,  true,   10,  true,   false,  {},                      {},                      "60718",
                           {"Label7",   {160, 136,  98,   15},  "edtaprspasswd",  {160,  152,  136,  23}}},
    {AprsFilter,           "aprs_filter",    "APRS-IS Filter Command:",    "APRS-IS Filter Command",    130,  50,  FieldFill::SpacesRight,  false,  false,  50,  false,  false,  {},                      {},                      "t/poim/PY0XYZ-10/80",
                           {"Label9",   {8,   208,  134,  15},  "edtFilter",      {8,    224,  288,  23}}},
    {AprsServerPort,       "aprs_port",      "APRS-IS Server Port:",       "APRS-IS Server Port",       180,  5,   FieldFill::SpacesRight,  false,  false,  5,   true,   false,  {},                      {},                      "14580",
                           {"Label5",   {160, 88,   105,  15},  "EdtAPRSSVPort",  {160,  104,  136,  23}}},
    {MaxPacketsPerMinute,  "max_packets",    "Max Packets TX on Minute:",  "Max Packets TX on Minute",  185,  2,   FieldFill::ZerosLeft,    false,  false,  0,   true,   true,   kMaxPacketsWindowRange,  kMaxPacketsRecordRange,  "20",
                           {"Label10",  {8,   256,  143,  15},  "edtmax",         {168,  253,  32,   23}}}
}};
// clang-format on

// The order the fields are shown in: the window's (its tab order), the
// settings files' keys and the command line's lists (the port follows the
// server).
inline constexpr std::array<ConfigField, kFieldCount> kShownOrder{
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
