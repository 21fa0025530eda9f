// The main window against igate-sim processes: what a user without hardware
// sees, and the device's awkward behaviours (silence, boot noise, chunked
// replies, an adapter pulled out in the middle of a read, a port in use).

#include "tests/e2e/E2eSupport.h"

#include "serial/SerialLine.h"
#include "tools/SimDevice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using igate::ConfigTexts;
using igate::e2e::kNoReplyMs;
using igate::e2e::kQuickMs;
using igate::e2e::TestSim;
using igate::e2e::WaitIdly;
using igate::e2e::WindowTest;

// Counts mouse events anywhere in the application.
class MouseCounter : public QObject
{
public:
    explicit MouseCounter(int &count)
        : count_(count)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            ++count_;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int &count_;
};

constexpr char kSerialPortError[] = "Serial Port Error!";
constexpr char kNoReply[] = "Serial data error. Please try again...";

// Settings unlike the window's defaults in every field.
const ConfigTexts kStoredSettings = {"Clubhouse-2G",   "a much longer passphrase of forty bytes!",
                                     "euro.aprs2.net", "N0CALL-7",
                                     "23456",          "r/10/20/30 t/m",
                                     "10152",          "7"};

class WindowWithSim : public WindowTest
{
protected:
    void TearDown() override
    {
        WindowTest::TearDown(); // closes the port before the devices go
        sims.clear();
    }

    // Starts igate-sim with these options; the device path, or "" (test
    // failed) when none came.
    std::string startSim(const QStringList &arguments)
    {
        sims.push_back(std::make_unique<TestSim>(arguments));
        const std::string path = sims.back()->waitForDevicePath();
        EXPECT_FALSE(path.empty()) << "no device line from igate-sim";
        return path;
    }
    TestSim &sim() { return *sims.back(); }
    // A settings file for --state holding these settings.
    QString stateFile(const ConfigTexts &settings)
    {
        const QString path = folder.filePath(QStringLiteral("settings"));
        std::string error;
        EXPECT_TRUE(igate::sim::SaveSettingsFile(path.toStdString(), settings, error)) << error;
        return path;
    }

    QTemporaryDir folder;
    std::vector<std::unique_ptr<TestSim>> sims;
};

TEST_F(WindowWithSim, ReadFillsTheFieldsWithTheDevicesSettings)
{
    const std::string port = startSim({"--state", stateFile(kStoredSettings), "--log"});
    ASSERT_FALSE(port.empty());
    ASSERT_NE(fields(), kStoredSettings);

    ASSERT_TRUE(readFrom(port));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(fields(), kStoredSettings);
    expectReadEnded();
    EXPECT_FALSE(form->LazSerial1->isOpen());
    EXPECT_EQ(sim().countEvent("rx PRINTCONFIGS"), 1);
}

TEST_F(WindowWithSim, WriteThenReadBackGivesTheSameSettings)
{
    const std::string port = startSim({"--log"});
    ASSERT_FALSE(port.empty());
    ConfigTexts written = kStoredSettings;
    written[igate::AprsLogin] = "dl1abc-3";
    setFields(written);

    ASSERT_TRUE(writeTo(port));
    EXPECT_EQ(messages, QStringList{"Config uploaded!"}) << details.join('|').toStdString();
    EXPECT_EQ(fields(), written) << "the read-back fills no field";
    EXPECT_FALSE(form->LazSerial1->isOpen());
    EXPECT_TRUE(WaitIdly([&] { return sim().countEvent("rx WRITECONFIGS ok") == 1; }, kQuickMs))
        << sim().output().toStdString();

    setFields(igate::sim::DefaultSettings());
    ASSERT_TRUE(readFrom(port));
    EXPECT_EQ(messages, QStringList{"Config uploaded!"});
    ConfigTexts expected = written;
    expected[igate::AprsLogin] = "DL1ABC-3";
    EXPECT_EQ(fields(), expected);
}

