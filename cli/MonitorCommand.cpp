#include "cli/MonitorCommand.h"

#include "cli/Commands.h"
#include "cli/SignalWatch.h"
#include "cli/StandardStreams.h"
#include "exchange/ExchangeOutcome.h"
#include "exchange/SharedLink.h"
#include "exchange/qt/QtExchangeAdapters.h"
#include "i18n/Translate.h"
#include "monitor/MonitorText.h"
#include "monitor/SerialMonitor.h"
#include "serial/SerialLine.h"
#include "settings/SettingsFile.h"
#include "util/ShownName.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace igate::cli {

namespace {

using monitor::SerialMonitor;

// Bytes are fed in pieces this small, so that a piece never finishes more
// lines than the monitor keeps and every line gets printed.
constexpr std::size_t kFeedPiece = 4096;
static_assert(kFeedPiece < SerialMonitor::kMaxLines);

std::string Word(const Message &message)
{
    return Translate(message).toStdString();
}

// On stderr as an exchange says it (ConsoleWindow::report).
void PrintOutcome(OutcomeKind kind, const std::vector<Message> &portDetail = {})
{
    ExchangeOutcome outcome = MakeOutcome(kind);
    outcome.portDetail = portDetail;
    const OutcomeWords words = WordOutcome(outcome);
    std::fprintf(stderr, "%s\n", qUtf8Printable(Translate(words.text)));
    for (const Message &line : words.details)
        std::fprintf(stderr, "%s\n", qUtf8Printable(Translate(line)));
}

// The secrets of a settings file, or an error naming what was wrong with it.
std::optional<std::vector<std::string>> SecretsOf(const QString &path, QString *error)
{
    const SettingsParse parse = LoadSettingsFile(path, MissingKeys::Allow);
    if (!parse.values) {
        *error = parse.error;
        return std::nullopt;
    }
    std::vector<std::string> secrets;
    for (const ConfigField field : {WifiPassword, AprsPasscode}) {
        if (const auto &value = (*parse.values)[field])
            secrets.push_back(*value);
    }
    return secrets;
}

// A private (0600) log file, written line by line as the lines end.
std::unique_ptr<QFile> OpenLog(const QString &path, QString *error)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        *error = QCoreApplication::translate(
                     "CommandLine", "%1: not a regular file; the log is only saved to files")
                     .arg(ShownName(path));
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate, owner)
        || !file->setPermissions(owner)) {
        *error = QCoreApplication::translate("CommandLine", "%1: cannot be written: %2")
                     .arg(ShownName(path), file->errorString());
        return nullptr;
    }
    return file;
}

class MonitorRun final : public LineWatcher
{
public:
    MonitorRun(const Options &options, std::unique_ptr<QFile> log)
        : options_(options)
        , log_(std::move(log))
        , shared_(line_)
        , restartTimer_(restartQTimer_)
        , signals_([this](int) { stop(kExitDone); })
    {
        QObject::connect(&line_, &SerialLine::dataArrived, &line_,
                         [this] { shared_.takeWaiting(); });
        QObject::connect(&line_, &SerialLine::lost, &line_, [this] { lose(); });
        QObject::connect(&restartQTimer_, &QTimer::timeout, &restartQTimer_,
                         [this] { shared_.endRestart(); });
    }

    void setSecrets(const std::vector<std::string> &secrets) { monitor_.setSecrets(secrets); }

    int run()
    {
        const ArmedSignals armed(signals_);
        if (!shared_.watch(options_.port->toStdString(), *this)) {
            PrintOutcome(OutcomeKind::PortError, shared_.watchFailure());
            return kExitFailed;
        }
        if (options_.reset) {
            if (shared_.startRestart(restartTimer_) == SharedLink::RestartStart::NoModemLines)
                std::fprintf(
                    stderr, "%s\n",
                    qUtf8Printable(QCoreApplication::translate(
                        "CommandLine", "note: the port has no DTR and RTS lines (a "
                                       "pseudo-terminal?); the device was not restarted")));
        }
        shared_.takeWaiting(); // what came before the event loop runs
        if (status_ < 0)
            loop_.exec();
        shared_.stopWatching();
        return status_;
    }

    // LineWatcher
    void received(std::string_view bytes) override
    {
        for (std::size_t at = 0; at < bytes.size() && status_ < 0; at += kFeedPiece) {
            monitor_.received(Now(), bytes.substr(at, kFeedPiece));
            printNew();
        }
    }
    void sent(std::string_view) override {} // monitor sends nothing

private:
    static std::int64_t Now() { return QDateTime::currentMSecsSinceEpoch(); }

    std::string timeText(std::int64_t ms) const
    {
        if (!options_.timestamps)
            return {};
        return QDateTime::fromMSecsSinceEpoch(ms)
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
            .toStdString();
    }

    void printNew()
    {
        std::string text;
        const std::uint64_t total = monitor_.totalLines();
        const std::uint64_t fresh = std::min<std::uint64_t>(total - printed_, monitor_.lineCount());
        for (std::size_t i = monitor_.lineCount() - fresh; i < monitor_.lineCount(); ++i) {
            const monitor::MonitorLine &line = monitor_.line(i);
            text += monitor::LogLine(line, timeText(line.timeMs), &Word);
            text += '\n';
        }
        printed_ = total;
        if (!text.empty())
            output(text);
    }

    void output(const std::string &text)
    {
        QString error;
        if (!WriteStandardOutput(text, &error))
            return fail(error);
        if (log_
            && (log_->write(text.data(), qint64(text.size())) != qint64(text.size())
                || !log_->flush()))
            return fail(QCoreApplication::translate("CommandLine", "%1: cannot be written: %2")
                            .arg(ShownName(log_->fileName()), log_->errorString()));
    }

    void fail(const QString &error)
    {
        PrintError(error);
        status_ = kExitFailed;
        loop_.quit();
    }

    void lose()
    {
        if (status_ >= 0)
            return;
        shared_.takeWaiting();
        monitor_.deviceLost(Now());
        printNew();
        PrintOutcome(OutcomeKind::Disconnected);
        stop(kExitFailed);
    }

    void stop(int status)
    {
        if (status_ >= 0)
            return;
        if (status == kExitDone) {
            monitor_.finish(); // what was under way is printed as it is
            printNew();
        }
        if (status_ < 0)
            status_ = status;
        loop_.quit();
    }

    const Options &options_;
    std::unique_ptr<QFile> log_;
    SerialLine line_;
    SharedLink shared_;
    QTimer restartQTimer_;
    QtStepTimer restartTimer_;
    SignalWatch signals_;
    SerialMonitor monitor_;
    QEventLoop loop_;
    std::uint64_t printed_ = 0;
    int status_ = -1; // the exit status, once known
};

} // namespace

int RunMonitor(const Options &options)
{
    if (StandardOutputClosed()) {
        PrintError(QCoreApplication::translate("CommandLine",
                                               "cannot write to standard output: it is closed"));
        return kExitFailed;
    }
    std::vector<std::string> secrets;
    if (options.settings) {
        QString error;
        const auto known = SecretsOf(*options.settings, &error);
        if (!known) {
            PrintError(error);
            return kExitUsage;
        }
        secrets = *known;
    }
    std::unique_ptr<QFile> log;
    if (options.output) {
        QString error;
        log = OpenLog(*options.output, &error);
        if (!log) {
            PrintError(error);
            return kExitFailed;
        }
    }
    MonitorRun run(options, std::move(log));
    run.setSecrets(secrets);
    return run.run();
}

} // namespace igate::cli
