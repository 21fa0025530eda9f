// The read and write exchanges driven through fakes: a scripted device behind
// a fake serial link, fake timers and a fake clock. Every port operation, wait
// and message goes into one timeline, stamped with the fake time, so the tests
// compare whole exchanges against what the device must see.

#include "exchange/ConfigExchanges.h"
#include "protocol/FieldRules.h"
#include "tests/support/WindowDefaults.h"
#include "util/Invariant.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace igate;
using namespace std::string_literals;

namespace {

std::string pad(const std::string &text, std::size_t width)
{
    return text + std::string(width - text.size(), ' ');
}

// The window's defaults as the device receives them, built by hand.
const std::string kDefaultRecord = pad("MyWIFI", 30) + pad("978675645342", 50)
                                   + pad("brazil.aprs2.net", 30) + "PY0XYZ-10 " + pad("60718", 10)
                                   + pad("t/poim/PY0XYZ-10/80", 50) + "14580" + "20";

const std::string kDefaultFrame = "^WRITECONFIGS^[" + kDefaultRecord + "]^WRITECONFIGS^\n";

// A record the device could hold, different from the defaults.
const std::string kDeviceRecord = pad("HamShack", 30) + pad("correct-horse", 50)
                                  + pad("rotate.aprs2.net", 30) + pad("N0CALL-10", 10)
                                  + pad("13023", 10) + pad("m/50", 50) + "10152" + "07";

const std::string kDeviceReply = "^CONFIGS^[" + kDeviceRecord + "]^";
// The same reply without its end marker: only the parse tick ends such a read.
const std::string kReplyWithoutEnd = "^CONFIGS^[" + kDeviceRecord;

// The fields after the device's record has been read.
const ConfigTexts kDeviceTexts{
    "HamShack", "correct-horse", "rotate.aprs2.net", "N0CALL-10", "13023", "m/50", "10152", "7"};

const std::string kPrintRequest = "^PRINTCONFIGS^\n";

// The window's defaults as the user sees them.
const ConfigTexts &kDefaults = igate::test::kWindowDefaults;

// One shared clock and timeline for all fakes of a test.
struct Timeline
{
    int now = 0;
    std::vector<std::string> events;
    // Called after each event; lets a test act at that moment (a hang-up).
    std::function<void(const std::string &event)> after;

    void record(const std::string &event)
    {
        events.push_back(std::to_string(now) + " " + event);
        if (after)
            after(event);
    }
};

class FakeTimer : public ExchangeTimer
{
public:
    FakeTimer(Timeline &timeline, int interval)
        : timeline_(timeline)
        , interval_(interval)
    {
    }
    void enable() override
    {
        if (enabled_)
            return; // an enabled timer keeps its due time
        enabled_ = true;
        dueAt_ = timeline_.now + interval_;
    }
    void disable() override { enabled_ = false; }
    bool isEnabled() const override { return enabled_; }
    int dueAt() const { return dueAt_; }

private:
    Timeline &timeline_;
    int interval_;
    bool enabled_ = false;
    int dueAt_ = 0;
};

// The step timer's holds and settle times show in the timeline as the waits
// they are ("wait 200"); the time limit of a send is not on the line and
// leaves no event.
class FakeStepTimer : public StepTimer
{
public:
    explicit FakeStepTimer(Timeline &timeline)
        : timeline_(timeline)
    {
    }
    void start(int milliseconds) override
    {
        if (milliseconds != timing::kSendLimitMs)
            timeline_.record("wait " + std::to_string(milliseconds));
        running_ = true;
        dueAt_ = timeline_.now + milliseconds;
    }
    void stop() override { running_ = false; }
    bool isRunning() const override { return running_; }
    // The scheduler fires it once.
    void fired() { running_ = false; }
    int dueAt() const { return dueAt_; }

private:
    Timeline &timeline_;
    bool running_ = false;
    int dueAt_ = 0;
};

// A device on a serial line. Whatever it answers becomes readable at once;
// the scheduler below delivers it (and the news that a send was taken)
// before the next timer tick.
class FakeLink : public SerialLink
{
public:
    explicit FakeLink(Timeline &timeline)
        : timeline_(timeline)
    {
    }

    // What the device prints right after the port opens.
    std::string bootOutput;
    // The device's answer to each message it receives.
    std::function<std::string(const std::string &)> answer = [](const std::string &) {
        return std::string();
    };
    // Bytes that arrive at a given time while the port is open (late answers).
    std::vector<std::pair<int, std::string>> later;
    bool openFails = false;
    // The port never takes the bytes of a send.
    bool neverTakes = false;
    // The device hung up: the line stays open until closed, and fails.
    bool lost = false;
    int requestsSeen = 0;
    int discards = 0;
    std::string pending;
    bool unwritten = false; // a send the port took, not yet told

    void setDevice(const std::string &name) override { timeline_.record("device " + name); }
    bool open() override
    {
        if (openFails) {
            timeline_.record("open failed");
            return false;
        }
        if (open_)
            return true;
        timeline_.record("open");
        open_ = true;
        pending += bootOutput;
        return true;
    }
    void close() override
    {
        if (!open_)
            return;
        timeline_.record("close");
        open_ = false;
        lost = false;
        unwritten = false;
        pending.clear();
    }
    bool isOpen() const override { return open_; }
    bool isLost() const override { return lost; }
    bool send(std::string_view bytes) override
    {
        if (!open_ || lost)
            return false;
        const std::string message(bytes);
        timeline_.record(message == kPrintRequest ? "send print-request" : "send " + message);
        if (message == kPrintRequest)
            ++requestsSeen;
        unwritten = !neverTakes;
        if (lost || neverTakes)
            return true; // the bytes left with the line, or never left
        pending += answer(message);
        return true;
    }
    std::optional<std::string> readWaiting() override
    {
        if (!open_ || lost)
            return std::nullopt;
        return std::exchange(pending, std::string());
    }
    void discardInput() override
    {
        ++discards;
        pending.clear();
    }
    void setDtr(bool on) override
    {
        if (open_)
            timeline_.record(on ? "dtr on" : "dtr off");
    }
    void setRts(bool on) override
    {
        if (open_)
            timeline_.record(on ? "rts on" : "rts off");
    }
    std::vector<Message> openFailure() const override
    {
        return {MakeMessage("", "There is no such port.")};
    }

private:
    Timeline &timeline_;
    bool open_ = false;
};

class FakeHost : public ExchangeHost
{
public:
    FakeHost(Timeline &timeline, const FakeLink &link)
        : timeline_(timeline)
        , link_(link)
    {
    }

    ConfigExchanges *exchanges = nullptr;
    ConfigTexts fields = kDefaults;
    std::string port = "COM1";
    ExchangeStage stage = ExchangeStage::Idle;
    bool locked = false;
    int startedCount = 0;
    // The user dismisses each outcome at once; else the test acknowledges.
    bool acknowledgeAtOnce = true;
    std::vector<std::string> messages;
    std::vector<std::string> details; // the lines under each outcome's message
    std::vector<ExchangeOutcome> outcomes;
    // State of the exchange when each outcome was reported.
    struct Shown
    {
        bool portOpen;
        bool indicatorVisible;
    };
    std::vector<Shown> shown;
    std::function<void()> whileMessageShown;

    bool indicatorVisible() const { return stage != ExchangeStage::Idle; }

