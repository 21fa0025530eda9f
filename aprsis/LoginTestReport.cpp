#include "aprsis/LoginTestReport.h"

#include <cmath>

namespace igate::aprsis {

namespace {

constexpr char kContext[] = "AprsIs";

template<typename... Args>
Message Words(const char *text, Args &&...args)
{
    return MakeMessage(kContext, text, std::forward<Args>(args)...);
}

std::string Number(long long value)
{
    return std::to_string(value);
}

std::string AddressWithFamily(const ServerAddress &address)
{
    return address.text + (address.family == AddressFamily::IPv6 ? " (IPv6)" : " (IPv4)");
}

Message AttemptWords(const TestResult &result, const ConnectAttempt &attempt)
{
    const std::string address = AddressWithFamily(result.addresses[attempt.address]);
    if (!attempt.error)
        return Words(IGATE_TR("AprsIs", "Answered: %1, connected in %2 ms."), address,
                     Number(attempt.ms));
    switch (*attempt.error) {
    case ConnectError::Refused:
        return Words(IGATE_TR("AprsIs", "Tried %1: connection refused."), address);
    case ConnectError::TimedOut:
        return Words(IGATE_TR("AprsIs", "Tried %1: no answer in %2 ms."), address,
                     Number(attempt.ms));
    case ConnectError::Unreachable:
        return Words(IGATE_TR("AprsIs", "Tried %1: network unreachable from here."), address);
    case ConnectError::Other:
        break;
    }
    return Words(IGATE_TR("AprsIs", "Tried %1: %2"), address, attempt.detail);
}

void AddressFacts(const TestResult &result, std::vector<Message> &facts)
{
    if (result.addresses.empty())
        return;
    std::string list;
    for (const ServerAddress &address : result.addresses)
        list += (list.empty() ? "" : ", ") + AddressWithFamily(address);
    facts.push_back(MakeCountedMessage(
        kContext, IGATE_TR_N("AprsIs", "%1 has %n addresses: %2."), "%1 has %n address: %2.",
        static_cast<long long>(result.addresses.size()), PrintableText(result.host, 60), list));
    for (const ConnectAttempt &attempt : result.attempts)
        facts.push_back(AttemptWords(result, attempt));
    const std::size_t untried = result.addresses.size() - result.attempts.size();
    if (result.ending != Ending::Running && !result.answered && untried > 0)
        facts.push_back(MakeCountedMessage(
            kContext, IGATE_TR_N("AprsIs", "%n addresses were not tried: the time was up."),
            "%n address was not tried: the time was up.", static_cast<long long>(untried)));
}

void LoginFacts(const TestResult &result, std::vector<Message> &facts)
{
    if (!result.answered)
        return;
    if (result.banner)
        facts.push_back(Words(IGATE_TR("AprsIs", "Server software: %1 %2."),
                              PrintableText(result.banner->software, 60),
                              PrintableText(result.banner->version, 60)));
    else if (result.loginSent)
        facts.push_back(
            Words(IGATE_TR("AprsIs", "The server sent no banner naming its software.")));
    if (!result.loginSent)
        return;
    facts.push_back(Words(IGATE_TR("AprsIs", "Logged in as %1, not as the iGate's %2, so that "
                                             "the running iGate stays connected; the passcode "
                                             "belongs to the callsign %3 and is checked the "
                                             "same way."),
                          result.testLogin, PrintableText(result.igateLogin, 20), result.callsign));
    switch (result.answer) {
    case LoginAnswer::Verified:
        facts.push_back(Words(IGATE_TR("AprsIs", "verified (server %1): the passcode belongs to "
                                                 "%2, and the server takes what the iGate "
                                                 "sends."),
                              result.serverName, result.callsign));
        break;
    case LoginAnswer::Unverified:
        facts.push_back(Words(
            IGATE_TR("AprsIs",
                     "unverified (server %1): the passcode does not belong to %2, so the server "
                     "takes nothing the iGate gates. \"igate-config passcode %2\" gives the "
                     "right one."),
            result.serverName, result.callsign));
        break;
    case LoginAnswer::None:
        break;
    }
}

void PacketFacts(const TestResult &result, std::vector<Message> &facts)
{
    // The count is a fact once it is over.
    if (result.answer == LoginAnswer::None || result.ending == Ending::Running)
        return;
    for (const std::string &note : result.notes)
        facts.push_back(Words(IGATE_TR("AprsIs", "The server said: %1"), note));
    const long long seconds = result.countedMs / 1000;
    facts.push_back(Words(IGATE_TR("AprsIs", "Packets counted: %1 in %2 s."),
                          Number(result.packets), Number(seconds)));
    if (const std::optional<double> rate = PacketsPerMinute(result)) {
        const auto perMinute = static_cast<long long>(std::llround(*rate));
        if (!result.maxPackets)
            facts.push_back(MakeCountedMessage(
                kContext, IGATE_TR_N("AprsIs", "The filter brings about %n packets a minute."),
                "The filter brings about %n packet a minute.", perMinute));
        else if (*result.maxPackets <= 0)
            facts.push_back(MakeCountedMessage(
                kContext,
                IGATE_TR_N("AprsIs", "The filter brings about %n packets a minute; with Max "
                                     "Packets %1 the iGate sends none of them to RF."),
                "The filter brings about %n packet a minute; with Max Packets %1 the iGate "
                "sends none of them to RF.",
                perMinute, Number(*result.maxPackets)));
        else
            facts.push_back(MakeCountedMessage(
                kContext,
                IGATE_TR_N("AprsIs", "The filter brings about %n packets a minute; the iGate "
                                     "sends at most %1 a minute to RF."),
                "The filter brings about %n packet a minute; the iGate sends at most %1 a "
                "minute to RF.",
                perMinute, Number(*result.maxPackets)));
    }
    if (result.packets == 0 && result.loginLineShown.find(" filter ") == std::string::npos)
        facts.push_back(Words(IGATE_TR("AprsIs", "The filter is empty: the server sends the "
                                                 "iGate nothing but messages addressed to it.")));
}

void LineFacts(const TestResult &result, std::vector<Message> &facts)
{
    if (result.linesCut > 0)
        facts.push_back(MakeCountedMessage(
            kContext,
            IGATE_TR_N("AprsIs", "%n lines from the server were longer than 512 bytes and were "
                                 "cut."),
            "%n line from the server was longer than 512 bytes and was cut.", result.linesCut));
    if (result.otherLines > 0)
        facts.push_back(MakeCountedMessage(
            kContext,
            IGATE_TR_N("AprsIs", "%n lines from the server were neither comments nor packets."),
            "%n line from the server was neither a comment nor a packet.", result.otherLines));
    if (result.notUtf8Lines > 0)
        facts.push_back(MakeCountedMessage(
            kContext,
            IGATE_TR_N("AprsIs", "%n lines from the server held bytes that are not UTF-8 text."),
            "%n line from the server held bytes that are not UTF-8 text.", result.notUtf8Lines));
}

} // namespace

std::vector<Message> ResultFacts(const TestResult &result)
{
    std::vector<Message> facts;
    facts.push_back(Words(IGATE_TR("AprsIs", "APRS-IS server %1, port %2."),
                          PrintableText(result.host, 60), Number(result.port)));
    AddressFacts(result, facts);
    LoginFacts(result, facts);
    PacketFacts(result, facts);
    LineFacts(result, facts);
    return facts;
}

std::optional<Message> ResultProblem(const TestResult &result)
{
    const std::string host = PrintableText(result.host, 60);
    const std::string port = Number(result.port);
    const std::string limit = Number(result.timeouts.connectMs / 1000);
    switch (result.ending) {
    case Ending::Running:
    case Ending::Counted:
        return std::nullopt;
    case Ending::Cancelled:
        return Words(IGATE_TR("AprsIs", "Stopped before the end: these are the facts learned so "
                                        "far."));
    case Ending::HostNotFound:
        if (result.detail.empty())
            return Words(IGATE_TR("AprsIs", "The server name %1 does not resolve to an address."),
                         host);
        return Words(IGATE_TR("AprsIs", "The server name %1 does not resolve to an address: %2"),
                     host, result.detail);
    case Ending::LookupTimedOut:
        return Words(IGATE_TR("AprsIs", "The name service did not answer for %1 within %2 s."),
                     host, limit);
    case Ending::NotConnected:
        return Words(IGATE_TR("AprsIs", "No connection to %1 port %2: every address refused or "
                                        "failed. Is the port right?"),
                     host, port);
    case Ending::ConnectTimedOut:
        return Words(IGATE_TR("AprsIs", "No connection to %1 port %2 within %3 s."), host, port,
                     limit);
    case Ending::NoLoginResponse:
        if (!result.lastComment.empty())
            return Words(IGATE_TR("AprsIs", "The server did not answer the login within %1 s. "
                                            "It said: %2"),
                         Number(result.timeouts.logrespMs / 1000), result.lastComment);
        return Words(IGATE_TR("AprsIs", "The server did not answer the login within %1 s."),
                     Number(result.timeouts.logrespMs / 1000));
    case Ending::ServerClosed:
        if (result.stage == Stage::Counting)
            return Words(IGATE_TR("AprsIs", "The server closed the connection while packets were "
                                            "counted."));
        if (!result.loginSent)
            return Words(IGATE_TR("AprsIs", "The server closed the connection before the login."));
        if (!result.lastComment.empty())
            return Words(IGATE_TR("AprsIs", "The server closed the connection after the login, "
                                            "without answering it. It said: %1"),
                         result.lastComment);
        return Words(IGATE_TR("AprsIs", "The server closed the connection after the login, "
                                        "without answering it."));
    case Ending::Failed:
        return Words(IGATE_TR("AprsIs", "The test failed: %1"), result.detail);
    case Ending::NoNetwork:
        return Words(IGATE_TR("AprsIs", "The test cannot run: the program's network part did "
                                        "not load (%1). Reinstalling igate-config may mend "
                                        "this."),
                     result.detail);
    }
    return std::nullopt;
}

Message ProgressMessage(const TestResult &result, long long countingMs)
{
    switch (result.stage) {
    case Stage::Idle:
    case Stage::Resolving:
        return Words(IGATE_TR("AprsIs", "Looking up %1…"), PrintableText(result.host, 60));
    case Stage::Connecting: {
        const std::size_t current = std::min(result.attempts.size(), result.addresses.size() - 1);
        return Words(IGATE_TR("AprsIs", "Connecting to %1 port %2 (address %3 of %4)…"),
                     result.addresses[current].text, Number(result.port), Number(current + 1),
                     Number(static_cast<long long>(result.addresses.size())));
    }
    case Stage::Banner:
        return Words(IGATE_TR("AprsIs", "Connected; waiting for the server's banner…"));
    case Stage::Login:
        return Words(IGATE_TR("AprsIs", "Logging in as %1…"), result.testLogin);
    case Stage::Counting:
        return Words(IGATE_TR("AprsIs", "Counting packets: %1 s of %2, %3 so far…"),
                     Number(countingMs / 1000), Number(result.seconds), Number(result.packets));
    }
    return {};
}

std::string LoginTestCommand(const std::string &settingsFile)
{
    return "igate-config aprs-test " + settingsFile;
}

Message BrowserCannotConnect(const std::string &settingsFile)
{
    return Words(IGATE_TR("AprsIs",
                          "A browser cannot test the APRS-IS login: a web page may not open a "
                          "connection to an APRS-IS server. Save the settings to a file and run "
                          "this on a computer on the iGate's network: %1"),
                 LoginTestCommand(settingsFile));
}

} // namespace igate::aprsis
