#pragma once

// Shared by the end-to-end tests: the main window with its messages recorded
// instead of shown in boxes, waits that sleep in the event loop, the CPU time
// of this process, and igate-sim as a child process.

#include "protocol/ConfigRecord.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"

#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <string>

namespace igate::e2e {

// Bounds for the waits; how long things take is never checked here.
constexpr int kQuickMs = 5000;    // for what follows at once (an open, a process start)
constexpr int kReadMs = 8000;     // a read that gets an answer (about 2.3 s)
constexpr int kNoReplyMs = 25000; // a read that runs out of requests (about 13 s)

// Handles events until condition() holds or timeoutMs have passed; returns
// condition() at the end. Between checks the thread sleeps in the event loop
// (igate::test::WaitFor keeps polling instead, and its own CPU use would hide
// that of the exchange under test).
inline bool WaitIdly(const std::function<bool()> &condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(10);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start();
    deadline.start(timeoutMs);
    loop.exec();
    return condition();
}

// User plus system CPU time of this process so far, in seconds.
inline double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + t.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One igate-sim process (IGATE_SIM, set by the build); stopped when it goes
// out of scope.
class SimProcess
{
public:
    explicit SimProcess(const QStringList &arguments)
    {
        process_.start(QStringLiteral(IGATE_SIM), arguments);
    }
    ~SimProcess() { stop(); }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // The device path from the first output line, or "" when none came.
    std::string waitForDevicePath()
    {
        static const QRegularExpression first(QStringLiteral("^Simulated iGate on (/\\S+)\n"));
        QRegularExpressionMatch match;
        WaitIdly([&] { return (match = first.match(output())).hasMatch(); }, kQuickMs);
        return match.captured(1).toStdString();
    }
    // Everything printed so far.
    QString output()
    {
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_;
    }
    // Number of --log lines "SECONDS EVENT" for this event (e.g. "rx PRINTCONFIGS").
    int countEvent(const QString &event)
    {
        const QRegularExpression line(QStringLiteral("^\\d+\\.\\d{3} ")
                                          + QRegularExpression::escape(event) + QStringLiteral("$"),
                                      QRegularExpression::MultilineOption);
        int count = 0;
        for (auto it = line.globalMatch(output()); it.hasNext(); it.next())
            ++count;
        return count;
    }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    void stop()
    {
        if (!isRunning())
            return;
        process_.terminate();
        if (!process_.waitForFinished(kQuickMs))
            process_.kill();
        process_.waitForFinished(kQuickMs);
    }

private:
    QProcess process_;
    QString output_;
};

// The main window, shown, with every message it would put in a box recorded.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->setMessagePresenter([this](const QString &message) { messages << message; });
        form->show();
        ASSERT_TRUE(WaitIdly([&] { return form->isActiveWindow(); }, kQuickMs));
    }
    void TearDown() override { form.reset(); }

    // Presses "Read Config" with the port name in the Serial box and waits
    // until the read has ended; false when it has not ended within timeoutMs.
    bool readFrom(const std::string &port, int timeoutMs = kReadMs)
    {
        form->edtcom->setText(QString::fromStdString(port));
        form->btRead->click();
        return WaitIdly([&] { return !form->isReading(); }, timeoutMs);
    }
    // Presses "Write Config"; the write runs inside the click.
    void writeTo(const std::string &port)
    {
        form->edtcom->setText(QString::fromStdString(port));
        form->btWriteConfig->click();
    }
    void setFields(const ConfigTexts &texts)
    {
        for (std::size_t field = 0; field < texts.size(); ++field)
            form->setConfigText(field, texts[field]);
    }
    ConfigTexts fields() const { return form->configTexts(); }

    // The state at the end of every read, whichever way it ended.
    void expectReadEnded() const
    {
        EXPECT_FALSE(form->isReading());
        EXPECT_TRUE(form->Label13->isHidden()) << "the reading indicator is still shown";
        EXPECT_TRUE(form->btRead->isEnabled());
        EXPECT_TRUE(form->btWriteConfig->isEnabled());
    }

    std::unique_ptr<TForm1> form;
    QStringList messages;
};

} // namespace igate::e2e
