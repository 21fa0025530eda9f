// The login test over real sockets against our own APRS-IS server on the
// loopback addresses: the good and the bad servers. Limits are shortened so
// that each case takes about a second; their real values are checked with a
// fake clock in test_login_test.cpp.

#include "aprsis/LoginTestReport.h"
#include "aprsis/qt/QtLoginTest.h"
#include "tools/AprsIsSim.h"

#include "tests/support/WaitFor.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace igate;
using namespace igate::aprsis;
using igate::sim::AprsIsSim;
using igate::sim::AprsIsSimBehaviour;
using igate::test::WaitFor;

constexpr int kBoundMs = 15000; // a bound for one test, never waited for

ConfigTexts Settings(const std::string &host, quint16 port, const std::string &passcode = "13023")
{
    return {"HamShack", "wifi-secret",        host, "N0CALL-10", passcode,
            "m/50",     std::to_string(port), "20"};
}

TestPlan Plan(const ConfigTexts &texts)
{
    const PreparedTest prepared = PrepareLoginTest(texts, 1, "igate-config", "1.0.0");
    EXPECT_TRUE(prepared.plan) << FormatMessage(prepared.refusal);
    TestPlan plan = *prepared.plan;
    plan.timeouts = {3000, 300, 600};
    return plan;
}

// Runs one test to its end and returns what it learned.
TestResult RunTest(const TestPlan &plan, QStringList *trace = nullptr)
{
    QtLoginTest test(plan);
    bool ended = false;
    QObject::connect(&test, &QtLoginTest::ended, [&] { ended = true; });
    if (trace)
        QObject::connect(&test, &QtLoginTest::traceLine,
                         [trace](const QString &line) { *trace << line; });
    test.start();
    EXPECT_TRUE(WaitFor([&] { return ended; }, kBoundMs));
    return test.result();
}

std::string Shown(const TestResult &result)
{
    std::string text;
    for (const Message &fact : ResultFacts(result))
        text += FormatMessage(fact) + "\n";
    if (const auto problem = ResultProblem(result))
        text += FormatMessage(*problem) + "\n";
    return text;
}

} // namespace

TEST(LoginNetworkTest, VerifiedOverIpv4AndIpv6WithThePacketRate)
{
    AprsIsSimBehaviour behaviour;
    behaviour.packetsPerMinute = 600; // one every 100 ms
    AprsIsSim server(behaviour);
    ASSERT_TRUE(server.listen()) << server.error().toStdString();
    for (const char *host : {"127.0.0.1", "::1"}) {
        SCOPED_TRACE(host);
        if (std::string(host) == "::1" && !server.hasIpv6()) {
            GTEST_SKIP() << "this machine has no IPv6 loopback (::1)";
        }
        const int before = static_cast<int>(server.receivedLines().size());
        QStringList trace;
        const TestResult result = RunTest(Plan(Settings(host, server.port())), &trace);
        EXPECT_EQ(result.ending, Ending::Counted);
        EXPECT_TRUE(LoginVerified(result));
        ASSERT_TRUE(result.answered);
        EXPECT_EQ(result.addresses[*result.answered].family,
                  std::string(host) == "::1" ? AddressFamily::IPv6 : AddressFamily::IPv4);
        EXPECT_EQ(result.serverName, "T2SIM");
        ASSERT_TRUE(result.banner);
        EXPECT_EQ(result.banner->software, "igate-aprs-sim");
        // About ten packets in the second; a loaded machine may deliver fewer.
        EXPECT_GE(result.packets, 3);
        EXPECT_LE(result.packets, 11);
        // The server got the one login line, with the passcode, and nothing else.
        ASSERT_EQ(server.receivedLines().size(), before + 1);
        EXPECT_EQ(server.receivedLines().last(),
                  "user N0CALL-15 pass 13023 vers igate-config 1.0.0 filter m/50");
        EXPECT_EQ(Shown(result).find("13023"), std::string::npos);
        EXPECT_FALSE(trace.join('\n').contains("13023"));
        EXPECT_TRUE(trace.join('\n').contains("pass *****"));
    }
}

TEST(LoginNetworkTest, AWrongPasscodeIsUnverified)
{
    AprsIsSim server({});
    ASSERT_TRUE(server.listen());
    const TestResult result = RunTest(Plan(Settings("127.0.0.1", server.port(), "13024")));
    EXPECT_EQ(result.answer, LoginAnswer::Unverified);
    EXPECT_EQ(result.ending, Ending::Counted);
    EXPECT_FALSE(LoginVerified(result));
    EXPECT_NE(Shown(result).find("igate-config passcode N0CALL"), std::string::npos);
    EXPECT_EQ(Shown(result).find("13024"), std::string::npos);
}

