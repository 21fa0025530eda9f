#include "cli/ConsoleWindow.h"

#include "i18n/Translate.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>

#include <unistd.h>

namespace igate::cli {

ProgressLine::ProgressLine(std::FILE *stream)
    : stream_(stream)
    , enabled_(isatty(fileno(stream)) == 1)
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::show(const QString &text)
{
    if (!enabled_)
        return;
    std::fprintf(stream_, "\r\033[K%s", qUtf8Printable(text));
    std::fflush(stream_);
    shown_ = true;
}

void ProgressLine::clear()
{
    if (!shown_)
        return;
    std::fprintf(stream_, "\r\033[K");
    std::fflush(stream_);
    shown_ = false;
}

ConsoleWindow::ConsoleWindow(const std::string &port, ProgressLine &progress)
    : port_(port)
    , progress_(progress)
{
}

void ConsoleWindow::stageChanged(ExchangeStage stage)
{
    switch (stage) {
    case ExchangeStage::Idle:
        progress_.clear();
        return;
    case ExchangeStage::Reading:
        progress_.show(QCoreApplication::translate("CommandLine", "resetting the device"));
        return;
    case ExchangeStage::Writing:
        progress_.show(QCoreApplication::translate("CommandLine", "writing"));
        return;
    case ExchangeStage::Checking:
        progress_.show(QCoreApplication::translate("CommandLine", "reading the settings back"));
        return;
    }
}

void ConsoleWindow::report(const ExchangeOutcome &outcome)
{
    // Fields by the keys the command line and its files use.
    const OutcomeWords words = WordOutcome(outcome, &SettingKeyForField);
    progress_.clear();
    std::fprintf(stderr, "%s\n", qUtf8Printable(Translate(words.text)));
    for (const Message &line : words.details)
        std::fprintf(stderr, "%s\n", qUtf8Printable(Translate(line)));
    if (acknowledge_)
        acknowledge_();
}

void ConsoleWindow::ended(const ExchangeOutcome &outcome)
{
    progress_.clear();
    if (outcome.kind == OutcomeKind::Interrupted) {
        QString line = Translate(WordOutcome(outcome).text);
        if (outcome.interrupted != InterruptPoint::NothingSent)
            line += QLatin1Char(' ')
                    + QCoreApplication::translate("CommandLine", "Run \"igate-config read --port "
                                                                 "%1\" to see what the device "
                                                                 "holds.")
                          .arg(QString::fromStdString(port_));
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    }
    if (ended_)
        ended_();
}

} // namespace igate::cli