    ConfigTexts configTexts() const override { return fields; }
    std::string portName() const override { return port; }
    void started(ExchangeKind) override
    {
        locked = true;
        ++startedCount;
    }
    void stageChanged(ExchangeStage next) override
    {
        static const char *const kNames[] = {"idle", "reading", "writing", "checking"};
        timeline_.record(std::string("stage ") + kNames[static_cast<int>(next)]);
        stage = next;
    }
    void loaded(const ConfigTexts &texts) override
    {
        std::string joined;
        for (const std::string &text : texts)
            joined += (joined.empty() ? "" : "|") + text;
        timeline_.record("fields " + joined);
        fields = texts;
    }
    void report(const ExchangeOutcome &outcome) override
    {
        const OutcomeWords words = WordOutcome(outcome);
        std::string detail;
        for (const Message &line : words.details)
            detail += FormatMessage(line) + "\n";
        details.push_back(detail);
        const std::string text = FormatMessage(words.text);
        timeline_.record("message " + text);
        messages.push_back(text);
        shown.push_back({link_.isOpen(), indicatorVisible()});
        if (whileMessageShown)
            whileMessageShown();
        if (acknowledgeAtOnce)
            exchanges->acknowledge();
    }
    void ended(const ExchangeOutcome &outcome) override
    {
        EXPECT_TRUE(locked) << "ended without a start";
        locked = false;
        outcomes.push_back(outcome);
    }

private:
    Timeline &timeline_;
    const FakeLink &link_;
};

// Runs the event loop of the window: received bytes and the port's news are
// handled as soon as nothing else runs, timers fire at their due time.
class ExchangeFixture : public ::testing::Test
{
protected:
    ExchangeFixture() { window.exchanges = &exchanges; }

    Timeline timeline;
    FakeLink link{timeline};
    FakeHost window{timeline, link};
    FakeTimer pollTimer{timeline, timing::kPollIntervalMs};
    FakeTimer parseTimer{timeline, timing::kParseDelayMs};
    FakeStepTimer stepTimer{timeline};
    ConfigExchanges exchanges{link, window, pollTimer, parseTimer, stepTimer};
    // Called before each tick; lets a test interfere at a given moment.
    std::function<void(int tickIndex)> beforeTick;

    // The record the device holds, and how it stores a written one (as it
    // came, for a device that works).
    std::string held = kDeviceRecord;
    std::function<std::string(const std::string &record)> stores = [](const std::string &record) {
        return record;
    };

    static bool IsWriteFrame(const std::string &message)
    {
        return message.size() == kDefaultFrame.size() && message.rfind("^WRITECONFIGS^[", 0) == 0;
    }

    // The device keeps what a write frame carries and prints it when asked.
    void useStoringDevice()
    {
        link.answer = [this](const std::string &message) -> std::string {
            if (message == kPrintRequest)
                return "^CONFIGS^[" + held + "]^";
            if (IsWriteFrame(message))
                held = stores(message.substr(15, kConfigRecordSize));
            return {};
        };
    }

    // Everything the port has to say now, until it has nothing more.
    void deliverPending()
    {
        for (int round = 0; round < 10 && deliverOnce(); ++round) {
        }
    }

    bool deliverOnce()
    {
        bool delivered = false;
        for (auto it = link.later.begin(); it != link.later.end();) {
            if (it->first > timeline.now) {
                ++it;
                continue;
            }
            if (link.isOpen())
                link.pending += it->second;
            it = link.later.erase(it);
        }
        // The port signals a hang-up as it signals arriving bytes.
        if (link.isOpen() && (!link.pending.empty() || link.lost)) {
            exchanges.receive();
            delivered = true;
        }
        if (std::exchange(link.unwritten, false) && link.isOpen() && !link.lost) {
            exchanges.written();
            delivered = true;
        }
        return delivered;
    }

    enum class Source { Poll, Parse, Step, Arrival };

    // What is due first (timers, then late bytes at the same time), or nothing.
    std::optional<std::pair<int, Source>> next() const
    {
        std::optional<std::pair<int, Source>> first;
        const auto consider = [&first](bool on, int at, Source source) {
            if (on && (!first || at < first->first))
                first = std::make_pair(at, source);
        };
        consider(pollTimer.isEnabled(), pollTimer.dueAt(), Source::Poll);
        consider(parseTimer.isEnabled(), parseTimer.dueAt(), Source::Parse);
        consider(stepTimer.isRunning(), stepTimer.dueAt(), Source::Step);
        if (link.isOpen()) {
            for (const auto &[at, bytes] : link.later)
                consider(true, std::max(at, timeline.now), Source::Arrival);
        }
        return first;
    }

    void fire(std::pair<int, Source> due)
    {
        timeline.now = std::max(timeline.now, due.first);
        switch (due.second) {
        case Source::Poll:
            timeline.record("poll tick");
            exchanges.pollTick();
            break;
        case Source::Parse:
            timeline.record("parse tick");
            exchanges.parseTick();
            break;
        case Source::Step:
            stepTimer.fired();
            exchanges.stepTick();
            break;
        case Source::Arrival:
            break;
        }
        deliverPending();
    }

    // Runs ticks until nothing is due; returns the number of timer ticks.
    int runUntilIdle(int maxTicks = 500)
    {
        int ticks = 0;
        deliverPending();
        while (const auto due = next()) {
            if (ticks >= maxTicks)
                break;
            if (due->second != Source::Arrival && due->second != Source::Step && beforeTick)
                beforeTick(ticks);
            if (const auto still = next())
                fire(*still);
            if (due->second != Source::Arrival && due->second != Source::Step)
                ++ticks;
        }
        return ticks;
    }

    // Fires everything due up to the given time, then moves the clock there.
    void advanceTo(int time)
    {
        for (auto due = next(); due && due->first <= time; due = next())
            fire(*due);
        timeline.now = std::max(timeline.now, time);
    }

    std::vector<std::string> eventsMatching(const std::string &prefix) const
    {
        std::vector<std::string> out;
        for (const auto &event : timeline.events)
            if (event.find(prefix) != std::string::npos)
                out.push_back(event);
        return out;
    }
};

// ---------------------------------------------------------------- write

// The frame goes out on the device's timeline (line pulse, a second, frame, a
// second); then the settings are read back as a read reads them, and only
// what comes back as sent is "Config uploaded!".
TEST_F(ExchangeFixture, WriteSendsTheFrameOnTheDeviceTimelineThenReadsItBack)
{
    useStoringDevice();
    window.port = "com3";
    exchanges.writeConfig();
    EXPECT_TRUE(window.locked) << "the read-back is still to come";
    runUntilIdle();

    const std::vector<std::string> expected = {
        "0 stage writing",
        "0 device com3",
        "0 open",
        "0 dtr on",
        "0 rts on",
        "0 wait 200",
        "200 dtr off",
        "200 rts off",
        "200 wait 1000",
        "1200 send " + kDefaultFrame,
        "1200 wait 1000",
        "2200 stage checking",
        "2200 dtr on",
        "2200 rts on",
        "2200 wait 300",
        "2500 dtr off",
        "2500 rts off",
        "3000 poll tick",
        "3000 send print-request",
        "3000 message Config uploaded!",
        "3000 close",
        "3000 stage idle",
    };
    EXPECT_EQ(timeline.events, expected);
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_TRUE(window.shown[0].portOpen) << "the port closes only after the box is dismissed";
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(window.locked);
    EXPECT_EQ(window.fields, kDefaults) << "a read-back never fills the fields";
    ASSERT_EQ(window.outcomes.size(), 1u);
    EXPECT_EQ(window.outcomes[0].kind, OutcomeKind::Uploaded);
}

TEST_F(ExchangeFixture, WriteWithoutVerifyingSaysOnlySent)
{
    useStoringDevice();
    exchanges.setVerifyWrites(false);
    exchanges.writeConfig();
    runUntilIdle();

    const std::vector<std::string> expected = {
        "0 stage writing", "0 device COM1",
        "0 open",          "0 dtr on",
        "0 rts on",        "0 wait 200",
        "200 dtr off",     "200 rts off",
        "200 wait 1000",   "1200 send " + kDefaultFrame,
        "1200 wait 1000",  "2200 message Settings sent, not read back to verify them.",
        "2200 close",      "2200 stage idle",
    };
    EXPECT_EQ(timeline.events, expected);
    EXPECT_EQ(exchanges.lastOutcome().kind, OutcomeKind::SentUnverified);
    EXPECT_TRUE(Succeeded(exchanges.lastOutcome()));
}

TEST_F(ExchangeFixture, WriteSendsFieldsAsTheyStandAndComparesThemAsStored)
{
    // Leading spaces stay, the login is upper-cased, a one-digit maximum is
    // zero-filled; read back trimmed, in capitals and as a number, they match.
    useStoringDevice();
    window.fields = {" lead", "pw", "host", "ab-1", "1", "f", "1", "5"};
    exchanges.writeConfig();
    runUntilIdle();

    const std::string record = pad(" lead", 30) + pad("pw", 50) + pad("host", 30) + pad("AB-1", 10)
                               + pad("1", 10) + pad("f", 50) + pad("1", 5) + "05";
    const auto sends = eventsMatching(" send ^");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0], "1200 send ^WRITECONFIGS^[" + record + "]^WRITECONFIGS^\n");
    EXPECT_EQ(window.messages, std::vector<std::string>{"Config uploaded!"});
}

