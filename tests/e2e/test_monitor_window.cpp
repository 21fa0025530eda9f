// The window's device monitor against igate-sim: the simulator's start-up
// log, a read's traffic masked, Pause, Clear, Save, a lost device and
// Reconnect.

#include "tests/e2e/E2eSupport.h"

#include "serial/SerialLine.h"
#include "tools/SimDevice.h"
#include "ui/MonitorAction.h"
#include "ui/MonitorModel.h"
#include "ui/MonitorWindow.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

using igate::ConfigTexts;
using igate::e2e::kQuickMs;
using igate::e2e::kReadMs;
using igate::e2e::TestSim;
using igate::e2e::WaitIdly;
using igate::e2e::WindowTest;

constexpr int kStartUpMs = 10000; // the simulator's start-up log takes about 3 s

const ConfigTexts kStored = {"Clubhouse-2G",   "a much longer passphrase of forty bytes!",
                             "euro.aprs2.net", "N0CALL-7",
                             "23456",          "r/10/20/30 t/m",
                             "10152",          "7"};

class MonitorWindowWithSim : public WindowTest
{
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        sim.reset();
    }
    std::string startSim(const QStringList &extra = {})
    {
        const QString state = folder.filePath(QStringLiteral("settings"));
        std::string error;
        EXPECT_TRUE(igate::sim::SaveSettingsFile(state.toStdString(), kStored, error)) << error;
        sim = std::make_unique<TestSim>(QStringList{"--state", state, "--log"} + extra);
        const std::string path = sim->waitForDevicePath();
        EXPECT_FALSE(path.empty());
        return path;
    }
    // Ctrl+M on the main window, on port.
    MonitorWindow *openMonitor(const std::string &port)
    {
        form->edtcom->setText(QString::fromStdString(port));
        QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
        return form->monitorAction()->window();
    }
    static QStringList rows(MonitorWindow &monitor)
    {
        QStringList texts;
        for (int row = 0; row < monitor.model()->rowCount(); ++row)
            texts << monitor.model()->index(row).data().toString();
        return texts;
    }
    static bool shows(MonitorWindow &monitor, const QString &text, int timeoutMs = kStartUpMs)
    {
        return WaitIdly([&] { return rows(monitor).join('\n').contains(text); }, timeoutMs);
    }

    QTemporaryDir folder;
    std::unique_ptr<TestSim> sim;
};

TEST_F(MonitorWindowWithSim, ShowsTheStartUpLogAndAReadsTrafficMasked)
{
    const std::string port = startSim();
    ASSERT_FALSE(port.empty());
    MonitorWindow *monitor = openMonitor(port);
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_TRUE(monitor->isWatching()) << monitor->statusText().toStdString();
    ASSERT_TRUE(shows(*monitor, "iGate running")) << rows(*monitor).join('\n').toStdString();
    // Before the read the window does not know the passcode: the log shows it.
    EXPECT_TRUE(rows(*monitor).join('\n').contains("pass 23456"));

    ASSERT_TRUE(readFrom(port, kReadMs));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(fields(), kStored);
    // The monitor goes on: the port stays open for it.
    EXPECT_TRUE(monitor->isWatching());
    EXPECT_TRUE(form->LazSerial1->isOpen());
    ASSERT_TRUE(shows(*monitor, "[settings reply]", kQuickMs));
    const QString all = rows(*monitor).join('\n');
    EXPECT_TRUE(all.contains("> [print request]")) << all.toStdString();
    // The read's own reply is masked by position, and the passcode the read
    // brought into the window is hidden by value, in the earlier login line too.
    EXPECT_FALSE(all.contains("23456")) << all.toStdString();
    EXPECT_FALSE(all.contains("a much longer passphrase")) << all.toStdString();
    EXPECT_TRUE(all.contains("pass \u2022\u2022\u2022\u2022")) << all.toStdString();

    // The read joined the monitor's open port: one open in all.
    EXPECT_EQ(sim->countEvent("line open"), 1) << sim->output().toStdString();

    QTest::keyClick(monitor, Qt::Key_Escape);
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_FALSE(form->LazSerial1->isOpen()) << "closing the monitor lets the port go";
}

