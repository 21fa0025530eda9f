#include "cli/AprsTestCommand.h"

#include "aprsis/LoginTestReport.h"
#include "aprsis/qt/QtLoginTest.h"
#include "cli/Commands.h"
#include "cli/ConsoleWindow.h"
#include "cli/DeviceSession.h"
#include "cli/SignalWatch.h"
#include "cli/StandardStreams.h"
#include "i18n/Translate.h"
#include "igate/Version.h"
#include "serial/TraceFile.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace igate::cli {

namespace {

using aprsis::QtLoginTest;

// The settings to try: from the file, or read from the device as the read
// command reads them. kExitDone, or the exit status after saying why not.
int LoadTexts(const Options &options, ConfigTexts &texts)
{
    if (!options.port) {
        const SettingsParse parse
            = LoadSettingsFile(options.operands.value(0), MissingKeys::Refuse);
        if (!parse.values) {
            PrintError(parse.error);
            return kExitUsage;
        }
        for (std::size_t i = 0; i < kFieldCount; ++i)
            texts[i] = (*parse.values)[i].value_or(std::string());
        return kExitDone;
    }
    DeviceSession session(options);
    if (!session.isReady()) {
        PrintError(session.error());
        return kExitFailed;
    }
    const bool read = session.read(texts);
    QString error;
    if (!session.finishTrace(&error)) {
        PrintError(error);
        return kExitFailed;
    }
    return read ? kExitDone : kExitFailed;
}

// The conversation with the server in the trace file, after what the device
// read put there (the passcode is masked by the test itself).
class ConversationTrace
{
public:
    explicit ConversationTrace(const QString &path)
        : file_(path)
    {
        clock_.start();
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
            failure_ = file_.errorString();
    }
    void write(const QString &line)
    {
        if (!failure_.isEmpty())
            return;
        const QByteArray text
            = QStringLiteral("%1 ms APRS-IS %2\n").arg(clock_.elapsed(), 8).arg(line).toUtf8();
        if (file_.write(text) != text.size() || !file_.flush())
            failure_ = file_.errorString();
    }
    // Empty when every line got through.
    QString finish()
    {
        if (file_.isOpen())
            file_.close();
        if (failure_.isEmpty() && file_.error() != QFileDevice::NoError)
            failure_ = file_.errorString();
        return failure_.isEmpty() ? QString()
                                  : QStringLiteral("%1: %2").arg(file_.fileName(), failure_);
    }

private:
    QFile file_;
    QElapsedTimer clock_;
    QString failure_;
};

// Runs the test in an event loop until it ends; Ctrl+C ends it early.
void RunTest(QtLoginTest &test, ConversationTrace *trace)
{
    ProgressLine progress(stderr);
    const auto showProgress = [&] {
        if (test.isRunning())
            progress.show(
                Translate(aprsis::ProgressMessage(test.result(), test.countingElapsedMs())));
    };
    QEventLoop loop;
    QTimer ticker; // the counting seconds go on without events
    ticker.setInterval(1000);
    QObject::connect(&ticker, &QTimer::timeout, &loop, showProgress);
    QObject::connect(&test, &QtLoginTest::changed, &loop, showProgress);
    QObject::connect(&test, &QtLoginTest::ended, &loop, &QEventLoop::quit);
    if (trace)
        QObject::connect(&test, &QtLoginTest::traceLine, &loop, [trace](const QString &line) {
            try {
                trace->write(line);
            } catch (...) {
            }
        });
    SignalWatch interrupts([&test](int) { test.cancel(); });
    const ArmedSignals armed(interrupts);
    ticker.start();
    test.start();
    if (test.isRunning())
        loop.exec();
    progress.clear();
}

} // namespace

int RunAprsTest(const Options &options)
{
    std::unique_ptr<ConversationTrace> trace;
    if (options.trace && !options.port) {
        // Without a device read, the file is begun here.
        QString error;
        std::unique_ptr<TraceFile> file = TraceFile::Create(*options.trace, false, &error);
        if (!file || !file->finish(&error)) {
            PrintError(error);
            return kExitFailed;
        }
    }
    ConfigTexts texts;
    if (const int status = LoadTexts(options, texts); status != kExitDone)
        return status;
    const aprsis::PreparedTest prepared
        = aprsis::PrepareLoginTest(texts, options.seconds.value_or(aprsis::kDefaultCountSeconds),
                                   "igate-config", IGATE_VERSION);
    if (!prepared.plan) {
        PrintError(Translate(prepared.refusal));
        return kExitUsage;
    }
    if (options.trace)
        trace = std::make_unique<ConversationTrace>(*options.trace);

    QtLoginTest test(*prepared.plan);
    RunTest(test, trace.get());

    const aprsis::TestResult &result = test.result();
    std::string facts;
    for (const Message &fact : aprsis::ResultFacts(result))
        facts += Translate(fact).toStdString() + "\n";
    QString error;
    bool written = WriteStandardOutput(facts, &error);
    if (!written)
        PrintError(error);
    if (const auto problem = aprsis::ResultProblem(result))
        PrintError(Translate(*problem));
    if (trace) {
        if (const QString failure = trace->finish(); !failure.isEmpty()) {
            PrintError(failure);
            written = false;
        }
    }
    return aprsis::LoginVerified(result) && written ? kExitDone : kExitFailed;
}

} // namespace igate::cli
