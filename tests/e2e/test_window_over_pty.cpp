// The main window reads and writes a device that the test plays itself on a
// bare pseudo-terminal, with messages put together by hand.

#include "tests/e2e/E2eSupport.h"
#include "tests/support/Pty.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using igate::ConfigTexts;
using igate::e2e::kQuickMs;
using igate::e2e::WaitIdly;
using igate::e2e::WindowTest;
using igate::test::Pty;

constexpr std::string_view kPrintRequest = "^PRINTCONFIGS^\n";

std::string Padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A record as the device stores it, with the login in lower case.
std::string DeviceRecord(const std::string &login)
{
    return Padded("Clubhouse-2G", 30)                               // Wi-Fi network
           + Padded("a much longer passphrase of forty bytes!", 50) // Wi-Fi password
           + Padded("euro.aprs2.net", 30)                           // APRS-IS server
           + Padded(login, 10)                                      // login
           + Padded("12345", 10)                                    // passcode
           + Padded("r/48.1/11.6/50 t/poimqstunw", 50)              // filter
           + Padded("10152", 5)                                     // server port
           + "07";                                                  // packets per minute
}

// What the window shows after reading DeviceRecord("dl1abc-3").
const ConfigTexts kShown = {"Clubhouse-2G",   "a much longer passphrase of forty bytes!",
                            "euro.aprs2.net", "dl1abc-3",
                            "12345",          "r/48.1/11.6/50 t/poimqstunw",
                            "10152",          "7"};

// Plays the device on the master side: answers every print request with
// some status text and the reply around its record, stores the record of a
// write frame, and keeps everything the host sends.
class PtyDevice
{
public:
    explicit PtyDevice(std::string record)
        : record_(std::move(record))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { pump(); });
        timer_.start(5);
    }

    const Pty &pty() const { return pty_; }
    // Handles what has arrived so far.
    void pump()
    {
        const std::string got = pty_.readAvailable(0);
        received += got;
        pending_ += got;
        for (std::size_t at; (at = pending_.find(kPrintRequest)) != std::string::npos;) {
            pending_.erase(0, at + kPrintRequest.size());
            ++printRequests;
            pty_.write("iGate v2.1 ready\r\nWiFi connected\r\n^CONFIGS^[" + record_ + "]^");
        }
        static const std::string kWriteStart = "^WRITECONFIGS^[";
        const std::size_t frameEnd = kWriteStart.size() + igate::kConfigRecordSize;
        for (std::size_t at; (at = pending_.find(kWriteStart)) != std::string::npos
                             && pending_.size() >= at + frameEnd;) {
            record_ = pending_.substr(at + kWriteStart.size(), igate::kConfigRecordSize);
            pending_.erase(0, at + frameEnd);
        }
    }

    std::string received;
    int printRequests = 0;

private:
    Pty pty_;
    std::string record_;
    std::string pending_;
    QTimer timer_;
};

class WindowOverPty : public WindowTest
{
};

TEST_F(WindowOverPty, ReadFillsTheFieldsAndWriteSendsTheRecordBack)
{
    PtyDevice device(DeviceRecord("dl1abc-3"));
    ASSERT_TRUE(device.pty().isValid()) << device.pty().error();
    ASSERT_EQ(DeviceRecord("dl1abc-3").size(), igate::kConfigRecordSize);
    ASSERT_NE(fields(), kShown);

    ASSERT_TRUE(readFrom(device.pty().slavePath()));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(fields(), kShown);
    EXPECT_EQ(device.printRequests, 1);
    EXPECT_EQ(device.received, kPrintRequest);

    device.received.clear();
    ASSERT_TRUE(writeTo(device.pty().slavePath()));
    EXPECT_EQ(messages, QStringList{"Config uploaded!"});
    const std::string frame = "^WRITECONFIGS^[" + DeviceRecord("DL1ABC-3") + "]^WRITECONFIGS^\n";
    ASSERT_EQ(frame.size(), 218u);
    EXPECT_EQ(device.received, frame + std::string(kPrintRequest));
    EXPECT_EQ(device.printRequests, 2);
}

} // namespace
