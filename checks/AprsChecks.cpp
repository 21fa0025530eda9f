#include "checks/AprsChecks.h"

#include "checks/CheckText.h"
#include "protocol/FieldRules.h"
#include "util/Ascii.h"

namespace igate {

using namespace checks;

namespace {

constexpr char kHints[] = "Hints";

constexpr int kUserFilterPort = 14580;
constexpr long kMaxPort = 65535;
constexpr long kMaxSsid = 15;
constexpr std::size_t kMinCallLength = 3;
constexpr std::size_t kMaxCallLength = 6;
constexpr std::size_t kMaxLabelLength = 63;

template<typename... Args>
Message HintText(const char *text, Args &&...args)
{
    return MakeMessage(kHints, text, std::forward<Args>(args)...);
}

// What is wrong with a callsign (base call and optional SSID); the login
// box and the passcode command word it each their own way.
enum class CallProblem { None, Empty, BadChar, Length, NoDigit, NoSsid, BadSsid, LeadingZero };

struct CallJudgement
{
    CallProblem problem = CallProblem::None;
    std::string detail; // the length, call or SSID concerned
    std::string value;  // LeadingZero: the SSID without its zeros
    Message character;  // BadChar: the character, worded
};

CallJudgement JudgeBaseCall(std::string_view call)
{
    for (const char c : call) {
        if (!IsAsciiLetterOrDigit(c))
            return {CallProblem::BadChar, {}, {}, DescribeChar(c)};
    }
    if (call.size() < kMinCallLength || call.size() > kMaxCallLength)
        return {CallProblem::Length, std::to_string(call.size()), {}, {}};
    bool hasDigit = false;
    for (const char c : call)
        hasDigit = hasDigit || IsAsciiDigit(c);
    if (!hasDigit)
        return {CallProblem::NoDigit, AsciiUpperCase(call), {}, {}};
    return {};
}

CallJudgement JudgeSsid(std::string_view ssid)
{
    if (ssid.empty())
        return {CallProblem::NoSsid, {}, {}, {}};
    const std::optional<long long> value = DecimalValue(ssid, kMaxSsid);
    if (!value)
        return {CallProblem::BadSsid, AsciiUpperCase(ssid), {}, {}};
    if (ssid.size() > 1 && ssid.front() == '0')
        return {CallProblem::LeadingZero, std::string(ssid), std::to_string(*value), {}};
    return {};
}

CallJudgement JudgeCallsign(std::string_view callsign)
{
    if (callsign.empty())
        return {CallProblem::Empty, {}, {}, {}};
    const std::size_t dash = callsign.find('-');
    const CallJudgement base = JudgeBaseCall(callsign.substr(0, dash));
    if (base.problem != CallProblem::None || dash == std::string_view::npos)
        return base;
    return JudgeSsid(callsign.substr(dash + 1));
}

Hint WordForLogin(const CallJudgement &j)
{
    switch (j.problem) {
    case CallProblem::None:
        return std::nullopt;
    case CallProblem::Empty:
        return HintText(IGATE_TR("Hints", "The login is empty: enter your callsign with the "
                                          "iGate's SSID, e.g. N0CALL-10."));
    case CallProblem::BadChar:
        return HintText(IGATE_TR("Hints", "The login may only hold letters and digits before the "
                                          "SSID, not %1."),
                        j.character);
    case CallProblem::Length:
        return HintText(IGATE_TR("Hints", "The callsign of the login must have 3 to 6 letters and "
                                          "digits, not %1."),
                        j.detail);
    case CallProblem::NoDigit:
        return HintText(
            IGATE_TR("Hints", "The callsign of the login has no digit: %1 is not a callsign."),
            j.detail);
    case CallProblem::NoSsid:
        return HintText(IGATE_TR("Hints", "The login ends with '-' but has no SSID after it: it "
                                          "must be a number from 0 to 15."));
    case CallProblem::BadSsid:
        return HintText(IGATE_TR("Hints", "The SSID -%1 of the login is wrong: it must be a "
                                          "number from 0 to 15."),
                        j.detail);
    case CallProblem::LeadingZero:
        break;
    }
    return HintText(IGATE_TR("Hints", "The SSID -%1 of the login has a leading zero: write -%2."),
                    j.detail, j.value);
}

Hint WordForCallsign(const CallJudgement &j)
{
    switch (j.problem) {
    case CallProblem::None:
        return std::nullopt;
    case CallProblem::Empty:
        return HintText(IGATE_TR("Hints", "The callsign is empty."));
    case CallProblem::BadChar:
        return HintText(IGATE_TR("Hints", "A callsign may only hold letters and digits before "
                                          "the SSID, not %1."),
                        j.character);
    case CallProblem::Length:
        return HintText(IGATE_TR("Hints", "A callsign must have 3 to 6 letters and digits "
                                          "before the SSID, not %1."),
                        j.detail);
    case CallProblem::NoDigit:
        return HintText(IGATE_TR("Hints", "The callsign %1 has no digit, so it is not a callsign."),
                        j.detail);
    case CallProblem::NoSsid:
        return HintText(IGATE_TR("Hints", "The callsign ends with '-' but has no SSID after it: "
                                          "it must be a number from 0 to 15."));
    case CallProblem::BadSsid:
        return HintText(IGATE_TR("Hints", "The SSID -%1 of the callsign is wrong: it must be a "
                                          "number from 0 to 15."),
                        j.detail);
    case CallProblem::LeadingZero:
        break;
    }
    return HintText(
        IGATE_TR("Hints", "The SSID -%1 of the callsign has a leading zero: write -%2."), j.detail,
        j.value);
}

enum class PasscodeState { Fine, NotANumber, ReceiveOnly, Wrong };

PasscodeState JudgePasscode(std::string_view login, std::string_view passcode)
{
    if (passcode == "-1")
        return PasscodeState::ReceiveOnly;
    if (!IsAsciiDigits(passcode))
        return PasscodeState::NotANumber;
    if (JudgeBaseCall(login.substr(0, login.find('-'))).problem != CallProblem::None)
        return PasscodeState::Fine; // not a callsign: the login draws its own hint
    const std::size_t firstSignificant = passcode.find_first_not_of('0');
    const std::string_view significant = firstSignificant == std::string_view::npos
                                             ? std::string_view("0")
                                             : passcode.substr(firstSignificant);
    return significant == std::to_string(AprsPasscodeOf(login)) ? PasscodeState::Fine
                                                                : PasscodeState::Wrong;
}

Hint PasscodeNotANumber(std::string_view passcode)
{
    if (passcode.empty())
        return HintText(IGATE_TR("Hints", "The passcode is empty: the server will treat the "
                                          "iGate as unverified and drop what it gates."));
    return HintText(IGATE_TR("Hints", "The passcode must be a number, digits only."));
}

Hint CheckLabel(std::string_view label)
{
    if (label.empty())
        return HintText(IGATE_TR("Hints", "The server name has an empty part between dots."));
    if (label.size() > kMaxLabelLength)
        return HintText(
            IGATE_TR("Hints", "A part of the server name is longer than 63 characters."));
    if (label.front() == '-' || label.back() == '-')
        return HintText(
            IGATE_TR("Hints", "The part \"%1\" of the server name may not start or end with '-'."),
            std::string(label));
    return std::nullopt;
}

Hint CheckAddress(const std::vector<std::string> &parts)
{
    if (parts.size() != 4)
        return HintText(IGATE_TR(
            "Hints", "The server looks like an IPv4 address but does not have 4 numbers."));
    for (const std::string &part : parts) {
        if (!DecimalValue(part, 255))
            return HintText(
                IGATE_TR("Hints", "The server address has %1, but each number must be 0 to 255."),
                part);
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
    return AsciiUpperCase(login.substr(0, login.find('-')));
}

Hint CheckLogin(std::string_view login)
{
    return WordForLogin(JudgeCallsign(login));
}

Hint CheckCallsign(std::string_view callsign)
{
    return WordForCallsign(JudgeCallsign(callsign));
}

Hint CheckPasscode(std::string_view login, std::string_view passcode)
{
    switch (JudgePasscode(login, passcode)) {
    case PasscodeState::Fine:
        return std::nullopt;
    case PasscodeState::ReceiveOnly:
        return HintText(IGATE_TR("Hints", "A passcode of -1 is receive-only: the server will not "
                                          "take the packets this iGate gates."));
    case PasscodeState::NotANumber:
        return PasscodeNotANumber(passcode);
    case PasscodeState::Wrong:
        break;
    }
    return HintText(IGATE_TR("Hints", "The passcode does not belong to %1: its passcode is %2."),
                    BaseCallsign(login), std::to_string(AprsPasscodeOf(login)));
}

Hint CheckPasscodeMasked(std::string_view login, std::string_view passcode,
                         PasscodeOfferPlace offer)
{
    switch (JudgePasscode(login, passcode)) {
    case PasscodeState::Fine:
        return std::nullopt;
    case PasscodeState::ReceiveOnly:
        return HintText(IGATE_TR("Hints", "This passcode is receive-only: the server will not "
                                          "take the packets this iGate gates."));
    case PasscodeState::NotANumber:
        return PasscodeNotANumber(passcode);
    case PasscodeState::Wrong:
        break;
    }
    if (offer == PasscodeOfferPlace::ButtonBelow) {
        return HintText(IGATE_TR("Hints", "The passcode does not belong to %1: press the button "
                                          "under the box to use its passcode."),
                        BaseCallsign(login));
    }
    return HintText(IGATE_TR("Hints", "The passcode does not belong to %1: right-click the box "
                                      "or press the Menu key to use its passcode."),
                    BaseCallsign(login));
}

Hint CheckServer(std::string_view host)
{
    if (host.empty())
        return HintText(IGATE_TR("Hints", "The server is empty: enter an APRS-IS server such as "
                                          "rotate.aprs2.net."));
    if (const std::size_t scheme = host.find("://"); scheme != std::string_view::npos)
        return HintText(IGATE_TR("Hints", "Leave out \"%1\": the server is a host name alone, "
                                          "such as rotate.aprs2.net."),
                        std::string(host.substr(0, scheme + 3)));
    if (host.find(':') != std::string_view::npos)
        return HintText(
            IGATE_TR("Hints", "The server may not hold ':': put the port in its own box."));
    for (const char c : host) {
        if (!IsAsciiLetterOrDigit(c) && c != '.' && c != '-')
            return HintText(IGATE_TR("Hints", "The server name may only hold letters, digits, "
                                              "dots and hyphens, not %1."),
                            DescribeChar(c));
    }
    const std::vector<std::string> parts = SplitText(host, ".");
    bool numeric = host.back() != '.';
    for (const std::string &part : parts)
        numeric = numeric && IsAsciiDigits(part);
    if (numeric)
        return CheckAddress(parts);
    if (host.back() == '.')
        return HintText(IGATE_TR("Hints", "The server name may not end with a dot."));
    for (const std::string &part : parts) {
        if (auto hint = CheckLabel(part))
            return hint;
    }
    return std::nullopt;
}

Hint CheckServerPort(std::string_view port)
{
    const std::optional<long long> value = DecimalValue(port, kMaxPort);
    if (!value || *value == 0)
        return HintText(IGATE_TR("Hints", "The server port must be a number from 1 to 65535; an "
                                          "iGate normally uses 14580."));
    if (*value != kUserFilterPort)
        return HintText(IGATE_TR("Hints", "An iGate normally uses port 14580, where the server "
                                          "applies the filter; port %1 may not."),
                        std::to_string(*value));
    return std::nullopt;
}

Hint CheckMaxPackets(std::string_view maxPackets)
{
    const IntRange record = RuleOf(MaxPacketsPerMinute).recordRange;
    const IntRange window = RuleOf(MaxPacketsPerMinute).windowRange;
    const bool negative = !maxPackets.empty() && maxPackets.front() == '-';
    if (negative && IsAsciiDigits(maxPackets.substr(1)))
        return HintText(IGATE_TR(
            "Hints", "A negative number of packets per minute means nothing to the iGate."));
    if (!IsAsciiDigits(maxPackets))
        return HintText(
            IGATE_TR("Hints", "Max packets must be a whole number of packets per minute."));
    const std::optional<long long> value = DecimalValue(maxPackets, record.max);
    if (!value)
        return HintText(
            IGATE_TR("Hints", "The device keeps two digits of max packets: at most %1."),
            std::to_string(record.max));
    if (*value == 0)
        return HintText(IGATE_TR("Hints", "With 0 packets per minute the iGate never transmits "
                                          "Internet traffic on RF."));
    if (!window.contains(*value))
        return HintText(IGATE_TR("Hints", "Max packets is usually %1 to %2 (the window's "
                                          "arrows); %3 is kept as it is."),
                        std::to_string(window.min), std::to_string(window.max),
                        std::to_string(*value));
    return std::nullopt;
}

Hint CheckControlCharacters(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127)
            return HintText(IGATE_TR("Hints", "This setting holds %1: the device keeps it, but "
                                              "the iGate hardly expects it."),
                            DescribeChar(c));
    }
    return std::nullopt;
}

std::vector<SettingHint> CheckSettings(const ConfigTexts &texts)
{
    std::array<Hint, kFieldCount> byField;
    if (texts[WifiPassword].empty())
        byField[WifiPassword] = HintText(IGATE_TR(
            "Hints", "The Wi-Fi password is empty: the iGate joins only an open network."));
    byField[AprsServer] = CheckServer(texts[AprsServer]);
    byField[AprsLogin] = CheckLogin(texts[AprsLogin]);
    byField[AprsPasscode] = CheckPasscode(texts[AprsLogin], texts[AprsPasscode]);
    byField[AprsFilter] = CheckFilter(texts[AprsFilter]);
    byField[AprsServerPort] = CheckServerPort(texts[AprsServerPort]);
    byField[MaxPacketsPerMinute] = CheckMaxPackets(texts[MaxPacketsPerMinute]);
    std::vector<SettingHint> hints;
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        // The device keeps what it is sent; a control character is rarely meant.
        Hint hint = CheckControlCharacters(texts[field]);
        if (!hint)
            hint = std::move(byField[field]);
        if (hint)
            hints.push_back({static_cast<ConfigField>(field), std::move(*hint)});
    }
    return hints;
}

} // namespace igate