TEST_F(MonitorWindowWithSim, PauseClearAndSave)
{
    const std::string port = startSim({"--status-interval", "200"});
    ASSERT_FALSE(port.empty());
    MonitorWindow *monitor = openMonitor(port);
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(shows(*monitor, "Status: "));

    auto *pause = monitor->findChild<QPushButton *>("btMonitorPause");
    pause->click();
    ASSERT_TRUE(monitor->isPaused());
    const int shown = monitor->model()->rowCount();
    const std::size_t kept = monitor->monitor().lineCount();
    ASSERT_TRUE(WaitIdly([&] { return monitor->monitor().lineCount() > kept + 2; }, kStartUpMs));
    EXPECT_EQ(monitor->model()->rowCount(), shown) << "a paused view stays as it is";
    pause->click();
    EXPECT_FALSE(monitor->isPaused());
    EXPECT_GE(monitor->model()->rowCount(), int(kept + 2));

    monitor->findChild<QPushButton *>("btMonitorClear")->click();
    EXPECT_LE(monitor->model()->rowCount(), 1); // a line under way may come at once
    ASSERT_TRUE(shows(*monitor, "Status: "));

    const QString path = folder.filePath(QStringLiteral("monitor.txt"));
    monitor->setSaveChooser([&](const QString &proposed, auto chosen) {
        EXPECT_TRUE(proposed.endsWith(".txt"));
        chosen(path);
    });
    monitor->findChild<QPushButton *>("btMonitorSave")->click();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << monitor->statusText().toStdString();
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains("Status: ")) << text.toStdString();
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(MonitorWindowWithSim, LostDeviceStopsAndReconnectStartsAgain)
{
    const std::string port = startSim();
    ASSERT_FALSE(port.empty());
    MonitorWindow *monitor = openMonitor(port);
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(shows(*monitor, "ESP32 APRS iGate"));
    auto *reconnect = monitor->findChild<QPushButton *>("btMonitorReconnect");
    EXPECT_FALSE(reconnect->isEnabled());

    sim.reset(); // the device goes away
    ASSERT_TRUE(WaitIdly([&] { return !monitor->isWatching(); }, kQuickMs));
    ASSERT_TRUE(shows(*monitor, "The device was disconnected.", kQuickMs));
    EXPECT_TRUE(WaitIdly([&] { return reconnect->isEnabled(); }, kQuickMs));
    EXPECT_FALSE(form->LazSerial1->isOpen());

    const std::string again = startSim();
    ASSERT_FALSE(again.empty());
    form->edtcom->setText(QString::fromStdString(again));
    reconnect->click();
    EXPECT_TRUE(monitor->isWatching()) << monitor->statusText().toStdString();
    ASSERT_TRUE(WaitIdly([&] { return rows(*monitor).join('\n').count("ESP32 APRS iGate") >= 2; },
                         kStartUpMs));
}

TEST_F(MonitorWindowWithSim, PortThatCannotBeOpenedIsDiagnosed)
{
    MonitorWindow *monitor = openMonitor(folder.filePath("no-such-port").toStdString());
    ASSERT_NE(monitor, nullptr);
    EXPECT_FALSE(monitor->isWatching());
    EXPECT_TRUE(monitor->statusText().contains("There is no serial port"))
        << monitor->statusText().toStdString();
    EXPECT_TRUE(monitor->findChild<QPushButton *>("btMonitorReconnect")->isEnabled());
    // The window's own reads still work on another port meanwhile.
    EXPECT_FALSE(form->LazSerial1->isOpen());
}

TEST_F(MonitorWindowWithSim, IsInTheContextMenuWithItsKey)
{
    QAction *action = form->monitorAction()->action();
    EXPECT_TRUE(form->actions().contains(action));
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    MonitorWindow *monitor = openMonitor(folder.filePath("none").toStdString());
    ASSERT_NE(monitor, nullptr);
    for (QPushButton *button : monitor->findChildren<QPushButton *>())
        EXPECT_TRUE(button->text().contains('&')) << button->text().toStdString();
    EXPECT_FALSE(monitor->view()->accessibleName().isEmpty());
}

} // namespace
