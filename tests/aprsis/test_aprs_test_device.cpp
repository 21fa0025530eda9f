// aprs-test --port: the settings are read from the device (igate-sim on a
// pseudo-terminal) as the read command reads them, then tried on our own
// APRS-IS server.

#include "tools/AprsIsSim.h"
#include "tools/SimDevice.h"

#include "tests/support/WaitFor.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using igate::test::WaitFor;

constexpr int kBoundMs = 30000; // a bound, never waited for

TEST(AprsTestDevice, TriesTheSettingsTheDeviceHolds)
{
    igate::sim::AprsIsSimBehaviour behaviour;
    behaviour.packetsPerMinute = 600;
    igate::sim::AprsIsSim server(behaviour);
    ASSERT_TRUE(server.listen());

    const QTemporaryDir dir;
    const QString state = dir.filePath("device.json");
    const igate::ConfigTexts settings{"HamShack",
                                      "wifi-secret",
                                      "127.0.0.1",
                                      "N0CALL-10",
                                      "13023",
                                      "m/50",
                                      std::to_string(server.port()),
                                      "7"};
    std::string error;
    ASSERT_TRUE(igate::sim::SaveSettingsFile(state.toStdString(), settings, error)) << error;
    QProcess device;
    device.start(IGATE_SIM, {"--state", state});
    static const QRegularExpression started("^Simulated iGate on (/\\S+)\n");
    QRegularExpressionMatch match;
    QString deviceOut;
    ASSERT_TRUE(WaitFor(
        [&] {
            deviceOut += QString::fromUtf8(device.readAllStandardOutput());
            return (match = started.match(deviceOut)).hasMatch();
        },
        kBoundMs));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(IGATE_CONFIG, {"aprs-test", "--port", match.captured(1), "--seconds", "1"});
    // The server runs in this process: its events must be handled meanwhile.
    ASSERT_TRUE(WaitFor([&] { return program.state() == QProcess::NotRunning; }, kBoundMs));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("verified (server T2SIM)")) << out.toStdString();
    EXPECT_TRUE(out.contains("the iGate sends at most 7 a minute to RF.")) << out.toStdString();
    EXPECT_FALSE(out.contains("13023"));
    EXPECT_FALSE(err.contains("13023"));
    ASSERT_EQ(server.receivedLines().size(), 1);
    EXPECT_TRUE(server.receivedLines().first().startsWith("user N0CALL-15 pass 13023 vers "));
    device.terminate();
    device.waitForFinished(kBoundMs);
}

} // namespace