TEST_F(ExchangeFixture, WriteWithUnopenablePortOnlyReportsIt)
{
    link.openFails = true;
    exchanges.writeConfig();

    const std::vector<std::string> expected = {"0 stage writing", "0 device COM1", "0 open failed",
                                               "0 message Serial Port Error!", "0 stage idle"};
    EXPECT_EQ(timeline.events, expected);
    EXPECT_FALSE(window.locked);
    EXPECT_EQ(exchanges.lastOutcome().kind, OutcomeKind::PortError);
}

TEST_F(ExchangeFixture, WriteRefusesTextTooLongForItsFieldBeforeTouchingThePort)
{
    // 30 characters fit the box but take 60 bytes: the record would lose its layout.
    std::string ssid;
    for (int i = 0; i < 30; ++i)
        ssid += "\xc3\xa9"; // é
    window.fields[WifiSsid] = ssid;
    exchanges.writeConfig();

    const std::vector<std::string> expected
        = {"0 message Wifi SSID cannot be sent to the device: at most 30 bytes, not 60."};
    EXPECT_EQ(timeline.events, expected);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(ExchangeFixture, BytesArrivingDuringTheSuccessBoxAreKept)
{
    useStoringDevice();
    window.whileMessageShown = [this] {
        link.pending += "stored\r\n";
        deliverPending();
    };
    exchanges.writeConfig();
    runUntilIdle();
    EXPECT_EQ(window.messages, std::vector<std::string>{"Config uploaded!"});
    const std::string &text = exchanges.buffer().text();
    EXPECT_EQ(text.substr(text.size() - 8), "stored\r\n");
}

// ---------------------------------------------------------------- receive

TEST(ReceiveBufferTest, DropsOnlyZeroBytes)
{
    struct Case
    {
        std::vector<std::string> reads;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"abc"}, "abc"},
        {{"ab\0cd"s}, "abcd"},
        {{"\0\0\0"s}, ""},
        {{"\0boot\0"s, "^CONFIGS^[", "x\0y"s}, "boot^CONFIGS^[xy"},
        {{"\xff\xfe\x80", "\r\n"}, "\xff\xfe\x80\r\n"}, // raw bytes, no rewriting
        {{"", ""}, ""},
    };
    for (const auto &c : cases) {
        ReceiveBuffer buffer;
        for (const auto &read : c.reads)
            buffer.append(read);
        EXPECT_EQ(buffer.text(), c.expected);
    }
}

TEST_F(ExchangeFixture, ReceiveOnAClosedPortAppendsNothing)
{
    exchanges.receive();
    EXPECT_EQ(exchanges.buffer().text(), "");
}

// ---------------------------------------------------------------- read

TEST_F(ExchangeFixture, ReadStartsWithTheLinePulseAndPollsHalfASecondLater)
{
    // Without its end marker the reply waits for the parse tick.
    link.answer = [](const std::string &m) {
        return m == kPrintRequest ? kReplyWithoutEnd : "";
    };
    exchanges.startRead();
    EXPECT_TRUE(window.locked);
    EXPECT_TRUE(window.indicatorVisible());
    runUntilIdle();

    const std::vector<std::string> expected = {
        "0 stage reading",
        "0 device COM1",
        "0 open",
        "0 dtr on",
        "0 rts on",
        "0 wait 300",
        "300 dtr off",
        "300 rts off",
        "800 poll tick",
        "800 send print-request",
        "1300 poll tick",
        "2300 parse tick",
        "2300 fields HamShack|correct-horse|rotate.aprs2.net|N0CALL-10|13023|m/50|10152|7",
        "2300 close",
        "2300 stage idle",
    };
    EXPECT_EQ(timeline.events, expected);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_FALSE(window.locked);
}

TEST_F(ExchangeFixture, SilentDeviceGetsExactly25RequestsThenTheError)
{
    exchanges.startRead();
    runUntilIdle();

    const auto requests = eventsMatching("send print-request");
    ASSERT_EQ(requests.size(), 25u);
    for (std::size_t i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests[i], std::to_string(800 + 500 * i) + " send print-request");
    EXPECT_EQ(timeline.events.back(), "13300 message Serial data error. Please try again...");
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_FALSE(window.shown[0].portOpen) << "closed before the box";
    EXPECT_FALSE(window.shown[0].indicatorVisible) << "hidden before the box";
    EXPECT_FALSE(window.locked);
    EXPECT_EQ(exchanges.readAttempts(), 25);
    EXPECT_TRUE(eventsMatching("fields").empty()) << "the fields keep what they held";
}

TEST_F(ExchangeFixture, ReplyPrintedBeforeTheFirstTickNeedsNoRequest)
{
    link.bootOutput = "boot\r\n"s + kReplyWithoutEnd;
    exchanges.startRead();
    runUntilIdle();

    EXPECT_EQ(link.requestsSeen, 0);
    EXPECT_EQ(window.fields[WifiSsid], "HamShack");
    EXPECT_EQ(eventsMatching("parse tick"), std::vector<std::string>{"1800 parse tick"});
}

TEST_F(ExchangeFixture, ReplyFoundAfterNoiseWithZeroBytes)
{
    int requests = 0;
    link.bootOutput = "\0\xff garbage \0"s;
    link.answer = [&requests](const std::string &) {
        return ++requests < 4 ? "ets Jun  8 2016\0 rst:0x1\r\n"s : "cfg\r\n" + kDeviceReply;
    };
    exchanges.startRead();
    runUntilIdle();

    EXPECT_EQ(link.requestsSeen, 4);
    EXPECT_EQ(window.fields, (ConfigTexts{"HamShack", "correct-horse", "rotate.aprs2.net",
                                          "N0CALL-10", "13023", "m/50", "10152", "7"}));
    EXPECT_TRUE(window.messages.empty());
}

// Every way a read can end: the message, the state when it is shown, and when
// the port closes. The device answers the first print request (800 ms after
// the click) at once; a complete reply ends the read right then, anything else
// waits for the parse tick a poll and a second later (2300 ms). A reply printed
// as the port opens is there once the line pulse ends (300 ms).
struct ReadEnding
{
    const char *name;
    std::string reply;          // what the device answers a print request with
    std::string message;        // "" for none
    bool portOpenDuringMessage; // the box of the parse step comes before the close
    ConfigTexts fieldsAfter;
    int closedAt;
    bool printedAtBoot = false; // the device prints the reply as the port opens
};

void PrintTo(const ReadEnding &ending, std::ostream *os)
{
    *os << ending.name;
}

class ReadEndingTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<ReadEnding>
{
};

// A reply of n bytes: the device's record cut or padded with spaces.
std::string ReplyOfLength(std::size_t n)
{
    std::string payload = kDeviceRecord.substr(0, n);
    payload.resize(n, ' ');
    return "^CONFIGS^[" + payload + "]^";
}

// Two bytes of line noise inside the record: every later field would shift.
const std::string kNoisyReply
    = "^CONFIGS^[" + kDeviceRecord.substr(0, 90) + "\x13\xfe" + kDeviceRecord.substr(90) + "]^";

const std::string kBadData = "Bad data! Load new settings.";