// Keys typed into a box while a write runs change nothing: the box and the
// device hold what was written when "Config uploaded!" shows, and the
// indicator names the stage ("writing", then "checking" for the read-back).
TEST_F(WindowWithSim, TypingDuringAWriteChangesNeitherTheBoxNorTheDevice)
{
    const QString state = stateFile(igate::sim::DefaultSettings());
    // Answers a second late: the read-back polls for a while.
    const std::string port = startSim({"--state", state, "--log", "--reply-delay", "1000"});
    ASSERT_FALSE(port.empty());
    ConfigTexts written = kStoredSettings;
    setFields(written);
    form->edtcom->setText(QString::fromStdString(port));
    QStringList words;
    QObject::connect(form.get(), &TForm1::readingIndicatorChanged, form.get(),
                     [&] { words << (form->Label13->isVisible() ? form->Label13->text() : ""); });
    const auto typeWhile = [&](igate::ExchangeState state) {
        EXPECT_TRUE(WaitIdly([&] { return form->exchanges().state() == state; }, kQuickMs));
        words << form->Label13->text();
        form->fieldEdit(igate::WifiSsid)->setFocus();
        QTest::keyClicks(form->fieldEdit(igate::WifiSsid), "Z");
        QTest::keyClick(form->fieldEdit(igate::WifiSsid), Qt::Key_Backspace);
        form->settingsFileActions()->loadFrom(folder.filePath("none.json"));
    };

    form->btWriteConfig->click();
    typeWhile(igate::ExchangeState::SettlingBeforeFrame);
    typeWhile(igate::ExchangeState::Polling);
    ASSERT_TRUE(WaitIdly([&] { return !form->exchanges().isBusy(); }, igate::e2e::kReadMs));

    EXPECT_EQ(messages, QStringList{"Config uploaded!"});
    EXPECT_EQ(fields(), written);
    ConfigTexts device;
    std::string error;
    ASSERT_TRUE(igate::sim::LoadSettingsFile(state.toStdString(), device, error)) << error;
    written[igate::MaxPacketsPerMinute] = "07"; // the simulator keeps the record's digits
    EXPECT_EQ(device, written);
    EXPECT_EQ(words, (QStringList{"writing", "writing", "checking", ""}));
    EXPECT_FALSE(form->fieldEdit(igate::WifiSsid)->isReadOnly());
}

// A read, a write and a read again with the keyboard alone, and no mouse event
// on the way: Tab to the Serial: box, Ctrl+R, Ctrl+U, Enter on a button.
TEST_F(WindowWithSim, KeyboardAloneReadsAndWrites)
{
    const std::string port = startSim({"--state", stateFile(kStoredSettings), "--log"});
    ASSERT_FALSE(port.empty());
    int mouseEvents = 0;
    MouseCounter counter(mouseEvents);
    qApp->installEventFilter(&counter);

    // Tab from the first box to Serial:, replace its text, read with Ctrl+R.
    form->fieldEdit(igate::WifiSsid)->setFocus();
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->edtcom);
    QTest::keyClick(form->edtcom, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->edtcom, QString::fromStdString(port));
    QTest::keyClick(form->edtcom, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(WaitIdly([&] { return !form->isReading(); }, igate::e2e::kReadMs));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(fields(), kStoredSettings);
    // The finished read is announced: the focus is on the first box. (The
    // offscreen platform leaves the closed port popup active; a window
    // manager gives the window its activation back.)
    form->activateWindow();
    WaitIdly([&] { return form->isActiveWindow(); }, kQuickMs);
    EXPECT_EQ(QApplication::focusWidget(), form->fieldEdit(igate::WifiSsid))
        << QApplication::focusWidget()->objectName().toStdString()
        << (QApplication::activePopupWidget() ? " popup open" : "");

    // Change the network name and write with Ctrl+U.
    QTest::keyClick(form->fieldEdit(igate::WifiSsid), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->fieldEdit(igate::WifiSsid), QStringLiteral("Keyboard"));
    QTest::keyClick(form->fieldEdit(igate::WifiSsid), Qt::Key_U, Qt::ControlModifier);
    // The write reads the settings back before it says they were uploaded.
    ASSERT_TRUE(WaitIdly([&] { return !form->exchanges().isBusy(); }, igate::e2e::kReadMs));
    EXPECT_EQ(messages, QStringList{"Config uploaded!"});
    EXPECT_TRUE(WaitIdly([&] { return sim().countEvent("rx WRITECONFIGS ok") == 1; }, kQuickMs));

    // Enter on the focused "Read Config" reads it back.
    form->btRead->setFocus();
    QTest::keyClick(form->btRead, Qt::Key_Return);
    ASSERT_TRUE(WaitIdly([&] { return !form->isReading(); }, igate::e2e::kReadMs));
    ConfigTexts expected = kStoredSettings;
    expected[igate::WifiSsid] = "Keyboard";
    EXPECT_EQ(fields(), expected);
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(mouseEvents, 0);
}

