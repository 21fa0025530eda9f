#include "aprsis/LoginTest.h"

#include "aprsis/AprsIsLines.h"
#include "checks/AprsChecks.h"
#include "protocol/FieldRules.h"
#include "util/Ascii.h"

namespace igate::aprsis {

namespace {

constexpr char kContext[] = "AprsIs";

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

bool HoldsBlankOrControl(std::string_view text)
{
    for (const char c : text) {
        if (c == ' ' || IsControl(c))
            return true;
    }
    return false;
}

const char *NameOf(ConfigField field)
{
    return RuleOf(field).name;
}

PreparedTest Refuse(Message message)
{
    return {std::nullopt, std::move(message)};
}

} // namespace

std::string TestLoginFor(std::string_view igateLogin)
{
    const std::string callsign = BaseCallsign(igateLogin);
    const std::size_t dash = igateLogin.find('-');
    const std::string_view ssid
        = dash == std::string_view::npos ? std::string_view() : igateLogin.substr(dash + 1);
    const std::optional<long long> igateSsid = DecimalValue(ssid, kTestSsid);
    const int testSsid = igateSsid && *igateSsid == kTestSsid ? kTestSsidIfTaken : kTestSsid;
    return callsign + "-" + std::to_string(testSsid);
}

LoginLine BuildLoginLine(std::string_view login, std::string_view passcode,
                         std::string_view software, std::string_view version,
                         std::string_view filter)
{
    const auto line = [&](std::string_view pass) {
        std::string text = "user ";
        text.append(login).append(" pass ").append(pass);
        text.append(" vers ").append(software).append(" ").append(version);
        if (!filter.empty())
            text.append(" filter ").append(filter);
        return text;
    };
    return {line(passcode) + "\r\n", PrintableText(line(kPasscodeMask), 4 * kMaxLineBytes)};
}

PreparedTest PrepareLoginTest(const ConfigTexts &texts, int seconds, std::string_view software,
                              std::string_view version)
{
    const ConfigTexts stored = StoredTexts(texts);
    TestPlan plan;
    plan.host = stored[AprsServer];
    if (plan.host.empty())
        return Refuse(MakeMessage(kContext,
                                  IGATE_TR("AprsIs", "%1 is empty: there is no server to try."),
                                  NameOf(AprsServer)));
    if (HoldsBlankOrControl(plan.host))
        return Refuse(
            MakeMessage(kContext,
                        IGATE_TR("AprsIs", "%1 is not a host name: it holds a blank or a control "
                                           "character."),
                        NameOf(AprsServer)));

    const std::optional<long long> port = DecimalValue(stored[AprsServerPort], 65535);
    if (!port || *port == 0)
        return Refuse(MakeMessage(kContext,
                                  IGATE_TR("AprsIs", "%1 is not a port number from 1 to 65535."),
                                  NameOf(AprsServerPort)));
    plan.port = static_cast<std::uint16_t>(*port);

    plan.igateLogin = stored[AprsLogin];
    plan.callsign = BaseCallsign(plan.igateLogin);
    if (const Hint hint = CheckCallsign(plan.callsign))
        return Refuse(MakeMessage(
            kContext,
            IGATE_TR("AprsIs", "%1 does not start with a callsign, so no test login can be made "
                               "from it: %2"),
            NameOf(AprsLogin), *hint));
    plan.testLogin = TestLoginFor(plan.igateLogin);

    const std::string &passcode = stored[AprsPasscode];
    if (passcode.empty())
        return Refuse(
            MakeMessage(kContext, IGATE_TR("AprsIs", "%1 is empty."), NameOf(AprsPasscode)));
    if (HoldsBlankOrControl(passcode))
        return Refuse(MakeMessage(
            kContext,
            IGATE_TR("AprsIs", "%1 holds a blank or a control character: the login line would "
                               "not be the one the iGate sends."),
            NameOf(AprsPasscode)));

    plan.filter = stored[AprsFilter];
    if (plan.filter.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return Refuse(MakeMessage(
            kContext,
            IGATE_TR("AprsIs", "%1 holds a line end, which would end the login line early."),
            NameOf(AprsFilter)));

    if (seconds < 1 || seconds > kMaxCountSeconds)
        return Refuse(MakeMessage(
            kContext, IGATE_TR("AprsIs", "Packets are counted for 1 to %1 seconds, not %2."),
            std::to_string(kMaxCountSeconds), std::to_string(seconds)));
    plan.seconds = seconds;

    plan.maxPackets = ParseDeviceInteger(stored[MaxPacketsPerMinute]);
    plan.loginLine = BuildLoginLine(plan.testLogin, passcode, software, version, plan.filter);
    return {std::move(plan), {}};
}

} // namespace igate::aprsis
