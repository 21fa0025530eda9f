#pragma once

// What a login test sends: the settings it takes from the iGate's, the login
// it uses instead of the iGate's own, and the one line it sends. Standard
// library only.
//
// APRS-IS drops the older of two connections with the same login, so a test
// under the iGate's own login would knock the running iGate off the server.
// The test logs in with the same callsign and another SSID: the passcode
// belongs to the callsign alone, so the server checks it exactly as it
// checks the iGate's.

#include "protocol/ConfigRecord.h"
#include "util/Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace igate::aprsis {

// The SSID of the test login, and the one used when the iGate itself is -15.
// 0 to 15 is what every APRS-IS server takes (some take letters as well, not
// all); 15 is the last of them, and iGates use none, -10 or a low number.
inline constexpr int kTestSsid = 15;
inline constexpr int kTestSsidIfTaken = 14;

inline constexpr int kDefaultCountSeconds = 30;
inline constexpr int kMaxCountSeconds = 3600;

// The test login for an iGate's login: its callsign in capitals with -15, or
// -14 when the iGate is -15 itself. The callsign is everything before the
// first '-'.
std::string TestLoginFor(std::string_view igateLogin);

// user LOGIN pass PASSCODE vers SOFTWARE VERSION [filter FILTER] CR LF
struct LoginLine
{
    std::string bytes; // what is sent
    std::string shown; // the same without its line end, the passcode as *****,
                       // other bytes as PrintableText shows them
};
LoginLine BuildLoginLine(std::string_view login, std::string_view passcode,
                         std::string_view software, std::string_view version,
                         std::string_view filter);

// Stands for the passcode wherever a login line is shown or traced.
inline constexpr std::string_view kPasscodeMask = "*****";

// How long the test waits for each step, in milliseconds.
struct TestTimeouts
{
    int connectMs = 10000; // resolving and connecting together
    int bannerMs = 5000;   // then the login goes out without a banner
    int logrespMs = 10000; // from the login line to the server's answer
};

struct TestPlan
{
    std::string host;
    std::uint16_t port = 0;
    std::string igateLogin; // as the device stores it
    std::string testLogin;
    std::string callsign; // the login's callsign, for the passcode command
    std::string filter;
    std::optional<long long> maxPackets; // max_packets, when it is a number
    int seconds = kDefaultCountSeconds;  // how long packets are counted
    LoginLine loginLine;
    TestTimeouts timeouts;
};

// The plan, or why these settings cannot be tried (a message naming the
// field, never a secret's value).
struct PreparedTest
{
    std::optional<TestPlan> plan;
    Message refusal;
};

// The settings as the device stores them (trimmed, the login in capitals)
// make the plan; software and version go into the login line. Refused: no
// server or a server name holding a blank or a control character; a port
// that is not 1 to 65535; a login whose callsign is not one; an empty
// passcode or one holding a blank or a control character (the line would
// not be the iGate's); a filter holding a line end; seconds outside 1 to
// kMaxCountSeconds.
PreparedTest PrepareLoginTest(const ConfigTexts &texts, int seconds, std::string_view software,
                              std::string_view version);

} // namespace igate::aprsis