// The board resets when the port opens: zero bytes and bytes that are no
// UTF-8 come first, and every output arrives in 7-byte pieces.
TEST_F(WindowWithSim, BootNoiseAndAChunkedReplyStillRead)
{
    const std::string port = startSim({"--boot-noise", "--chunk", "7", "--log"});
    ASSERT_FALSE(port.empty());

    ASSERT_TRUE(readFrom(port));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(fields(), igate::sim::DefaultSettings());
    const QString log = sim().output();
    const qsizetype noise = log.indexOf(" tx BOOT\n");
    EXPECT_GE(noise, 0) << log.toStdString();
    EXPECT_LT(noise, log.indexOf(" rx PRINTCONFIGS\n")) << "the noise did not come first";
    EXPECT_EQ(form->exchanges().buffer().text().find('\0'), std::string::npos);
}

// The adapter goes away after the first request: the line is lost at once,
// the read ends with the port error (not 24 requests later with a data
// error), and the next device reads as usual.
TEST_F(WindowWithSim, HangUpInTheMiddleOfAReadEndsItAtOnce)
{
    const std::string port = startSim({"--silent", "--hangup-after", "1", "--log"});
    ASSERT_FALSE(port.empty());

    form->edtcom->setText(QString::fromStdString(port));
    form->btRead->click();
    ASSERT_TRUE(WaitIdly([&] { return !sim().isRunning(); }, kQuickMs))
        << sim().output().toStdString();
    EXPECT_EQ(sim().countEvent("line hangup"), 1) << sim().output().toStdString();
    ASSERT_TRUE(WaitIdly([&] { return !form->isReading(); }, kQuickMs));

    EXPECT_EQ(messages, QStringList{kSerialPortError});
    expectReadEnded();
    EXPECT_FALSE(form->LazSerial1->isOpen());
    EXPECT_LE(form->exchanges().readAttempts(), 2) << "no request after the next poll tick";

    messages.clear();
    const std::string next = startSim({});
    ASSERT_FALSE(next.empty());
    ASSERT_TRUE(readFrom(next));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(fields(), igate::sim::DefaultSettings());
}

TEST_F(WindowWithSim, PortHeldByAnotherProgramGivesThePortError)
{
    const std::string port = startSim({"--log"});
    ASSERT_FALSE(port.empty());
    QProcess holder;
    holder.start(QStringLiteral(IGATE_OPEN_PROBE), {"--hold", QString::fromStdString(port)});
    ASSERT_TRUE(WaitIdly([&] { return holder.canReadLine(); }, kQuickMs))
        << "the other program did not open the port";
    const ConfigTexts before = fields();

    form->edtcom->setText(QString::fromStdString(port));
    form->btRead->click();
    EXPECT_EQ(messages, QStringList{kSerialPortError});
    expectReadEnded();
    EXPECT_EQ(form->focusWidget(), static_cast<QWidget *>(form->edtcom));

    form->btWriteConfig->click();
    EXPECT_EQ(messages, (QStringList{kSerialPortError, kSerialPortError}));
    EXPECT_EQ(fields(), before);

    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(kQuickMs));
    // The device heard nothing from this program.
    EXPECT_EQ(sim().countEvent("rx PRINTCONFIGS"), 0);
    EXPECT_EQ(sim().countEvent("rx WRITECONFIGS ok"), 0);
}

} // namespace
