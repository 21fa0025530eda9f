#include "checks/AprsChecks.h"

#include "checks/CheckText.h"

namespace igate {

using namespace checks;

namespace {

constexpr int kUserFilterPort = 14580;
constexpr long kMaxPort = 65535;
constexpr long kMaxSsid = 15;
constexpr std::size_t kMinCallLength = 3;
constexpr std::size_t kMaxCallLength = 6;
constexpr std::size_t kMaxLabelLength = 63;
constexpr long kMaxPacketsThatFit = 99; // the record keeps two digits

std::optional<std::string> CheckBaseCall(std::string_view call)
{
    for (const char c : call) {
        if (!IsAlnum(c))
            return "The login may only hold letters and digits before the SSID, not "
                   + DescribeChar(c) + ".";
    }
    if (call.size() < kMinCallLength || call.size() > kMaxCallLength)
        return "The callsign of the login must have 3 to 6 letters and digits, not "
               + std::to_string(call.size()) + ".";
    bool hasDigit = false;
    for (const char c : call)
        hasDigit = hasDigit || IsDigit(c);
    if (!hasDigit)
        return "The callsign of the login has no digit: " + Upper(call) + " is not a callsign.";
    return std::nullopt;
}

std::optional<std::string> CheckSsid(std::string_view ssid)
{
    const std::string expected = " it must be a number from 0 to 15.";
    if (ssid.empty())
        return "The login ends with '-' but has no SSID after it:" + expected;
    const std::optional<long> value = DigitsValue(ssid, kMaxSsid);
    if (!value)
        return "The SSID -" + Upper(ssid) + " of the login is wrong:" + expected;
    if (ssid.size() > 1 && ssid.front() == '0')
        return "The SSID -" + std::string(ssid) + " of the login has a leading zero: write -"
               + std::to_string(*value) + ".";
    return std::nullopt;
}

enum class PasscodeState { Fine, NotANumber, ReceiveOnly, Wrong };

PasscodeState JudgePasscode(std::string_view login, std::string_view passcode)
{
    if (passcode == "-1")
        return PasscodeState::ReceiveOnly;
    if (!AllDigits(passcode))
        return PasscodeState::NotANumber;
    if (CheckBaseCall(login.substr(0, login.find('-'))))
        return PasscodeState::Fine; // not a callsign: the login draws its own hint
    const std::size_t firstSignificant = passcode.find_first_not_of('0');
    const std::string_view significant = firstSignificant == std::string_view::npos
                                             ? std::string_view("0")
                                             : passcode.substr(firstSignificant);
    return significant == std::to_string(AprsPasscodeOf(login)) ? PasscodeState::Fine
                                                                : PasscodeState::Wrong;
}

constexpr char kReceiveOnly[] = " is receive-only: the server will not take the packets this "
                                "iGate gates.";

std::optional<std::string> CheckLabel(std::string_view label)
{
    if (label.empty())
        return std::string("The server name has an empty part between dots.");
    if (label.size() > kMaxLabelLength)
        return std::string("A part of the server name is longer than 63 characters.");
    if (label.front() == '-' || label.back() == '-')
        return "The part \"" + std::string(label)
               + "\" of the server name may not start or end with '-'.";
    return std::nullopt;
}

std::optional<std::string> CheckAddress(const std::vector<std::string> &parts)
{
    if (parts.size() != 4)
        return std::string("The server looks like an IPv4 address but does not have 4 numbers.");
    for (const std::string &part : parts) {
        if (!DigitsValue(part, 255))
            return "The server address has " + part + ", but each number must be 0 to 255.";
    }
    return std::nullopt;
}

} // namespace

int AprsPasscodeOf(std::string_view callsign)
{
    const std::string call = BaseCallsign(callsign);
    unsigned hash = 0x73E2;
    for (std::size_t i = 0; i < call.size(); ++i) {
        const unsigned c = static_cast<unsigned char>(call[i]);
        hash ^= (i % 2 == 0) ? (c << 8) : c;
    }
    return static_cast<int>(hash & 0x7FFF);
}

std::string BaseCallsign(std::string_view login)
{
    return Upper(login.substr(0, login.find('-')));
}

std::optional<std::string> CheckLogin(std::string_view login)
{
    if (login.empty())
        return std::string("The login is empty: enter your callsign with the iGate's SSID, "
                           "e.g. N0CALL-10.");
    const std::size_t dash = login.find('-');
    if (const auto hint = CheckBaseCall(login.substr(0, dash)))
        return hint;
    if (dash != std::string_view::npos)
        return CheckSsid(login.substr(dash + 1));
    return std::nullopt;
}

std::optional<std::string> CheckPasscode(std::string_view login, std::string_view passcode)
{
    switch (JudgePasscode(login, passcode)) {
    case PasscodeState::Fine:
        return std::nullopt;
    case PasscodeState::ReceiveOnly:
        return "A passcode of -1" + std::string(kReceiveOnly);
    case PasscodeState::NotANumber:
        return passcode.empty() ? std::string("The passcode is empty: the server will treat the "
                                              "iGate as unverified and drop what it gates.")
                                : std::string("The passcode must be a number, digits only.");
    case PasscodeState::Wrong:
        break;
    }
    return "The passcode does not belong to " + BaseCallsign(login) + ": its passcode is "
           + std::to_string(AprsPasscodeOf(login)) + ".";
}

std::optional<std::string> CheckPasscodeMasked(std::string_view login, std::string_view passcode)
{
    switch (JudgePasscode(login, passcode)) {
    case PasscodeState::Fine:
        return std::nullopt;
    case PasscodeState::ReceiveOnly:
        return "This passcode" + std::string(kReceiveOnly);
    case PasscodeState::NotANumber:
        return passcode.empty() ? CheckPasscode(login, passcode)
                                : std::string("The passcode must be a number, digits only.");
    case PasscodeState::Wrong:
        break;
    }
    return "The passcode does not belong to " + BaseCallsign(login)
           + ": right-click the box or press the Menu key to use its passcode.";
}

std::optional<std::string> CheckServer(std::string_view host)
{
    if (host.empty())
        return std::string("The server is empty: enter an APRS-IS server such as "
                           "rotate.aprs2.net.");
    if (const std::size_t scheme = host.find("://"); scheme != std::string_view::npos)
        return "Leave out \"" + std::string(host.substr(0, scheme + 3))
               + "\": the server is a host name alone, such as rotate.aprs2.net.";
    if (host.find(':') != std::string_view::npos)
        return std::string("The server may not hold ':': put the port in its own box.");
    for (const char c : host) {
        if (!IsAlnum(c) && c != '.' && c != '-')
            return "The server name may only hold letters, digits, dots and hyphens, not "
                   + DescribeChar(c) + ".";
    }
    const std::vector<std::string> parts = SplitText(host, ".");
    bool numeric = host.back() != '.';
    for (const std::string &part : parts)
        numeric = numeric && AllDigits(part);
    if (numeric)
        return CheckAddress(parts);
    if (host.back() == '.')
        return std::string("The server name may not end with a dot.");
    for (const std::string &part : parts) {
        if (const auto hint = CheckLabel(part))
            return hint;
    }
    return std::nullopt;
}

std::optional<std::string> CheckServerPort(std::string_view port)
{
    const std::optional<long> value = DigitsValue(port, kMaxPort);
    if (!value || *value == 0)
        return std::string("The server port must be a number from 1 to 65535; an iGate "
                           "normally uses 14580.");
    if (*value != kUserFilterPort)
        return "An iGate normally uses port 14580, where the server applies the filter; port "
               + std::to_string(*value) + " may not.";
    return std::nullopt;
}

std::optional<std::string> CheckMaxPackets(std::string_view maxPackets)
{
    const bool negative = !maxPackets.empty() && maxPackets.front() == '-';
    if (negative && AllDigits(maxPackets.substr(1)))
        return std::string("A negative number of packets per minute means nothing to the iGate.");
    if (!AllDigits(maxPackets))
        return std::string("Max packets must be a whole number of packets per minute.");
    const std::optional<long> value = DigitsValue(maxPackets, kMaxPacketsThatFit);
    if (!value)
        return std::string("The device keeps two digits of max packets: at most 99.");
    if (*value == 0)
        return std::string("With 0 packets per minute the iGate never transmits Internet "
                           "traffic on RF.");
    return std::nullopt;
}

std::vector<SettingHint> CheckSettings(const ConfigTexts &texts)
{
    std::vector<SettingHint> hints;
    if (texts[WifiPassword].empty())
        hints.push_back({WifiPassword, "The Wi-Fi password is empty: the iGate joins only an open "
                                       "network."});
    const auto add = [&hints](ConfigField field, std::optional<std::string> hint) {
        if (hint)
            hints.push_back({field, std::move(*hint)});
    };
    add(AprsServer, CheckServer(texts[AprsServer]));
    add(AprsLogin, CheckLogin(texts[AprsLogin]));
    add(AprsPasscode, CheckPasscode(texts[AprsLogin], texts[AprsPasscode]));
    add(AprsFilter, CheckFilter(texts[AprsFilter]));
    add(AprsServerPort, CheckServerPort(texts[AprsServerPort]));
    add(MaxPacketsPerMinute, CheckMaxPackets(texts[MaxPacketsPerMinute]));
    return hints;
}

} // namespace igate