TEST(LoginNetworkTest, BadServers)
{
    struct Case
    {
        const char *name;
        std::function<void(AprsIsSimBehaviour &)> setUp;
        Ending ending;
        LoginAnswer answer;
        std::function<void(const TestResult &)> check;
    };
    const std::vector<Case> cases{
        {"no banner", [](AprsIsSimBehaviour &b) { b.banner = false; }, Ending::Counted,
         LoginAnswer::Verified,
         [](const TestResult &r) {
             EXPECT_FALSE(r.banner);
         }},
        {"no logresp", [](AprsIsSimBehaviour &b) { b.answerLogin = false; },
         Ending::NoLoginResponse, LoginAnswer::None,
         [](const TestResult &r) {
             EXPECT_TRUE(r.loginSent);
         }},
        {"a close after the login", [](AprsIsSimBehaviour &b) { b.closeAfterLogin = true; },
         Ending::ServerClosed, LoginAnswer::None,
         [](const TestResult &r) {
             EXPECT_TRUE(r.loginSent);
         }},
        {"garbage, over-long lines and bytes that are not UTF-8",
         [](AprsIsSimBehaviour &b) {
             b.afterAnswer = sim::GarbageLines() + sim::LongLine() + sim::NotUtf8Lines();
             b.packetsPerMinute = 0;
         },
         Ending::Counted, LoginAnswer::Verified,
         [](const TestResult &r) {
             EXPECT_EQ(r.otherLines, 4);
             EXPECT_EQ(r.linesCut, 1);
             EXPECT_EQ(r.notUtf8Lines, 2);
             EXPECT_EQ(r.packets, 2); // the long line and the one that is not UTF-8
             ASSERT_EQ(r.notes.size(), 1U);
             EXPECT_EQ(r.notes[0], "# server note \\xc0\\xaf");
         }},
        {"a slow trickle that makes it in time",
         [](AprsIsSimBehaviour &b) {
             b.trickleMs = 2; // banner and answer: about 70 bytes
             b.packetsPerMinute = 0;
         },
         Ending::Counted, LoginAnswer::Verified, nullptr},
        {"a trickle too slow for the answer", [](AprsIsSimBehaviour &b) { b.trickleMs = 40; },
         Ending::NoLoginResponse, LoginAnswer::None, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AprsIsSimBehaviour behaviour;
        c.setUp(behaviour);
        AprsIsSim server(behaviour);
        ASSERT_TRUE(server.listen());
        TestPlan plan = Plan(Settings("127.0.0.1", server.port()));
        if (behaviour.trickleMs == 2)
            plan.timeouts = {3000, 2000, 2000};
        const TestResult result = RunTest(plan);
        EXPECT_EQ(result.ending, c.ending) << Shown(result);
        EXPECT_EQ(result.answer, c.answer);
        EXPECT_EQ(LoginVerified(result), c.ending == Ending::Counted);
        if (c.check)
            c.check(result);
    }
}

TEST(LoginNetworkTest, NoServerThere)
{
    // A port nobody listens on: take a free one and let it go.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const TestResult refused = RunTest(Plan(Settings("127.0.0.1", closedPort)));
    EXPECT_EQ(refused.ending, Ending::NotConnected);
    ASSERT_EQ(refused.attempts.size(), 1U);
    EXPECT_EQ(refused.attempts[0].error, ConnectError::Refused);
    EXPECT_NE(Shown(refused).find("connection refused"), std::string::npos) << Shown(refused);

    // A name under .invalid never resolves.
    TestPlan plan = Plan(Settings("igate-test.invalid", 14580));
    const TestResult unknown = RunTest(plan);
    EXPECT_TRUE(unknown.ending == Ending::HostNotFound || unknown.ending == Ending::LookupTimedOut)
        << Shown(unknown);
    EXPECT_TRUE(unknown.addresses.empty());
    EXPECT_FALSE(LoginVerified(unknown));
}

TEST(LoginNetworkTest, CancelEndsAtOnceWithWhatWasLearned)
{
    AprsIsSimBehaviour behaviour;
    behaviour.packetsPerMinute = 600;
    AprsIsSim server(behaviour);
    ASSERT_TRUE(server.listen());
    TestPlan plan = Plan(Settings("127.0.0.1", server.port()));
    plan.seconds = 60;
    QtLoginTest test(plan);
    bool ended = false;
    QObject::connect(&test, &QtLoginTest::ended, [&] { ended = true; });
    test.start();
    ASSERT_TRUE(WaitFor([&] { return test.result().packets >= 2; }, kBoundMs));
    test.cancel();
    EXPECT_FALSE(test.isRunning());
    EXPECT_TRUE(WaitFor([&] { return ended; }, kBoundMs));
    EXPECT_EQ(test.result().ending, Ending::Cancelled);
    EXPECT_GE(test.result().packets, 2);
    EXPECT_TRUE(LoginVerified(test.result()));
}