// A reply that is not a whole record changes no field at all.
const std::vector<ReadEnding> kReadEndings = {
    {"complete", kDeviceReply, "", false, kDeviceTexts, 800},
    {"completeAtBoot", "boot\r\n" + kDeviceReply + "\r\n", "", false, kDeviceTexts, 300, true},
    {"endMarkerMissing", kReplyWithoutEnd, "", false, kDeviceTexts, 2300},
    {"endMarkerOnlyBeforeTheReply", "]^\r\n" + kReplyWithoutEnd, "", false, kDeviceTexts, 2300},
    {"partial", "^CONFIGS^[" + kDeviceRecord.substr(0, 90), kBadData, true, kDefaults, 2300},
    {"endMarkerOnlyInASecondReply", "^CONFIGS^[" + kDeviceRecord.substr(0, 90) + "^CONFIGS^[]^",
     kBadData, true, kDefaults, 2300},
    {"adjacentMarkers", "^CONFIGS^[^CONFIGS^[" + kDeviceRecord + "]^", kBadData, true, kDefaults,
     2300},
    {"length186", ReplyOfLength(186), kBadData, true, kDefaults, 800},
    {"length188", ReplyOfLength(188), kBadData, true, kDefaults, 800},
    {"length189", ReplyOfLength(189), kBadData, true, kDefaults, 800},
    {"length250", ReplyOfLength(250), kBadData, true, kDefaults, 800},
    {"noiseInsideTheRecord", kNoisyReply, kBadData, true, kDefaults, 800},
    {"endMarkerMissingMoreFollows", kReplyWithoutEnd + "\r\nok\r\n", kBadData, true, kDefaults,
     2300},
    {"maximumNotANumber", "^CONFIGS^[" + kDeviceRecord.substr(0, 185) + "AB]^", kBadData, true,
     kDefaults, 800},
    {"maximumWithTrailingSpace", "^CONFIGS^[" + kDeviceRecord.substr(0, 185) + "7 ]^", kBadData,
     true, kDefaults, 800},
    {"negativeMaximumKept",
     "^CONFIGS^[" + kDeviceRecord.substr(0, 185) + "-5]^",
     "",
     false,
     {"HamShack", "correct-horse", "rotate.aprs2.net", "N0CALL-10", "13023", "m/50", "10152", "-5"},
     800},
};

TEST_P(ReadEndingTest, EndsWithItsMessageAndClosesThePort)
{
    const ReadEnding &ending = GetParam();
    if (ending.printedAtBoot)
        link.bootOutput = ending.reply;
    else
        link.answer = [&ending](const std::string &) {
            return ending.reply;
        };
    exchanges.startRead();
    runUntilIdle();

    EXPECT_EQ(eventsMatching(" close"),
              std::vector<std::string>{std::to_string(ending.closedAt) + " close"});
    for (const std::string &tick : eventsMatching(" tick"))
        EXPECT_LE(std::stoi(tick), ending.closedAt) << "a timer outlived the read: " << tick;

    ASSERT_EQ(window.outcomes.size(), 1u);
    EXPECT_EQ(window.outcomes[0].kind,
              ending.message.empty() ? OutcomeKind::Loaded : OutcomeKind::BadData);
    if (ending.message.empty()) {
        EXPECT_TRUE(window.messages.empty());
    } else {
        ASSERT_EQ(window.messages, std::vector<std::string>{ending.message});
        EXPECT_EQ(window.shown[0].portOpen, ending.portOpenDuringMessage);
        EXPECT_TRUE(window.shown[0].indicatorVisible);
    }
    EXPECT_EQ(window.fields, ending.fieldsAfter);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(window.indicatorVisible());
    EXPECT_FALSE(window.locked);
    EXPECT_FALSE(exchanges.isReading());
}

INSTANTIATE_TEST_SUITE_P(AllEndings, ReadEndingTest, ::testing::ValuesIn(kReadEndings),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExchangeFixture, ReadWithUnopenablePortReportsThenHidesIndicator)
{
    link.openFails = true;
    window.port = "/dev/ttyS";
    exchanges.startRead();

    const std::vector<std::string> expected = {
        "0 stage reading", "0 device /dev/ttyS", "0 open failed", "0 message Serial Port Error!",
        "0 stage idle",
    };
    EXPECT_EQ(timeline.events, expected);
    EXPECT_FALSE(pollTimer.isEnabled());
    EXPECT_FALSE(window.locked);
    EXPECT_FALSE(exchanges.isReading());
}

TEST_F(ExchangeFixture, ReplyGoneAtTheParseTickReportsItAfterwardsCloses)
{
    link.answer = [](const std::string &m) {
        return m == kPrintRequest ? kReplyWithoutEnd : "";
    };
    exchanges.startRead();
    // Once the poll tick has seen the reply, a new read clears the buffer
    // before the parse tick.
    beforeTick = [this](int tick) {
        if (tick == 2) {
            link.answer = [](const std::string &) {
                return std::string();
            };
            exchanges.startRead();
        }
    };
    window.fields[WifiSsid] = "Mine";
    runUntilIdle();

    EXPECT_EQ(window.messages, std::vector<std::string>{"Serial data error. Please try again."});
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_TRUE(window.shown[0].portOpen);
    EXPECT_EQ(window.fields[WifiSsid], "Mine");
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(window.indicatorVisible());
    EXPECT_FALSE(window.locked);
    EXPECT_FALSE(pollTimer.isEnabled()) << "the new read ended with the old one's parse";
}

TEST_F(ExchangeFixture, NewReadRestartsTheCountOnTheOpenPort)
{
    exchanges.startRead();
    advanceTo(2200);
    ASSERT_EQ(exchanges.readAttempts(), 3);
    const int dueBefore = pollTimer.dueAt();

    exchanges.startRead();
    EXPECT_EQ(exchanges.readAttempts(), 0);
    EXPECT_TRUE(link.isOpen());
    EXPECT_EQ(eventsMatching(" open").size(), 1u) << "the open port is reused";
    EXPECT_EQ(eventsMatching("dtr on").size(), 2u) << "the line sequence runs again";
    EXPECT_EQ(pollTimer.dueAt(), dueBefore) << "the poll timer keeps its rhythm";

    // Its tick comes during the new pulse (2200 to 2500) and is taken after it.
    advanceTo(3000);
    const std::vector<std::string> requests = eventsMatching("send print-request");
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[3], "2500 send print-request");
    EXPECT_EQ(requests[4], "3000 send print-request");
    EXPECT_EQ(exchanges.readAttempts(), 2);
}

// The reply trickles in over many reads, 5 ms apart, from the first print
// request on: the read ends at the read that completes the end marker.
struct SplitReply
{
    const char *name;
    std::vector<std::string> pieces;
};

void PrintTo(const SplitReply &split, std::ostream *os)
{
    *os << split.name;
}

std::vector<std::string> PiecesOf(const std::string &text, std::size_t size)
{
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size(); at += size)
        pieces.push_back(text.substr(at, size));
    return pieces;
}

class SplitReplyTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<SplitReply>
{
};

TEST_P(SplitReplyTest, ParsedWhenTheLastPieceComes)
{
    const std::vector<std::string> &pieces = GetParam().pieces;
    exchanges.startRead();
    advanceTo(800);
    ASSERT_EQ(link.requestsSeen, 1);

    int time = 800;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        advanceTo(time += 5);
        link.pending += pieces[i];
        exchanges.receive();
        ASSERT_TRUE(exchanges.isReading()) << "ended after piece " << i;
    }
    EXPECT_TRUE(eventsMatching("field").empty());
    advanceTo(time += 5);
    link.pending += pieces.back();
    exchanges.receive();

    EXPECT_FALSE(exchanges.isReading());
    EXPECT_EQ(window.fields, kDeviceTexts);
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(eventsMatching(" close"), std::vector<std::string>{std::to_string(time) + " close"});
    EXPECT_FALSE(pollTimer.isEnabled());
    EXPECT_FALSE(parseTimer.isEnabled());
    EXPECT_EQ(link.requestsSeen, 1) << "the start marker came before the second request";
}

