#pragma once

// One login test against an APRS-IS server, as a state machine driven by
// events: the name resolved, a connection made or refused, bytes arrived,
// the server closed, the timer fired, the user cancelled. It tells its
// transport what to do and its listener how far it got, and ends with a
// typed result. No clock or socket of its own: the Qt driver wires in the
// real ones, the tests fakes. Standard library only.
//
// The steps: resolve the server's name; try its addresses one after the
// other (IPv6 and IPv4 taking turns) until one answers, all within
// kConnectLimitMs of the start; wait for the server's banner (at most
// kBannerWaitMs; the login goes out without it then); send the one login
// line and nothing after it; wait at most kLogrespLimitMs for the login
// response; count the packets the filter brings for the plan's seconds;
// close. (The limits are the plan's TestTimeouts, these by default.)

#include "aprsis/AprsIsLines.h"
#include "aprsis/LoginTest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate::aprsis {

inline constexpr int kConnectLimitMs = TestTimeouts{}.connectMs;
inline constexpr int kBannerWaitMs = TestTimeouts{}.bannerMs;
inline constexpr int kLogrespLimitMs = TestTimeouts{}.logrespMs;
inline constexpr std::size_t kMaxNotes = 3; // server comments kept

enum class AddressFamily { IPv4, IPv6 };

struct ServerAddress
{
    std::string text; // "192.0.2.1", "2001:db8::1"
    AddressFamily family = AddressFamily::IPv4;
};

// The order the addresses are tried in: the resolver's first address first,
// then the two families taking turns, each in the resolver's order, so that
// a family that does not work here costs at most every other try.
std::vector<ServerAddress> OrderForTrying(const std::vector<ServerAddress> &addresses);

enum class ConnectError { Refused, TimedOut, Unreachable, Other };

struct ConnectAttempt
{
    std::size_t address = 0;           // index into TestResult::addresses
    std::optional<ConnectError> error; // none: this one answered
    std::string detail;                // the system's words for an Other error
    long long ms = 0;                  // from the attempt to its answer or failure
};

enum class LoginAnswer { None, Verified, Unverified };

// Where the test stood.
enum class Stage { Idle, Resolving, Connecting, Banner, Login, Counting };

enum class Ending {
    Running,         // not ended yet
    Counted,         // counted for the whole time and closed
    Cancelled,       // the user stopped it
    HostNotFound,    // the name does not resolve
    LookupTimedOut,  // no answer from the name service in kConnectLimitMs
    NotConnected,    // every address refused or failed
    ConnectTimedOut, // kConnectLimitMs passed before an address answered
    NoLoginResponse, // no login response in kLogrespLimitMs
    ServerClosed,    // the server closed the connection
    Failed,          // the test itself failed (detail says how)
    NoNetwork,       // the program's network part did not load (detail says why)
};

struct TestResult
{
    std::string host;
    std::uint16_t port = 0;
    std::string testLogin;
    std::string igateLogin;
    std::string callsign;
    int seconds = 0;
    std::optional<long long> maxPackets;
    std::string loginLineShown; // the login line, passcode masked
    TestTimeouts timeouts;

    std::vector<ServerAddress> addresses; // in the order tried
    std::vector<ConnectAttempt> attempts;
    std::optional<std::size_t> answered; // the address that answered
    std::optional<long long> connectMs;  // from the start to the connection
    std::optional<Banner> banner;
    bool loginSent = false;
    LoginAnswer answer = LoginAnswer::None;
    std::string serverName;         // from the login response, printable
    std::string lastComment;        // the last comment before the answer, printable
    std::vector<std::string> notes; // comments after the answer, printable
    long long packets = 0;          // packets counted after the answer
    long long countedMs = 0;        // how long they were counted
    long long linesCut = 0;         // lines longer than kMaxLineBytes
    long long otherLines = 0;       // lines neither comment nor packet
    long long notUtf8Lines = 0;     // lines holding bytes that are not UTF-8
    Stage stage = Stage::Idle;      // where it stands, or stood when it ended
    Ending ending = Ending::Running;
    std::string detail; // the resolver's or the failure's own words
};

