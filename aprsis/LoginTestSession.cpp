#include "aprsis/LoginTestSession.h"

#include "util/Ascii.h"
#include "util/Utf8.h"

#include <algorithm>
#include <exception>

namespace igate::aprsis {

std::vector<ServerAddress> OrderForTrying(const std::vector<ServerAddress> &addresses)
{
    if (addresses.empty())
        return {};
    const AddressFamily first = addresses.front().family;
    std::vector<ServerAddress> same;
    std::vector<ServerAddress> other;
    for (const ServerAddress &address : addresses)
        (address.family == first ? same : other).push_back(address);
    std::vector<ServerAddress> ordered;
    for (std::size_t i = 0; i < std::max(same.size(), other.size()); ++i) {
        if (i < same.size())
            ordered.push_back(same[i]);
        if (i < other.size())
            ordered.push_back(other[i]);
    }
    return ordered;
}

std::optional<double> PacketsPerMinute(const TestResult &result)
{
    if (result.countedMs < 1000)
        return std::nullopt;
    return static_cast<double>(result.packets) * 60000.0 / static_cast<double>(result.countedMs);
}

bool LoginVerified(const TestResult &result)
{
    return result.answer == LoginAnswer::Verified
           && (result.ending == Ending::Counted || result.ending == Ending::Cancelled);
}

LoginTestSession::LoginTestSession(const TestPlan &plan, LoginTestTransport &transport,
                                   LoginTestTimer &timer, const LoginTestClock &clock,
                                   LoginTestListener &listener)
    : plan_(plan)
    , transport_(transport)
    , timer_(timer)
    , clock_(clock)
    , listener_(listener)
{
    result_.host = plan.host;
    result_.port = plan.port;
    result_.testLogin = plan.testLogin;
    result_.igateLogin = plan.igateLogin;
    result_.callsign = plan.callsign;
    result_.seconds = plan.seconds;
    result_.maxPackets = plan.maxPackets;
    result_.loginLineShown = plan.loginLine.shown;
    result_.timeouts = plan.timeouts;
}

long long LoginTestSession::countingElapsedMs() const
{
    if (result_.stage == Stage::Counting)
        return now() - countStartMs_;
    return result_.countedMs;
}

template<typename Step>
void LoginTestSession::guarded(Step step)
{
    try {
        step();
    } catch (const std::exception &error) {
        if (isRunning())
            finish(Ending::Failed, error.what());
    } catch (...) {
        if (isRunning())
            finish(Ending::Failed, "unknown failure");
    }
}

void LoginTestSession::moveTo(Stage stage)
{
    result_.stage = stage;
    listener_.progressed(result_);
}

void LoginTestSession::start()
{
    guarded([this] {
        if (result_.stage != Stage::Idle)
            return;
        startMs_ = now();
        listener_.traced("looking up " + PrintableText(plan_.host));
        moveTo(Stage::Resolving);
        timer_.start(plan_.timeouts.connectMs);
        transport_.lookUp(plan_.host);
    });
}

void LoginTestSession::resolved(const std::vector<ServerAddress> &addresses)
{
    guarded([&] {
        if (!isRunning() || result_.stage != Stage::Resolving)
            return;
        result_.addresses = OrderForTrying(addresses);
        if (result_.addresses.empty()) {
            finish(Ending::HostNotFound);
            return;
        }
        std::string list;
        for (const ServerAddress &address : result_.addresses)
            list += (list.empty() ? "" : ", ") + address.text;
        listener_.traced("resolved to " + list);
        moveTo(Stage::Connecting);
        tryAddress(0);
    });
}

void LoginTestSession::lookupFailed(const std::string &detail)
{
    guarded([&] {
        if (isRunning() && result_.stage == Stage::Resolving)
            finish(Ending::HostNotFound, detail);
    });
}

void LoginTestSession::transportUnavailable(const std::string &detail)
{
    guarded([&] {
        if (isRunning() && result_.stage != Stage::Idle)
            finish(Ending::NoNetwork, detail);
    });
}

// Each address gets an equal share of the time left, so that every one of
// them is tried within the limit; one that fails quickly leaves its time to
// the next.
void LoginTestSession::tryAddress(std::size_t index)
{
    attempt_ = index;
    attemptStartMs_ = now();
    const long long left = startMs_ + plan_.timeouts.connectMs - attemptStartMs_;
    const auto addressesLeft = static_cast<long long>(result_.addresses.size() - index);
    const long long share = std::max<long long>(1, left / addressesLeft);
    const ServerAddress &address = result_.addresses[index];
    listener_.traced("connecting to " + address.text + " port " + std::to_string(plan_.port));
    listener_.progressed(result_);
    timer_.start(static_cast<int>(share));
    transport_.connectTo(address, plan_.port);
}

void LoginTestSession::attemptFailed(std::optional<ConnectError> error, const std::string &detail)
{
    ConnectAttempt attempt{attempt_, error, detail, now() - attemptStartMs_};
    result_.attempts.push_back(attempt);
    listener_.traced("no connection to " + result_.addresses[attempt_].text);
    transport_.disconnect();
    const bool timeLeft = now() < startMs_ + plan_.timeouts.connectMs;
    if (attempt_ + 1 < result_.addresses.size() && timeLeft) {
        tryAddress(attempt_ + 1);
        return;
    }
    const bool anyTimedOut
        = std::any_of(result_.attempts.begin(), result_.attempts.end(),
                      [](const ConnectAttempt &a) { return a.error == ConnectError::TimedOut; });
    finish(anyTimedOut || !timeLeft ? Ending::ConnectTimedOut : Ending::NotConnected);
}

void LoginTestSession::connected()
{
    guarded([&] {
        if (!isRunning() || result_.stage != Stage::Connecting)
            return;
        result_.attempts.push_back({attempt_, std::nullopt, {}, now() - attemptStartMs_});
        result_.answered = attempt_;
        result_.connectMs = now() - startMs_;
        listener_.traced("connected to " + result_.addresses[attempt_].text + " in "
                         + std::to_string(*result_.connectMs) + " ms");
        moveTo(Stage::Banner);
        timer_.start(plan_.timeouts.bannerMs);
    });
}

void LoginTestSession::connectFailed(ConnectError error, const std::string &detail)
{
    guarded([&] {
        if (isRunning() && result_.stage == Stage::Connecting)
            attemptFailed(error, detail);
    });
}

void LoginTestSession::sendLogin()
{
    listener_.traced("sent: " + plan_.loginLine.shown);
    transport_.send(plan_.loginLine.bytes);
    result_.loginSent = true;
    moveTo(Stage::Login);
    timer_.start(plan_.timeouts.logrespMs);
}

void LoginTestSession::handleComment(const std::string &line)
{
    if (result_.stage == Stage::Banner) {
        result_.banner = ParseBanner(line);
        sendLogin();
        return;
    }
    if (result_.stage == Stage::Login) {
        const std::optional<LoginResponse> response = ParseLoginResponse(line);
        if (!response || AsciiUpperCase(response->login) != plan_.testLogin) {
            result_.lastComment = PrintableText(line);
            return;
        }
        result_.answer = response->verified ? LoginAnswer::Verified : LoginAnswer::Unverified;
        result_.serverName = PrintableText(response->server, 40);
        countStartMs_ = now();
        moveTo(Stage::Counting);
        timer_.start(plan_.seconds * 1000);
        return;
    }
    // Counting: keep-alives repeat the banner's first word; anything else
    // the server says (about the filter, say) is kept.
    const std::optional<Banner> banner = ParseBanner(line);
    const bool keepAlive = banner && result_.banner && banner->software == result_.banner->software;
    if (!keepAlive && !ParseLoginResponse(line) && result_.notes.size() < kMaxNotes)
        result_.notes.push_back(PrintableText(line));
}

void LoginTestSession::handleLine(const ServerLine &line)
{
    listener_.traced("received: " + PrintableText(line.text, kMaxLineText * 4));
    if (line.cut)
        ++result_.linesCut;
    if (!IsValidUtf8(line.text))
        ++result_.notUtf8Lines;
    switch (KindOfLine(line.text)) {
    case LineKind::Comment:
        handleComment(line.text);
        return;
    case LineKind::Packet:
        if (result_.stage == Stage::Counting) {
            ++result_.packets;
            listener_.progressed(result_);
        } else if (result_.stage == Stage::Banner) {
            sendLogin(); // a server without a banner
        }
        return;
    case LineKind::Other:
        ++result_.otherLines;
        if (result_.stage == Stage::Banner)
            sendLogin();
        return;
    }
}

void LoginTestSession::received(std::string_view bytes)
{
    guarded([&] {
        if (!isRunning() || result_.stage < Stage::Banner)
            return;
        for (const ServerLine &line : reader_.feed(bytes)) {
            if (!isRunning())
                return;
            handleLine(line);
        }
    });
}

void LoginTestSession::closed()
{
    guarded([&] {
        if (!isRunning())
            return;
        if (result_.stage == Stage::Connecting) {
            attemptFailed(ConnectError::Refused, {});
            return;
        }
        if (result_.stage < Stage::Banner)
            return;
        if (const std::optional<ServerLine> last = reader_.finish())
            handleLine(*last);
        if (isRunning()) {
            listener_.traced("closed by the server");
            finish(Ending::ServerClosed);
        }
    });
}

void LoginTestSession::timerFired()
{
    guarded([&] {
        if (!isRunning())
            return;
        switch (result_.stage) {
        case Stage::Resolving:
            finish(Ending::LookupTimedOut);
            return;
        case Stage::Connecting:
            attemptFailed(ConnectError::TimedOut, {});
            return;
        case Stage::Banner:
            sendLogin();
            return;
        case Stage::Login:
            finish(Ending::NoLoginResponse);
            return;
        case Stage::Counting:
            finish(Ending::Counted);
            return;
        case Stage::Idle:
            return;
        }
    });
}

void LoginTestSession::cancel()
{
    guarded([&] {
        if (isRunning() && result_.stage != Stage::Idle)
            finish(Ending::Cancelled);
    });
}

void LoginTestSession::finish(Ending ending, const std::string &detail)
{
    if (result_.stage == Stage::Counting)
        result_.countedMs = std::min<long long>(now() - countStartMs_, plan_.seconds * 1000LL);
    result_.ending = ending;
    result_.detail = PrintableText(detail, 200);
    timer_.stop();
    transport_.disconnect();
    listener_.traced("ended");
    listener_.finished(result_);
}

} // namespace igate::aprsis