INSTANTIATE_TEST_SUITE_P(Pieces, SplitReplyTest,
                         ::testing::Values(
                             // 197 reads, past the poll tick that sees the start marker (1300 ms)
                             // and ending while the parse tick is still due.
                             SplitReply{"byteByByte", PiecesOf("noise\r\n" + kDeviceReply, 1)},
                             SplitReply{"sixteenBytes", PiecesOf(kDeviceReply, 16)},
                             SplitReply{"endMarkerCut", {kReplyWithoutEnd + "]", "^"}},
                             SplitReply{"endMarkerFollowedByMore",
                                        {"^CONF", "IGS^[" + kDeviceRecord, "]^\r\nok\r\n"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExchangeFixture, BytesArrivingDuringTheParseMessageStartNoSecondParse)
{
    // The bad-data box is shown with the port still open; the rest of the
    // reply arriving meanwhile must not end the read a second time.
    link.answer = [](const std::string &) {
        return "^CONFIGS^[" + kDeviceRecord.substr(0, 90);
    };
    window.whileMessageShown = [this] {
        link.pending += "]^";
        deliverPending();
    };
    exchanges.startRead();
    runUntilIdle();

    EXPECT_EQ(window.messages, std::vector<std::string>{"Bad data! Load new settings."});
    EXPECT_EQ(eventsMatching(" close").size(), 1u);
    EXPECT_EQ(eventsMatching("stage idle").size(), 1u);
}

TEST_F(ExchangeFixture, ReplyToTheWriteFrameFillsNothing)
{
    // A device that answers everything with its own configuration: only a
    // read loads it; the write's read-back finds it differs from what was sent.
    link.answer = [](const std::string &) {
        return kDeviceReply;
    };
    exchanges.writeConfig();
    runUntilIdle();

    EXPECT_EQ(window.fields, kDefaults);
    EXPECT_EQ(window.messages,
              std::vector<std::string>{"The device did not confirm the settings."});
}

// ---------------------------------------------------------------- verification

std::string JoinedDetails(const FakeHost &window)
{
    std::string all;
    for (const std::string &detail : window.details)
        all += detail;
    return all;
}

// The device stores one field differently from what was sent: the write is
// not confirmed, the field is named and no value of it is shown.
struct StoredDifferently
{
    const char *name;
    ConfigField field;
    std::string storedAs; // the field's bytes as the device keeps them
};

void PrintTo(const StoredDifferently &c, std::ostream *os)
{
    *os << c.name;
}

class VerifyMismatchTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<StoredDifferently>
{
};

TEST_P(VerifyMismatchTest, NamesTheFieldAndShowsNoValue)
{
    const StoredDifferently &c = GetParam();
    useStoringDevice();
    stores = [&c](std::string record) {
        const FieldRule &layout = kFieldRules[c.field];
        record.replace(layout.offset, layout.width, c.storedAs);
        return record;
    };
    exchanges.writeConfig();
    runUntilIdle();

    EXPECT_EQ(window.messages,
              std::vector<std::string>{"The device did not confirm the settings."});
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_FALSE(window.shown[0].portOpen) << "closed before the box";
    EXPECT_FALSE(window.shown[0].indicatorVisible);
    const ExchangeOutcome &outcome = exchanges.lastOutcome();
    EXPECT_EQ(outcome.kind, OutcomeKind::NotConfirmed);
    EXPECT_EQ(outcome.unconfirmed, UnconfirmedKind::Differs);
    EXPECT_EQ(outcome.differing, std::vector<ConfigField>{c.field});
    const std::string detail = JoinedDetails(window);
    EXPECT_NE(detail.find(kFieldRules[c.field].name), std::string::npos) << detail;
    for (const std::string &secret : {kDefaults[WifiPassword], kDefaults[AprsPasscode]})
        EXPECT_EQ(detail.find(secret), std::string::npos) << "a secret shown: " << detail;
    EXPECT_EQ(window.fields, kDefaults);
    EXPECT_FALSE(Succeeded(outcome));
}

INSTANTIATE_TEST_SUITE_P(
    EachField, VerifyMismatchTest,
    ::testing::Values(StoredDifferently{"ssid", WifiSsid, pad("MyWIF", 30)},
                      StoredDifferently{"wifiPassword", WifiPassword, pad("978675645343", 50)},
                      StoredDifferently{"server", AprsServer, pad("brazil.aprs2.ne", 30)},
                      StoredDifferently{"loginInLowerCase", AprsLogin, pad("py0xyz-10", 10)},
                      StoredDifferently{"passcode", AprsPasscode, pad("60719", 10)},
                      StoredDifferently{"filter", AprsFilter, pad("t/poim/PY0XYZ-10/8", 50)},
                      StoredDifferently{"port", AprsServerPort, "14581"},
                      StoredDifferently{"maximum", MaxPacketsPerMinute, "19"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExchangeFixture, DeviceIgnoringPrintRequestsAfterTheWriteIsNotConfirmed)
{
    // A device that takes the frame and then says nothing more.
    exchanges.writeConfig();
    runUntilIdle();

    EXPECT_EQ(eventsMatching("send print-request").size(), 25u);
    EXPECT_EQ(timeline.events.back(), "15500 message The device did not confirm the settings.");
    const ExchangeOutcome &outcome = exchanges.lastOutcome();
    EXPECT_EQ(outcome.kind, OutcomeKind::NotConfirmed);
    EXPECT_EQ(outcome.unconfirmed, UnconfirmedKind::NoReply);
    EXPECT_EQ(outcome.heard.kind, HeardKind::Nothing);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(window.locked);
    EXPECT_EQ(window.fields, kDefaults);
}

TEST_F(ExchangeFixture, BadDataReadBackIsNotConfirmed)
{
    link.answer = [](const std::string &m) {
        return m == kPrintRequest ? ReplyOfLength(188) : "";
    };
    exchanges.writeConfig();
    runUntilIdle();

    EXPECT_EQ(window.messages,
              std::vector<std::string>{"The device did not confirm the settings."});
    EXPECT_EQ(exchanges.lastOutcome().unconfirmed, UnconfirmedKind::BadData);
    EXPECT_EQ(exchanges.lastOutcome().badData.kind, BadDataKind::WrongLength);
    EXPECT_EQ(exchanges.lastOutcome().badData.bytes, 188u);
    EXPECT_EQ(window.fields, kDefaults);
}

// ---------------------------------------------------------------- lost device

// The device hangs up (an unplugged adapter) at one moment of an exchange:
// the exchange ends there with "Serial Port Error!" and the disconnection
// under it, the port closed before the box, and nothing claimed.
struct HangUp
{
    const char *name;
    bool write;          // a write exchange (else a read)
    std::string atEvent; // the device is lost right after this event
    int nth;             // ... at its nth occurrence (1-based)
    int closedAt;        // when the port closes
    bool silent;         // the device never answers a print request
};

void PrintTo(const HangUp &c, std::ostream *os)
{
    *os << c.name;
}

class HangUpTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<HangUp>
{
};

TEST_P(HangUpTest, EndsAtOnceWithThePortError)
{
    const HangUp &c = GetParam();
    if (!c.silent)
        useStoringDevice();
    int seen = 0;
    timeline.after = [&](const std::string &event) {
        if (event.rfind(c.atEvent, 0) == 0 && ++seen == c.nth)
            link.lost = true;
    };
    if (c.write)
        exchanges.writeConfig();
    else
        exchanges.startRead();
    runUntilIdle();

    EXPECT_EQ(window.messages, std::vector<std::string>{"Serial Port Error!"});
    EXPECT_EQ(JoinedDetails(window), "The device was disconnected.\n");
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_FALSE(window.shown[0].portOpen) << "closed before the box";
    EXPECT_EQ(eventsMatching(" close"),
              std::vector<std::string>{std::to_string(c.closedAt) + " close"});
    for (const std::string &tick : eventsMatching(" tick"))
        EXPECT_LE(std::stoi(tick), c.closedAt) << "a timer outlived the exchange: " << tick;
    EXPECT_EQ(exchanges.lastOutcome().kind, OutcomeKind::Disconnected);
    EXPECT_EQ(window.fields, kDefaults);
    EXPECT_FALSE(window.indicatorVisible());
    EXPECT_FALSE(window.locked);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, HangUpTest,
    ::testing::Values(
        // Heard while the exchange waits, at once: no frame is sent.
        HangUp{"writeBeforeTheFrame", true, "wait 1000", 1, 200, false},
        // The frame left, the line went with it.
        HangUp{"writeAsTheFrameIsSent", true, "send ^WRITECONFIGS^", 1, 1200, false},
        HangUp{"writeAfterTheFrame", true, "wait 1000", 2, 1200, false},
        HangUp{"writeDuringTheReadBackPulse", true, "wait 300", 1, 2200, false},
        HangUp{"writeWhileReadingBack", true, "poll tick", 1, 3000, false},
        HangUp{"readDuringThePulse", false, "wait 300", 1, 0, false},
        HangUp{"readWhilePolling", false, "poll tick", 3, 1800, true},
        HangUp{"readAsARequestIsSent", false, "send print-request", 1, 800, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExchangeFixture, HangUpWhileWaitingToParseEndsAsThePortSignalsIt)
{
    link.answer = [](const std::string &m) {
        return m == kPrintRequest ? kReplyWithoutEnd : "";
    };
    exchanges.startRead();
    advanceTo(1300);
    ASSERT_EQ(exchanges.state(), ExchangeState::WaitingToParse);

    advanceTo(1400);
    link.lost = true;
    deliverPending();

    EXPECT_EQ(eventsMatching(" close"), std::vector<std::string>{"1400 close"});
    EXPECT_EQ(window.messages, std::vector<std::string>{"Serial Port Error!"});
    EXPECT_FALSE(parseTimer.isEnabled()) << "not a second later at the parse tick";
    EXPECT_EQ(window.fields, kDefaults);
}

// ---------------------------------------------------------------- no reply

// 25 unanswered requests: the error says under it what came instead.
struct Silence
{
    const char *name;
    std::string answer; // to the first print request
    HeardKind heard;
    std::string detail;
};

void PrintTo(const Silence &c, std::ostream *os)
{
    *os << c.name;
}

class SilenceTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<Silence>
{
};

TEST_P(SilenceTest, SaysWhatWasHeard)
{
    const Silence &c = GetParam();
    std::string answer = c.answer;
    link.answer = [&answer](const std::string &) {
        return std::exchange(answer, std::string()); // the first request only
    };
    exchanges.startRead();
    runUntilIdle();

    EXPECT_EQ(window.messages, std::vector<std::string>{"Serial data error. Please try again..."});
    EXPECT_EQ(exchanges.lastOutcome().kind, OutcomeKind::NoReply);
    EXPECT_EQ(exchanges.lastOutcome().heard.kind, c.heard);
    EXPECT_EQ(JoinedDetails(window), c.detail + "\n");
    EXPECT_EQ(window.fields, kDefaults);
}

INSTANTIATE_TEST_SUITE_P(
    WhatCame, SilenceTest,
    ::testing::Values(
        Silence{"nothing", "", HeardKind::Nothing,
                "Nothing at all came from the device: check the cable and the port name, and "
                "that the board is powered."},
        Silence{"noiseAndText",
                "\xff\xfe\x01 rst:0x1\r\n\x80"
                "boot ok\r\n",
                HeardKind::BytesOnly,
                "Bytes came but no settings reply: a different device, or a speed other than "
                "9600 baud? It sent: \"rst:0x1 boot ok\""},
        Silence{"unprintableOnly", "\x01\xff\xfe\r\n", HeardKind::BytesOnly,
                "Bytes came but no settings reply, none of them printable: a different device, "
                "or a speed other than 9600 baud?"},
        Silence{"startMarkerOnly", "^CONFIGS^[", HeardKind::UnfinishedReply,
                "A settings reply started but never ended."}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- read-back

// The read-back believes only what it asked for. A device that stored the
// frame, or one that kept its old settings, each with bytes that came before
// the read-back's first print request (an echo of the frame, what it prints
// as each line pulse resets it, late answers to an earlier read, a stale
// reply split across the first request): each write ends as the device's
// real state says.
struct ReadBackCase
{
    const char *name;
    bool stores;        // the device keeps what the frame carries
    bool echoesFrame;   // it answers the frame with "^CONFIGS^[" + the record received + "]^"
    bool printsAtReset; // it prints its settings as each line pulse ends
    std::vector<std::pair<int, std::string>> late; // bytes that arrive at those times
    bool answersRequests;
    OutcomeKind expected;
};

void PrintTo(const ReadBackCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::string kOldReply = kDeviceReply;
const std::string kNewReply = "^CONFIGS^[" + kDefaultRecord + "]^";
const std::vector<std::pair<int, std::string>> kLateAnswers
    = {{100, kOldReply}, {1500, "\r\n" + kOldReply}, {2700, kOldReply + "\r\n"}};

class ReadBackTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<ReadBackCase>
{
};

TEST_P(ReadBackTest, EndsAsTheDeviceHoldsIt)
{
    const ReadBackCase &c = GetParam();
    link.answer = [this, &c](const std::string &message) -> std::string {
        if (message == kPrintRequest)
            return c.answersRequests ? "^CONFIGS^[" + held + "]^" : "";
        if (!IsWriteFrame(message))
            return {};
        const std::string record = message.substr(15, kConfigRecordSize);
        if (c.stores)
            held = record;
        return c.echoesFrame ? "^CONFIGS^[" + record + "]^" : "";
    };
    timeline.after = [this, &c](const std::string &event) {
        if (c.printsAtReset && event == "dtr off" && link.isOpen())
            link.pending += "boot\r\n^CONFIGS^[" + held + "]^\r\n";
    };
    link.later = c.late;
    exchanges.writeConfig();
    runUntilIdle();

    const ExchangeOutcome &outcome = exchanges.lastOutcome();
    EXPECT_EQ(outcome.kind, c.expected) << JoinedDetails(window);
    if (c.expected == OutcomeKind::NotConfirmed) {
        EXPECT_EQ(outcome.unconfirmed, UnconfirmedKind::Differs);
        EXPECT_EQ(outcome.differing.size(), kFieldCount) << "every field of the old settings";
    }
    ASSERT_GE(link.requestsSeen, 1) << "ended before the read-back asked";
    const auto requests = eventsMatching("send print-request");
    const auto messages = eventsMatching("message ");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_GE(std::stoi(messages[0]), std::stoi(requests[0]));
    EXPECT_EQ(window.fields, kDefaults);
}

INSTANTIATE_TEST_SUITE_P(
    WhatCameBefore, ReadBackTest,
    ::testing::Values(
        ReadBackCase{
            "echoOfAFrameKeptOld", false, true, false, {}, true, OutcomeKind::NotConfirmed},
        ReadBackCase{"echoOfAFrameStored", true, true, false, {}, true, OutcomeKind::Uploaded},
        ReadBackCase{"printedAtResetStored", true, false, true, {}, true, OutcomeKind::Uploaded},
        ReadBackCase{
            "printedAtResetKeptOld", false, false, true, {}, true, OutcomeKind::NotConfirmed},
        ReadBackCase{"lateAnswersStored", true, false, false, kLateAnswers, true,
                     OutcomeKind::Uploaded},
        ReadBackCase{"lateAnswersKeptOld", false, false, false, kLateAnswers, true,
                     OutcomeKind::NotConfirmed},
        // The first request goes out at 3000 ms; its answer comes at 3200 ms.
        ReadBackCase{
            "staleReplySplitAcrossTheFirstRequest",
            true,
            false,
            false,
            {{2900, kOldReply.substr(0, 100)}, {3010, kOldReply.substr(100)}, {3200, kNewReply}},
            false,
            OutcomeKind::Uploaded}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- sends

// The exchange never moves past a send before the port has taken it.
TEST_F(ExchangeFixture, FrameIsFollowedOnlyOnceThePortTookIt)
{
    useStoringDevice();
    link.neverTakes = true;
    exchanges.writeConfig();
    advanceTo(1700);
    EXPECT_EQ(exchanges.state(), ExchangeState::SendingFrame);
    EXPECT_TRUE(eventsMatching("stage checking").empty());

    link.neverTakes = false;
    held = kDefaultRecord; // the frame reached the device as the port took it
    exchanges.written();
    runUntilIdle();
    EXPECT_EQ(eventsMatching("stage checking"), std::vector<std::string>{"2700 stage checking"});
    EXPECT_EQ(exchanges.lastOutcome().kind, OutcomeKind::Uploaded);
}

// A port that never takes the bytes of a send (the frame, or a print request
// of the read-back) ends the exchange as a port error once the time limit
// has passed, closed before the box; nothing more is sent.
struct StuckSend
{
    const char *name;
    std::string stuckAfter; // the port stops taking bytes after this event
    int closedAt;
    int requests;
};

void PrintTo(const StuckSend &c, std::ostream *os)
{
    *os << c.name;
}

class StuckSendTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<StuckSend>
{
};

TEST_P(StuckSendTest, EndsAsAPortErrorAtTheLimit)
{
    const StuckSend &c = GetParam();
    useStoringDevice();
    timeline.after = [this, &c](const std::string &event) {
        if (event == c.stuckAfter)
            link.neverTakes = true;
    };
    exchanges.writeConfig();
    runUntilIdle();

    EXPECT_EQ(window.messages, std::vector<std::string>{"Serial Port Error!"});
    EXPECT_EQ(JoinedDetails(window),
              "The port did not take the bytes to send within 30 seconds.\n");
    EXPECT_EQ(eventsMatching(" close"),
              std::vector<std::string>{std::to_string(c.closedAt) + " close"});
    EXPECT_FALSE(window.shown[0].portOpen);
    EXPECT_EQ(link.requestsSeen, c.requests);
    EXPECT_EQ(exchanges.lastOutcome().kind, OutcomeKind::PortError);
    EXPECT_FALSE(window.locked);
}

INSTANTIATE_TEST_SUITE_P(
    EachSend, StuckSendTest,
    ::testing::Values(StuckSend{"theFrame", "wait 200", 1200 + timing::kSendLimitMs, 0},
                      StuckSend{"theFirstRequest", "wait 300", 3000 + timing::kSendLimitMs, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- outcome

// The outcome stays with the host until it is acknowledged: a write's
// success with the port still open (report, then close), a write that was
// not confirmed with the port closed first (close, then report). Either way
// the exchange ends only at the acknowledgement.
struct Holding
{
    const char *name;
    bool stores;
    OutcomeKind kind;
    bool portOpenWhileShown;
};

void PrintTo(const Holding &c, std::ostream *os)
{
    *os << c.name;
}

class HoldingTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<Holding>
{
};

TEST_P(HoldingTest, EndsAtTheAcknowledgement)
{
    const Holding &c = GetParam();
    useStoringDevice();
    if (!c.stores)
        stores = [this](const std::string &) {
            return held;
        };
    window.acknowledgeAtOnce = false;
    exchanges.writeConfig();
    runUntilIdle();

    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(exchanges.state(), ExchangeState::Reporting);
    EXPECT_EQ(link.isOpen(), c.portOpenWhileShown);
    EXPECT_EQ(window.indicatorVisible(), c.portOpenWhileShown);
    EXPECT_TRUE(window.locked) << "locked until the outcome has been seen";
    EXPECT_TRUE(window.outcomes.empty());

    timeline.now += 5000;
    exchanges.acknowledge();
    EXPECT_EQ(exchanges.state(), ExchangeState::Idle);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(window.locked);
    ASSERT_EQ(window.outcomes.size(), 1u);
    EXPECT_EQ(window.outcomes[0].kind, c.kind);
    EXPECT_EQ(window.outcomes[0].exchange, ExchangeKind::Write);
    EXPECT_EQ(eventsMatching(" close").size(), 1u);

    exchanges.acknowledge(); // a second one changes nothing
    EXPECT_EQ(window.outcomes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    BothOrders, HoldingTest,
    ::testing::Values(Holding{"reportThenClose", true, OutcomeKind::Uploaded, true},
                      Holding{"closeThenReport", false, OutcomeKind::NotConfirmed, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- interrupt

// An interrupt ends whatever runs at once: timers stopped, the port closed
// through the link, no outcome box, and the host told where it stopped.
struct Interruption
{
    const char *name;
    bool write;
    int at;
    bool portNeverTakes; // the frame's send stays under way
    InterruptPoint point;
};

void PrintTo(const Interruption &c, std::ostream *os)
{
    *os << c.name;
}

class InterruptTest
    : public ExchangeFixture
    , public ::testing::WithParamInterface<Interruption>
{
};

TEST_P(InterruptTest, SaysWhereItStopped)
{
    const Interruption &c = GetParam();
    useStoringDevice();
    link.neverTakes = c.portNeverTakes;
    if (c.write)
        exchanges.writeConfig();
    else
        exchanges.startRead();
    advanceTo(c.at);
    ASSERT_TRUE(exchanges.isBusy());

    exchanges.interrupt();

    EXPECT_EQ(exchanges.state(), ExchangeState::Idle);
    EXPECT_EQ(eventsMatching(" close"), std::vector<std::string>{std::to_string(c.at) + " close"});
    EXPECT_FALSE(pollTimer.isEnabled());
    EXPECT_FALSE(parseTimer.isEnabled());
    EXPECT_FALSE(stepTimer.isRunning());
    EXPECT_TRUE(window.messages.empty()) << "nothing to acknowledge";
    EXPECT_FALSE(window.locked);
    EXPECT_FALSE(window.indicatorVisible());
    ASSERT_EQ(window.outcomes.size(), 1u);
    EXPECT_EQ(window.outcomes[0].kind, OutcomeKind::Interrupted);
    EXPECT_EQ(window.outcomes[0].interrupted, c.point);
    EXPECT_EQ(window.outcomes[0].exchange, c.write ? ExchangeKind::Write : ExchangeKind::Read);

    // Nothing of the exchange outlives it.
    const std::size_t events = timeline.events.size();
    link.pending += kDeviceReply;
    deliverPending();
    runUntilIdle();
    EXPECT_EQ(timeline.events.size(), events);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, InterruptTest,
    ::testing::Values(
        Interruption{"writePulsing", true, 100, false, InterruptPoint::NothingSent},
        Interruption{"writeBeforeTheFrame", true, 1100, false, InterruptPoint::NothingSent},
        Interruption{"writeWhileThePortTakesTheFrame", true, 1500, true,
                     InterruptPoint::FrameMaybeSent},
        Interruption{"writeAfterTheFrame", true, 1700, false, InterruptPoint::FrameSent},
        Interruption{"writeDuringTheReadBackPulse", true, 2300, false, InterruptPoint::FrameSent},
        Interruption{"writeBeforeTheFirstRequest", true, 2800, false, InterruptPoint::FrameSent},
        Interruption{"readPulsing", false, 200, false, InterruptPoint::NothingSent},
        Interruption{"readPolling", false, 600, false, InterruptPoint::NothingSent}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExchangeFixture, InterruptWhileTheOutcomeIsShownClosesAndKeepsTheOutcome)
{
    useStoringDevice();
    window.acknowledgeAtOnce = false;
    exchanges.writeConfig();
    runUntilIdle();
    ASSERT_EQ(exchanges.state(), ExchangeState::Reporting);
    ASSERT_TRUE(link.isOpen());

    exchanges.interrupt();
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(exchanges.state(), ExchangeState::Idle);
    EXPECT_EQ(exchanges.lastOutcome().kind, OutcomeKind::Uploaded);
    EXPECT_FALSE(window.locked);

    exchanges.acknowledge(); // the box closing afterwards changes nothing
    EXPECT_EQ(window.outcomes.size(), 1u);

    exchanges.interrupt(); // nothing runs: nothing happens
    EXPECT_EQ(window.outcomes.size(), 1u);
}

// A line that echoes every byte (a loopback plug, a modem with echo on, the
// wrong port) gives the write frame back; the read-back drops it with the
// rest of what came before it asked, and what was heard is the echo of its
// own requests, never a byte of the Wi-Fi password or the passcode.
TEST_F(ExchangeFixture, EchoedWriteFrameShowsNoSecret)
{
    link.answer = [](const std::string &message) {
        return message;
    };
    exchanges.writeConfig();
    runUntilIdle();

    ASSERT_EQ(exchanges.lastOutcome().kind, OutcomeKind::NotConfirmed);
    const std::string &sample = exchanges.lastOutcome().heard.sample;
    EXPECT_EQ(sample.rfind("^PRINTCONFIGS^", 0), 0u) << sample;
    for (const std::string secret : {"978675645342", "60718"})
        EXPECT_EQ(JoinedDetails(window).find(secret.substr(0, 4)), std::string::npos)
            << JoinedDetails(window);
}

// A slow line echoes the frame in two pieces, the read-back's drops between
// them: what was heard still shows no secret, by place (the record's start
// came before the drop) and by value (the read-back knows what it sent).
TEST_F(ExchangeFixture, EchoedFrameCutByTheDropsShowsNoSecret)
{
    link.later = {{2100, kDefaultFrame.substr(0, 40)}, {3100, kDefaultFrame.substr(40)}};
    exchanges.writeConfig();
    runUntilIdle();

    ASSERT_EQ(exchanges.lastOutcome().kind, OutcomeKind::NotConfirmed);
    const std::string &sample = exchanges.lastOutcome().heard.sample;
    EXPECT_FALSE(sample.empty());
    for (const std::string secret : {"978675645342", "60718"})
        EXPECT_EQ(sample.find(secret.substr(0, 4)), std::string::npos) << sample;
}

TEST(ReceiveBufferTest, ShownMasksARecordAcrossADropButNotAcrossAClear)
{
    const std::string record = kDefaultRecord;
    const std::string password = "978675645342";
    ReceiveBuffer buffer;
    buffer.append("^WRITECONFIGS^[" + record.substr(0, 20));
    buffer.drop();
    buffer.append(record.substr(20));
    EXPECT_EQ(buffer.text(), record.substr(20)) << "the text itself is as received";
    EXPECT_EQ(buffer.shown().find(password), std::string::npos) << buffer.shown();
    EXPECT_EQ(buffer.shown().size(), buffer.text().size());

    buffer.clear(); // a new exchange starts a new stream
    buffer.append(record.substr(20));
    EXPECT_EQ(buffer.shown(), buffer.text());
}

// The sample is cut from the buffer masked as a whole: the blanks that the
// sample folds into one still count for the secrets' places.
TEST(DescribeHeardTest, MasksByPlaceBeforeCutting)
{
    ConfigTexts texts = kDefaults;
    texts[WifiSsid] = "";
    texts[WifiPassword] = "12345678901234567890123456789012345678901234567890";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {BuildWriteFrame(texts), "^WRITECONFIGS^[ ****************"},
        {"rst:0x1\r\n" + BuildWriteFrame(texts), "rst:0x1 ^WRITECONFIGS^[ ********"},
        // A frame cut before its record: nothing to mask.
        {"^WRITECONFIGS^", "^WRITECONFIGS^"},
        // The device's reply marker, even inside a frame, means a reply began.
        {"^WRITECONFIGS^[^CONFIGS^[", ""},
    };
    for (const auto &[buffer, sample] : cases)
        EXPECT_EQ(DescribeHeard(buffer).sample, sample) << buffer;
}

// ---------------------------------------------------------------- states

TEST_F(ExchangeFixture, EventsOutsideTheirStateChangeNothing)
{
    // Ticks and news with no exchange under way: no request, no message, timers off.
    pollTimer.enable();
    exchanges.pollTick();
    parseTimer.enable();
    exchanges.parseTick();
    exchanges.stepTick();
    exchanges.receive();
    exchanges.written();
    exchanges.acknowledge();
    exchanges.interrupt();
    EXPECT_TRUE(timeline.events.empty());
    EXPECT_FALSE(pollTimer.isEnabled());
    EXPECT_FALSE(parseTimer.isEnabled());
    EXPECT_TRUE(window.outcomes.empty());

    // A write while a read runs is not started (its button is locked).
    exchanges.startRead();
    const std::size_t before = timeline.events.size();
    exchanges.writeConfig();
    EXPECT_EQ(timeline.events.size(), before);
    EXPECT_EQ(exchanges.state(), ExchangeState::Pulsing);
    EXPECT_EQ(window.startedCount, 1);
}

class ThrowingHost : public FakeHost
{
public:
    using FakeHost::FakeHost;
    ConfigTexts configTexts() const override { throw std::runtime_error("no texts"); }
};

TEST(ExchangeFailure, AnUnexpectedFailureEndsTheExchangeAndSaysSo)
{
    Timeline timeline;
    FakeLink link{timeline};
    ThrowingHost window{timeline, link};
    FakeTimer pollTimer{timeline, timing::kPollIntervalMs};
    FakeTimer parseTimer{timeline, timing::kParseDelayMs};
    FakeStepTimer stepTimer{timeline};
    ConfigExchanges exchanges{link, window, pollTimer, parseTimer, stepTimer};
    window.exchanges = &exchanges;

    exchanges.writeConfig();

    // The exception's own words stay out of what the user sees.
    EXPECT_EQ(window.messages, std::vector<std::string>{"Unexpected failure inside the program: "
                                                        "the exchange was stopped."});
    EXPECT_EQ(exchanges.lastOutcome().failure, "no texts");
    EXPECT_EQ(exchanges.lastOutcome().kind, OutcomeKind::Failed);
    EXPECT_EQ(exchanges.state(), ExchangeState::Idle);
    EXPECT_FALSE(window.locked);
}

// A host whose own reporting fails still gets the end of the exchange, so
// that its window does not stay locked.
class FailingReportHost : public FakeHost
{
public:
    using FakeHost::FakeHost;
    void report(const ExchangeOutcome &) override { throw std::runtime_error("no box"); }
};

TEST(ExchangeFailure, AHostThatCannotReportIsStillToldTheEnd)
{
    Timeline timeline;
    FakeLink link{timeline};
    FailingReportHost window{timeline, link};
    FakeTimer pollTimer{timeline, timing::kPollIntervalMs};
    FakeTimer parseTimer{timeline, timing::kParseDelayMs};
    FakeStepTimer stepTimer{timeline};
    ConfigExchanges exchanges{link, window, pollTimer, parseTimer, stepTimer};
    window.exchanges = &exchanges;
    link.openFails = true;

    exchanges.startRead();

    EXPECT_EQ(exchanges.state(), ExchangeState::Idle);
    EXPECT_FALSE(window.locked);
    ASSERT_EQ(window.outcomes.size(), 1u);
    EXPECT_FALSE(link.isOpen());
}

#ifdef NDEBUG
// Release builds: a broken invariant is an exception the entry point turns
// into an unexpected failure (debug builds stop at an assert instead).
TEST(Invariant, BrokenInReleaseThrowsWithoutInternals)
{
    EXPECT_NO_THROW(CheckInvariant(true, "holds"));
    try {
        CheckInvariant(false, "the exchange took a step out of order");
        FAIL() << "no exception";
    } catch (const BrokenInvariant &broken) {
        EXPECT_STREQ(broken.what(), "the exchange took a step out of order");
    }
}
#endif

} // namespace
