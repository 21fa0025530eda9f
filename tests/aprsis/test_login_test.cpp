// The login test's plan (which login, which line) and its state machine,
// driven through a fake network, timer and clock: every timeout is checked
// to the millisecond without waiting for it.

#include "aprsis/LoginTestReport.h"
#include "aprsis/LoginTestSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace igate;
using namespace igate::aprsis;

namespace {

// A passcode no timing or count of these tests can spell by chance.
constexpr char kPasscode[] = "98765";

ConfigTexts Settings(const std::string &login = "N0CALL-10", const std::string &filter = "m/50")
{
    return {"HamShack", "wifi-secret", "aprs.example.org", login, kPasscode, filter, "14580", "20"};
}

TestPlan Plan(int seconds = 30, const ConfigTexts &texts = Settings())
{
    const PreparedTest prepared = PrepareLoginTest(texts, seconds, "igate-config", "1.0.0");
    EXPECT_TRUE(prepared.plan) << FormatMessage(prepared.refusal);
    return *prepared.plan;
}

const ServerAddress kV4{"192.0.2.1", AddressFamily::IPv4};
const ServerAddress kV4b{"192.0.2.2", AddressFamily::IPv4};
const ServerAddress kV6{"2001:db8::1", AddressFamily::IPv6};

// The fakes of one test, sharing one clock. Every call the session makes is
// recorded with the time it was made at.
class Harness final
    : public LoginTestTransport
    , public LoginTestTimer
    , public LoginTestClock
    , public LoginTestListener
{
public:
    explicit Harness(const TestPlan &plan)
        : session(plan, *this, *this, *this, *this)
    {
    }

    // Moves the clock on, firing the timer whenever it falls due.
    void advance(long long ms)
    {
        const long long target = now + ms;
        while (due && *due <= target) {
            now = *due;
            due.reset();
            session.timerFired();
        }
        now = target;
    }
    // Resolves to addresses and connects to the first one after connectMs.
    void connect(std::vector<ServerAddress> addresses = {kV4}, long long connectMs = 40)
    {
        session.start();
        session.resolved(addresses);
        advance(connectMs);
        session.connected();
    }
    // Connected, banner in, login out, answered.
    void logIn(bool verified = true)
    {
        connect();
        session.received("# aprsc 2.1.19-g730c5c0\r\n");
        session.received(std::string("# logresp N0CALL-15 ") + (verified ? "" : "un")
                         + "verified, server T2TEST\r\n");
    }

    // LoginTestTransport
    void lookUp(const std::string &host) override { record("lookUp " + host); }
    void connectTo(const ServerAddress &address, std::uint16_t port) override
    {
        record("connect " + address.text + " " + std::to_string(port));
    }
    void send(std::string_view bytes) override
    {
        if (throwOnSend)
            throw std::runtime_error("socket gone");
        sent += bytes;
        record("send");
    }
    void disconnect() override { record("disconnect"); }
    // LoginTestTimer
    void start(int ms) override { due = now + ms; }
    void stop() override { due.reset(); }
    // LoginTestClock
    long long nowMs() const override { return now; }
    // LoginTestListener
    void traced(const std::string &line) override { traces.push_back(line); }
    void finished(const TestResult &result) override
    {
        ++finishedCount;
        finishedAt = now;
        last = result;
    }

    void record(const std::string &event) { events.push_back(std::to_string(now) + " " + event); }
    bool has(const std::string &event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    long long now = 1000; // the clock need not start at zero
    std::optional<long long> due;
    std::vector<std::string> events;
    std::vector<std::string> traces;
    std::string sent;
    bool throwOnSend = false;
    int finishedCount = 0;
    long long finishedAt = -1;
    std::optional<TestResult> last;
    LoginTestSession session;
};

// Everything the test shows a person: facts, problem, progress, trace.
std::vector<std::string> EverythingShown(const Harness &h)
{
    std::vector<std::string> texts = h.traces;
    const TestResult &result = h.last ? *h.last : h.session.result();
    for (const Message &fact : ResultFacts(result))
        texts.push_back(FormatMessage(fact));
    if (const auto problem = ResultProblem(result))
        texts.push_back(FormatMessage(*problem));
    texts.push_back(FormatMessage(ProgressMessage(result, 0)));
    texts.push_back(result.loginLineShown);
    return texts;
}

bool Contains(const std::vector<std::string> &texts, const std::string &part)
{
    for (const std::string &text : texts) {
        if (text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(LoginTestPlanTest, TheTestLoginKeepsTheCallsignAndAvoidsTheIgatesSsid)
{
    const std::pair<const char *, const char *> cases[]{
        {"N0CALL-10", "N0CALL-15"}, {"N0CALL", "N0CALL-15"},     {"n0call-15", "N0CALL-14"},
        {"N0CALL-14", "N0CALL-15"}, {"N0CALL-ABC", "N0CALL-15"}, {"PY0XYZ-0", "PY0XYZ-15"},
    };
    for (const auto &[igate, test] : cases)
        EXPECT_EQ(TestLoginFor(igate), test) << igate;
}

TEST(LoginTestPlanTest, BuildsTheLoginLineFromTheStoredSettings)
{
    // The device stores the login in capitals and trims blanks at the ends.
    const TestPlan plan = Plan(30, Settings(" n0call-10 "));
    EXPECT_EQ(plan.loginLine.bytes,
              "user N0CALL-15 pass 98765 vers igate-config 1.0.0 filter m/50\r\n");
    EXPECT_EQ(plan.loginLine.shown,
              "user N0CALL-15 pass ***** vers igate-config 1.0.0 filter m/50");
    EXPECT_EQ(plan.host, "aprs.example.org");
    EXPECT_EQ(plan.port, 14580);
    EXPECT_EQ(plan.igateLogin, "N0CALL-10");
    EXPECT_EQ(plan.callsign, "N0CALL");
    EXPECT_EQ(plan.maxPackets, 20);

    // No filter: no filter words. A passcode that is no number is sent as the
    // iGate would send it; the server judges it.
    ConfigTexts texts = Settings("N0CALL-10", "");
    texts[AprsPasscode] = "abc";
    const TestPlan bare = Plan(5, texts);
    EXPECT_EQ(bare.loginLine.bytes, "user N0CALL-15 pass abc vers igate-config 1.0.0\r\n");
    EXPECT_EQ(bare.loginLine.shown.find("abc"), std::string::npos);
}

TEST(LoginTestPlanTest, RefusesSettingsThatCannotBeTried)
{
    struct Case
    {
        const char *name;
        ConfigField field;
        std::string value;
        int seconds;
        const char *named; // the message must name this
    };
    const Case cases[]{
        {"no server", AprsServer, "", 30, "APRS-IS Server"},
        {"blank in server", AprsServer, "aprs example.org", 30, "APRS-IS Server"},
        {"tab in server", AprsServer, "aprs\t.org", 30, "APRS-IS Server"},
        {"port 0", AprsServerPort, "0", 30, "APRS-IS Server Port"},
        {"port too big", AprsServerPort, "65536", 30, "APRS-IS Server Port"},
        {"port not a number", AprsServerPort, "14x80", 30, "APRS-IS Server Port"},
        {"no port", AprsServerPort, "", 30, "APRS-IS Server Port"},
        {"login not a callsign", AprsLogin, "IGATE", 30, "APRS-IS Login"},
        {"no login", AprsLogin, "", 30, "APRS-IS Login"},
        {"no passcode", AprsPasscode, "", 30, "APRS-IS Password"},
        {"blank in passcode", AprsPasscode, "987 65", 30, "APRS-IS Password"},
        {"control in passcode", AprsPasscode,
         "98\x01"
         "65",
         30, "APRS-IS Password"},
        {"line end in filter", AprsFilter, "m/50\r\nuser X", 30, "APRS-IS Filter Command"},
        {"zero seconds", AprsFilter, "m/50", 0, "1 to 3600 seconds"},
        {"too many seconds", AprsFilter, "m/50", 3601, "1 to 3600 seconds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTexts texts = Settings();
        texts[c.field] = c.value;
        const PreparedTest prepared = PrepareLoginTest(texts, c.seconds, "igate-config", "1");
        EXPECT_FALSE(prepared.plan);
        const std::string text = FormatMessage(prepared.refusal);
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_EQ(text.find("98765"), std::string::npos) << text;
        if (c.field == AprsPasscode && !c.value.empty()) {
            EXPECT_EQ(text.find(c.value), std::string::npos) << text;
        }
    }
}

TEST(LoginTestSessionTest, AVerifiedLoginCountsThePacketsAndSendsNothingElse)
{
    Harness h(Plan(30));
    h.session.start();
    EXPECT_EQ(h.events, (std::vector<std::string>{"1000 lookUp aprs.example.org"}));
    h.session.resolved({kV4});
    h.advance(43);
    h.session.connected();
    EXPECT_EQ(h.sent, "") << "the login waits for the banner";
    // The banner and the answer may come in pieces.
    h.session.received("# aprsc 2.1.19-g730c5c0\r");
    h.session.received("\n");
    EXPECT_EQ(h.sent, "user N0CALL-15 pass 98765 vers igate-config 1.0.0 filter m/50\r\n");
    h.advance(20);
    h.session.received("# logresp N0CALL-15 verified, server T2TEST\r\nA>B:packet ");
    h.session.received("in the same read\r\n# filter m/50 is active\r\n");
    // 41 more packets spread over the 30 s, a keep-alive among them.
    for (int i = 0; i < 41; ++i) {
        h.advance(700);
        h.session.received("N0CALL-9>APRS,TCPIP*,qAC,T2TEST:>status " + std::to_string(i) + "\r\n");
    }
    h.session.received("# aprsc 2.1.19-g730c5c0 16 Dec 2026 06:01:00 GMT T2TEST 1.2.3.4:14580\r\n");
    EXPECT_TRUE(h.session.isRunning());
    EXPECT_EQ(h.session.result().stage, Stage::Counting);
    h.advance(30000 - 41 * 700 - 1);
    EXPECT_TRUE(h.session.isRunning()) << "one millisecond before the 30 s are up";
    h.advance(1);
    ASSERT_EQ(h.finishedCount, 1);

    const TestResult &r = *h.last;
    EXPECT_EQ(r.ending, Ending::Counted);
    EXPECT_TRUE(LoginVerified(r));
    EXPECT_EQ(r.answer, LoginAnswer::Verified);
    EXPECT_EQ(r.serverName, "T2TEST");
    ASSERT_TRUE(r.banner);
    EXPECT_EQ(r.banner->software, "aprsc");
    EXPECT_EQ(r.banner->version, "2.1.19-g730c5c0");
    EXPECT_EQ(r.connectMs, 43);
    EXPECT_EQ(r.answered, 0U);
    EXPECT_EQ(r.packets, 42);
    EXPECT_EQ(r.countedMs, 30000);
    EXPECT_DOUBLE_EQ(*PacketsPerMinute(r), 84.0);
    EXPECT_EQ(r.notes, (std::vector<std::string>{"# filter m/50 is active"}));
    EXPECT_EQ(r.otherLines, 0);
    // One line sent, the connection let go at the end, nothing after it.
    EXPECT_EQ(h.sent, "user N0CALL-15 pass 98765 vers igate-config 1.0.0 filter m/50\r\n");
    EXPECT_EQ(h.events.back(), "31063 disconnect");
    const std::size_t eventCount = h.events.size();
    h.session.received("A>B:late\r\n");
    h.session.closed();
    h.session.timerFired();
    h.session.cancel();
    EXPECT_EQ(h.finishedCount, 1);
    EXPECT_EQ(h.events.size(), eventCount);
    EXPECT_FALSE(h.due) << "no timer left running";

    const std::vector<std::string> shown = EverythingShown(h);
    EXPECT_FALSE(Contains(shown, kPasscode));
    EXPECT_TRUE(Contains(shown, "sent: user N0CALL-15 pass ***** vers"));
    EXPECT_TRUE(Contains(shown, "verified (server T2TEST): the passcode belongs to N0CALL"));
    EXPECT_TRUE(Contains(shown, "Answered: 192.0.2.1 (IPv4), connected in 43 ms."));
    EXPECT_TRUE(Contains(shown, "Server software: aprsc 2.1.19-g730c5c0."));
    EXPECT_TRUE(Contains(shown, "Logged in as N0CALL-15, not as the iGate's N0CALL-10"));
    EXPECT_TRUE(Contains(shown, "Packets counted: 42 in 30 s."));
    EXPECT_TRUE(Contains(shown, "The filter brings about 84 packets a minute; the iGate sends at "
                                "most 20 a minute to RF."));
    EXPECT_FALSE(ResultProblem(r));
}

TEST(LoginTestSessionTest, AnUnverifiedLoginPointsToThePasscodeCommand)
{
    Harness h(Plan(1));
    h.logIn(false);
    h.advance(1000);
    ASSERT_TRUE(h.last);
    EXPECT_EQ(h.last->answer, LoginAnswer::Unverified);
    EXPECT_EQ(h.last->ending, Ending::Counted);
    EXPECT_FALSE(LoginVerified(*h.last));
    const std::vector<std::string> shown = EverythingShown(h);
    EXPECT_TRUE(Contains(shown, "unverified (server T2TEST): the passcode does not belong to "
                                "N0CALL"));
    EXPECT_TRUE(Contains(shown, "\"igate-config passcode N0CALL\""));
    EXPECT_TRUE(Contains(shown, "Packets counted: 0 in 1 s."));
    EXPECT_TRUE(Contains(shown, "about 0 packets a minute"));
    EXPECT_FALSE(Contains(shown, kPasscode));
}

TEST(LoginTestSessionTest, EveryWaitEndsOnTime)
{
    struct Case
    {
        const char *name;
        std::function<void(Harness &)> steps; // up to the wait under test
        long long waitMs;                     // from the last step
        Ending ending;
    };
    const std::vector<Case> cases{
        {"the name service never answers", [](Harness &h) { h.session.start(); }, 10000,
         Ending::LookupTimedOut},
        {"one silent address gets the whole 10 s",
         [](Harness &h) {
             h.session.start();
             h.advance(400); // resolving took 0.4 s of the limit
             h.session.resolved({kV4});
         },
         9600, Ending::ConnectTimedOut},
        {"no login response",
         [](Harness &h) {
             h.connect();
             h.session.received("# aprsc 2.1.19\r\n");
         },
         10000, Ending::NoLoginResponse},
        {"counting for the plan's seconds", [](Harness &h) { h.logIn(); }, 30000, Ending::Counted},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(Plan(30));
        c.steps(h);
        h.advance(c.waitMs - 1);
        EXPECT_TRUE(h.session.isRunning());
        h.advance(1);
        ASSERT_EQ(h.finishedCount, 1);
        EXPECT_EQ(h.last->ending, c.ending);
        EXPECT_TRUE(ResultProblem(*h.last) || c.ending == Ending::Counted);
    }
}

TEST(LoginTestSessionTest, EachAddressGetsItsShareOfTheConnectLimit)
{
    // Two silent addresses: 5 s each, then the limit is up.
    Harness silent(Plan());
    silent.session.start();
    silent.session.resolved({kV4, kV6});
    silent.advance(4999);
    EXPECT_EQ(silent.events.back(), "1000 connect 192.0.2.1 14580");
    silent.advance(1);
    EXPECT_EQ(silent.events.back(), "6000 connect 2001:db8::1 14580");
    silent.advance(5000);
    ASSERT_TRUE(silent.last);
    EXPECT_EQ(silent.last->ending, Ending::ConnectTimedOut);
    ASSERT_EQ(silent.last->attempts.size(), 2U);
    EXPECT_EQ(silent.last->attempts[0].error, ConnectError::TimedOut);
    EXPECT_EQ(silent.last->attempts[0].ms, 5000);

    // A quick refusal leaves its time to the next address, which answers.
    Harness refused(Plan());
    refused.session.start();
    refused.session.resolved({kV6, kV4});
    refused.advance(30);
    refused.session.connectFailed(ConnectError::Refused, {});
    EXPECT_EQ(refused.due, 1000 + 10000);
    refused.advance(9000);
    refused.session.connected();
    EXPECT_EQ(refused.session.result().answered, 1U);
    EXPECT_EQ(refused.session.result().connectMs, 9030);
    const std::vector<std::string> shown = EverythingShown(refused);
    EXPECT_TRUE(Contains(shown, "aprs.example.org has 2 addresses: 2001:db8::1 (IPv6), "
                                "192.0.2.1 (IPv4)."));
    EXPECT_TRUE(Contains(shown, "Tried 2001:db8::1 (IPv6): connection refused."));
    EXPECT_TRUE(Contains(shown, "Answered: 192.0.2.1 (IPv4), connected in 9000 ms."));

    // Every address refused: no connection, and no waiting for the limit.
    Harness none(Plan());
    none.session.start();
    none.session.resolved({kV4, kV6});
    none.session.connectFailed(ConnectError::Refused, {});
    none.session.connectFailed(ConnectError::Unreachable, {});
    ASSERT_TRUE(none.last);
    EXPECT_EQ(none.last->ending, Ending::NotConnected);
    EXPECT_EQ(none.finishedAt, 1000);
}

TEST(LoginTestSessionTest, WithoutABannerTheLoginGoesOutAfterFiveSeconds)
{
    Harness h(Plan());
    h.connect();
    h.advance(4999);
    EXPECT_EQ(h.sent, "");
    h.advance(1);
    EXPECT_EQ(h.sent.rfind("user N0CALL-15 pass ", 0), 0U);
    h.session.received("# logresp N0CALL-15 verified, server T2X\r\n");
    EXPECT_EQ(h.session.result().stage, Stage::Counting);
    EXPECT_FALSE(h.session.result().banner);
    h.session.cancel();
    EXPECT_TRUE(Contains(EverythingShown(h), "The server sent no banner naming its software."));

    // A server whose first line is no comment gets the login at once.
    Harness packetFirst(Plan());
    packetFirst.connect();
    packetFirst.session.received("A>B:hello\r\n");
    EXPECT_FALSE(packetFirst.sent.empty());
    EXPECT_FALSE(packetFirst.session.result().banner);
}

TEST(LoginTestSessionTest, AServerThatClosesEndsTheTestWithWhereItStood)
{
    struct Case
    {
        const char *name;
        std::function<void(Harness &)> steps;
        bool loginSent;
        LoginAnswer answer;
        const char *problem;
    };
    const std::vector<Case> cases{
        {"before the banner", [](Harness &h) { h.connect(); }, false, LoginAnswer::None,
         "closed the connection before the login"},
        {"after the login, saying why",
         [](Harness &h) {
             h.connect();
             h.session.received("# aprsc 2.1.19\r\n# Login by user not allowed\r\n");
         },
         true, LoginAnswer::None,
         "closed the connection after the login, without answering it. It said: # Login by "
         "user not allowed"},
        {"while counting", [](Harness &h) { h.logIn(); }, true, LoginAnswer::Verified,
         "closed the connection while packets were counted"},
        {"with an answer that has no line end",
         [](Harness &h) {
             h.connect();
             h.session.received("# aprsc 2.1.19\r\n# logresp N0CALL-15 verified, server T2X");
         },
         true, LoginAnswer::Verified, "while packets were counted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(Plan());
        c.steps(h);
        h.session.closed();
        ASSERT_TRUE(h.last);
        EXPECT_EQ(h.last->ending, Ending::ServerClosed);
        EXPECT_EQ(h.last->loginSent, c.loginSent);
        EXPECT_EQ(h.last->answer, c.answer);
        EXPECT_FALSE(LoginVerified(*h.last)) << "a server that closes fails the test";
        const auto problem = ResultProblem(*h.last);
        ASSERT_TRUE(problem);
        EXPECT_NE(FormatMessage(*problem).find(c.problem), std::string::npos)
            << FormatMessage(*problem);
    }
}

TEST(LoginTestSessionTest, CancelKeepsWhatWasLearned)
{
    Harness h(Plan(30));
    h.logIn();
    for (int i = 0; i < 10; ++i) {
        h.advance(1000);
        h.session.received("A>B:x\r\n");
    }
    h.session.cancel();
    ASSERT_TRUE(h.last);
    EXPECT_EQ(h.last->ending, Ending::Cancelled);
    EXPECT_EQ(h.last->packets, 10);
    EXPECT_EQ(h.last->countedMs, 10000);
    EXPECT_DOUBLE_EQ(*PacketsPerMinute(*h.last), 60.0);
    EXPECT_TRUE(LoginVerified(*h.last)) << "the server did say verified";
    EXPECT_TRUE(h.has("11040 disconnect"));

    // Cancelled while resolving: nothing learned, nothing left running.
    Harness early(Plan());
    early.session.start();
    early.session.cancel();
    ASSERT_TRUE(early.last);
    EXPECT_EQ(early.last->ending, Ending::Cancelled);
    EXPECT_FALSE(early.due);
    EXPECT_FALSE(LoginVerified(*early.last));
}

TEST(LoginTestSessionTest, OnlyTheAnswerToItsOwnLoginCounts)
{
    Harness h(Plan());
    h.connect();
    h.session.received("# aprsc 2.1.19\r\n# logresp N0CALL-10 verified, server T2X\r\n");
    h.session.received("A>B:before the answer\r\n");
    EXPECT_EQ(h.session.result().answer, LoginAnswer::None);
    // The server may echo the login in another case.
    h.session.received("# logresp n0call-15 unverified, server T2X\r\n");
    EXPECT_EQ(h.session.result().answer, LoginAnswer::Unverified);
    EXPECT_EQ(h.session.result().packets, 0);
}

TEST(LoginTestSessionTest, GarbageIsCountedAndNeverStopsTheCount)
{
    Harness h(Plan(2));
    h.logIn();
    h.session.received(std::string(3000, 'x') + "\r\n");     // too long, no packet
    h.session.received("\xff\xfe>B:\x80\x81 not UTF-8\r\n"); // a packet all the same
    h.session.received("not a packet\r\n\r\n");
    h.session.received(std::string("A>B:with a zero \0 byte\r\n", 25));
    h.advance(2000);
    ASSERT_TRUE(h.last);
    EXPECT_EQ(h.last->ending, Ending::Counted);
    EXPECT_EQ(h.last->packets, 2);
    EXPECT_EQ(h.last->linesCut, 1);
    EXPECT_EQ(h.last->otherLines, 3);
    EXPECT_EQ(h.last->notUtf8Lines, 1);
    const std::vector<std::string> shown = EverythingShown(h);
    EXPECT_TRUE(Contains(shown, "1 line from the server was longer than 512 bytes and was cut."));
    EXPECT_TRUE(Contains(shown, "3 lines from the server were neither comments nor packets."));
    EXPECT_TRUE(Contains(shown, "received: \\xff\\xfe>B:\\x80\\x81 not UTF-8"));
    EXPECT_TRUE(Contains(shown, "received: A>B:with a zero \\x00 byte"));
}

TEST(LoginTestSessionTest, AFailureInsideAnEventEndsTheTestInsteadOfEscaping)
{
    Harness h(Plan());
    h.throwOnSend = true;
    h.connect();
    EXPECT_NO_THROW(h.session.received("# aprsc 2.1.19\r\n"));
    ASSERT_TRUE(h.last);
    EXPECT_EQ(h.last->ending, Ending::Failed);
    EXPECT_EQ(FormatMessage(*ResultProblem(*h.last)), "The test failed: socket gone");
}

TEST(LoginTestSessionTest, AddressesTakeTurnsByFamily)
{
    const ServerAddress v6b{"2001:db8::2", AddressFamily::IPv6};
    using List = std::vector<ServerAddress>;
    const std::pair<List, List> cases[]{
        {{}, {}},
        {{kV4}, {kV4}},
        {{kV6, v6b, kV4, kV4b}, {kV6, kV4, v6b, kV4b}},
        {{kV4, kV4b, kV6}, {kV4, kV6, kV4b}},
        {{kV4, kV6, v6b}, {kV4, kV6, v6b}},
    };
    for (const auto &[given, tried] : cases) {
        const List ordered = OrderForTrying(given);
        ASSERT_EQ(ordered.size(), tried.size());
        for (std::size_t i = 0; i < tried.size(); ++i)
            EXPECT_EQ(ordered[i].text, tried[i].text) << i;
    }
}

TEST(LoginTestReportTest, CountedTextsTakeTheSingularForOne)
{
    TestResult result;
    result.host = "aprs.example.org";
    result.port = 14580;
    result.addresses = {kV4};
    result.answered = 0;
    result.attempts = {{0, std::nullopt, {}, 5}};
    result.loginSent = true;
    result.answer = LoginAnswer::Verified;
    result.packets = 1;
    result.countedMs = 60000;
    result.maxPackets = 0;
    result.linesCut = 1;
    result.ending = Ending::Counted;
    std::vector<std::string> shown;
    for (const Message &fact : ResultFacts(result))
        shown.push_back(FormatMessage(fact));
    EXPECT_TRUE(Contains(shown, "aprs.example.org has 1 address: 192.0.2.1 (IPv4)."));
    EXPECT_TRUE(Contains(shown, "The filter brings about 1 packet a minute; with Max Packets 0 "
                                "the iGate sends none of them to RF."));
    EXPECT_TRUE(Contains(shown, "1 line from the server was longer"));

    const std::string browser = FormatMessage(BrowserCannotConnect("igate-settings.json"));
    EXPECT_NE(browser.find("igate-config aprs-test igate-settings.json"), std::string::npos);
}