// Packets a minute over the time counted; none before a second was counted.
std::optional<double> PacketsPerMinute(const TestResult &result);

// The server answered "verified" and did not close on us: the login works.
bool LoginVerified(const TestResult &result);

// What the session needs of the network. Each call is answered later by one
// event on the session (never from inside the call); disconnect() ends
// whatever is under way, and no event of it comes after.
class LoginTestTransport
{
public:
    virtual ~LoginTestTransport() = default;
    virtual void lookUp(const std::string &host) = 0; // resolved(), lookupFailed()
    virtual void connectTo(const ServerAddress &address, std::uint16_t port)
        = 0; // connected(), connectFailed()
    virtual void send(std::string_view bytes) = 0;
    virtual void disconnect() = 0;
};

// One-shot timer: timerFired() once ms have passed since the last start();
// start() replaces a pending one, stop() drops it.
class LoginTestTimer
{
public:
    virtual ~LoginTestTimer() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
};

class LoginTestClock
{
public:
    virtual ~LoginTestClock() = default;
    virtual long long nowMs() const = 0; // milliseconds, never going back
};

class LoginTestListener
{
public:
    virtual ~LoginTestListener() = default;
    // The stage changed or a packet was counted.
    virtual void progressed(const TestResult &) {}
    // One line for a trace: what was sent (passcode masked) and received.
    virtual void traced(const std::string &) {}
    // Once, at the end, after the connection was let go.
    virtual void finished(const TestResult &result) = 0;
};

// How a transport answers: the session takes these events, and a transport
// built apart from the session (the network part the program loads only for
// a test) is handed the session as this.
class LoginTestTransportEvents
{
public:
    virtual void resolved(const std::vector<ServerAddress> &addresses) = 0;
    virtual void lookupFailed(const std::string &detail) = 0;
    virtual void connected() = 0;
    virtual void connectFailed(ConnectError error, const std::string &detail) = 0;
    virtual void received(std::string_view bytes) = 0;
    virtual void closed() = 0;
    // The transport cannot work at all (its code did not load): the test ends
    // with Ending::NoNetwork.
    virtual void transportUnavailable(const std::string &detail) = 0;

protected:
    ~LoginTestTransportEvents() = default;
};

class LoginTestSession final : public LoginTestTransportEvents
{
public:
    LoginTestSession(const TestPlan &plan, LoginTestTransport &transport, LoginTestTimer &timer,
                     const LoginTestClock &clock, LoginTestListener &listener);

    // The events. Each is an entry point that lets no exception escape: a
    // failure ends the test with Ending::Failed. Events that do not fit the
    // stage (after the end, say) are ignored.
    void start();
    void resolved(const std::vector<ServerAddress> &addresses) override;
    void lookupFailed(const std::string &detail) override;
    void connected() override;
    void connectFailed(ConnectError error, const std::string &detail) override;
    void received(std::string_view bytes) override;
    void closed() override;
    void transportUnavailable(const std::string &detail) override;
    void timerFired();
    void cancel();

    bool isRunning() const { return result_.ending == Ending::Running; }
    const TestResult &result() const { return result_; }
    // Milliseconds of counting so far (0 before the login response).
    long long countingElapsedMs() const;

private:
    template<typename Step>
    void guarded(Step step);
    void moveTo(Stage stage);
    void tryAddress(std::size_t index);
    void attemptFailed(std::optional<ConnectError> error, const std::string &detail);
    void handleLine(const ServerLine &line);
    void handleComment(const std::string &line);
    void sendLogin();
    void finish(Ending ending, const std::string &detail = {});
    long long now() const { return clock_.nowMs(); }

    TestPlan plan_;
    LoginTestTransport &transport_;
    LoginTestTimer &timer_;
    const LoginTestClock &clock_;
    LoginTestListener &listener_;
    TestResult result_;
    LineReader reader_;
    long long startMs_ = 0;
    long long attemptStartMs_ = 0;
    long long countStartMs_ = 0;
    std::size_t attempt_ = 0;
};

} // namespace igate::aprsis
