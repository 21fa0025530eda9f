// The port shared by the exchanges and the device monitor, over a recording
// fake line: what the line is asked to do, and what the watcher hears.

#include "exchange/SharedLink.h"

#include "exchange/LinePulse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using igate::SharedLink;

class RecordingLine : public igate::SerialLink
{
public:
    std::vector<std::string> calls;
    std::string waiting; // bytes the port holds
    bool lost = false;
    bool refuseLines = false;
    bool failOpen = false;

    void setDevice(const std::string &name) override { calls.push_back("device " + name); }
    bool open() override { return doOpen("open"); }
    bool openLeavingModemLines() override { return doOpen("open leaving lines"); }
    void close() override
    {
        calls.push_back("close");
        open_ = false;
        waiting.clear();
    }
    bool isOpen() const override { return open_; }
    bool isLost() const override { return lost; }
    bool send(std::string_view bytes) override
    {
        calls.push_back("send " + std::string(bytes));
        return open_ && !lost;
    }
    std::optional<std::string> readWaiting() override
    {
        if (!open_)
            return std::nullopt;
        std::string bytes;
        bytes.swap(waiting);
        return bytes;
    }
    void discardInput() override
    {
        calls.push_back("flush");
        waiting.clear();
    }
    void setDtr(bool on) override { calls.push_back(on ? "DTR on" : "DTR off"); }
    void setRts(bool on) override { calls.push_back(on ? "RTS on" : "RTS off"); }
    bool modemLinesRefused() const override { return refuseLines; }
    std::vector<igate::Message> openFailure() const override
    {
        return {igate::MakeMessage("", "no such port")};
    }

private:
    bool doOpen(const char *how)
    {
        calls.push_back(how);
        if (failOpen)
            return false;
        open_ = true;
        return true;
    }
    bool open_ = false;
};

class Ears : public igate::LineWatcher
{
public:
    std::string heard;
    std::string sentBytes;
    void received(std::string_view bytes) override { heard += bytes; }
    void sent(std::string_view bytes) override { sentBytes += bytes; }
};

class NoTimer : public igate::StepTimer
{
public:
    int started = 0;
    void start(int ms) override { started = ms; }
    void stop() override {}
    bool isRunning() const override { return started > 0; }
};

// Without a watcher the link passes everything through.
TEST(SharedLink, PassesThroughWhileNobodyWatches)
{
    RecordingLine line;
    SharedLink link(line);
    link.setDevice("/dev/ttyUSB0");
    ASSERT_TRUE(link.open());
    link.discardInput();
    link.close();
    EXPECT_EQ(line.calls,
              (std::vector<std::string>{"device /dev/ttyUSB0", "open", "flush", "close"}));
}

// While watched: the exchange joins the open port, its traffic is heard,
// the read-back's drop hands the bytes to the watcher instead of flushing,
// and its close drops the lines but keeps the port for the watcher.
TEST(SharedLink, AnExchangeJoinsTheWatchedPortAndEveryByteIsHeard)
{
    RecordingLine line;
    SharedLink link(line);
    Ears ears;
    ASSERT_TRUE(link.watch("/dev/ttyUSB0", ears));
    line.waiting = "boot log\n";
    link.takeWaiting();
    EXPECT_EQ(ears.heard, "boot log\n");

    link.setDevice("/dev/ttyUSB0");
    line.calls.clear();
    ASSERT_TRUE(link.open());
    EXPECT_TRUE(line.calls.empty()) << "no second open, nothing flushed";
    ASSERT_TRUE(link.send("^PRINTCONFIGS^\n"));
    EXPECT_EQ(ears.sentBytes, "^PRINTCONFIGS^\n");
    line.waiting = "before the drop";
    link.takeWaiting(); // the exchange has the port: it reads, not the watcher
    EXPECT_EQ(ears.heard, "boot log\n");
    link.discardInput();
    EXPECT_EQ(ears.heard, "boot log\nbefore the drop");
    line.waiting = "reply\n";
    EXPECT_EQ(link.readWaiting(), std::optional<std::string>("reply\n"));
    EXPECT_EQ(ears.heard, "boot log\nbefore the drop"
                          "reply\n");

    line.calls.clear();
    line.waiting = "after\n";
    link.close();
    EXPECT_EQ(line.calls, (std::vector<std::string>{"RTS off", "DTR off"}));
    EXPECT_TRUE(line.isOpen());
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(ears.heard, "boot log\nbefore the drop"
                          "reply\n"
                          "after\n");

    link.stopWatching();
    EXPECT_FALSE(line.isOpen());
}

TEST(SharedLink, RefusesAnotherPortEitherWay)
{
    RecordingLine line;
    SharedLink link(line);
    Ears ears;
    ASSERT_TRUE(link.watch("/dev/ttyUSB0", ears));
    link.setDevice("/dev/ttyUSB1");
    EXPECT_FALSE(link.open());
    ASSERT_EQ(link.openFailure().size(), 1u);
    EXPECT_NE(igate::FormatMessage(link.openFailure()[0]).find("/dev/ttyUSB0"), std::string::npos);
    link.stopWatching();

    link.setDevice("/dev/ttyUSB1");
    ASSERT_TRUE(link.open());
    EXPECT_FALSE(link.watch("/dev/ttyUSB0", ears));
    ASSERT_EQ(link.watchFailure().size(), 1u);
    EXPECT_NE(igate::FormatMessage(link.watchFailure()[0]).find("/dev/ttyUSB1"), std::string::npos);
    link.close();

    line.failOpen = true;
    EXPECT_FALSE(link.watch("/dev/ttyUSB2", ears));
    ASSERT_EQ(link.watchFailure().size(), 1u);
    EXPECT_EQ(igate::FormatMessage(link.watchFailure()[0]), "no such port");
}

// The restart is the exchanges' pulse, DTR first, held on the timer for a
// read's hold; a port without modem lines says so and ends the pulse.
TEST(SharedLink, RestartRunsTheReadsPulseAndSendsNothing)
{
    RecordingLine line;
    SharedLink link(line);
    Ears ears;
    NoTimer hold;
    EXPECT_EQ(link.startRestart(hold), SharedLink::RestartStart::NotWatching);
    ASSERT_TRUE(link.watch("/dev/ttyUSB0", ears));
    line.calls.clear();
    EXPECT_EQ(link.startRestart(hold), SharedLink::RestartStart::Started);
    EXPECT_EQ(hold.started, igate::timing::kReadLineHoldMs);
    link.endRestart();
    EXPECT_EQ(line.calls, (std::vector<std::string>{"DTR on", "RTS on", "DTR off", "RTS off"}));

    line.refuseLines = true;
    line.calls.clear();
    EXPECT_EQ(link.startRestart(hold), SharedLink::RestartStart::NoModemLines);
    EXPECT_FALSE(link.isRestarting());
    EXPECT_EQ(line.calls, (std::vector<std::string>{"DTR on", "RTS on", "DTR off", "RTS off"}));

    link.setDevice("/dev/ttyUSB0");
    ASSERT_TRUE(link.open());
    EXPECT_EQ(link.startRestart(hold), SharedLink::RestartStart::ExchangeBusy);
}

} // namespace
