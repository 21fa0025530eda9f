#include "cli/ConsoleWindow.h"

#include "i18n/Translate.h"
#include "settings/SettingsFile.h"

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

void ProgressLine::show(const std::string &text)
{
    if (!enabled_)
        return;
    std::fprintf(stream_, "\r\033[K%s", text.c_str());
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

void ConsoleWindow::setReadingIndicatorVisible(bool)
{
}

void ConsoleWindow::setBusy(bool busy)
{
    if (busy)
        progress_.show(busyText_);
    else
        progress_.clear();
}

void ConsoleWindow::showMessage(const std::string &text)
{
    progress_.clear();
    std::fprintf(stderr, "%s\n", text.c_str());
}

void ConsoleWindow::showOutcome(const ExchangeOutcome &outcome)
{
    // Fields by the keys the command line and its files use.
    const OutcomeWords words = WordOutcome(outcome, &SettingKeyForField);
    showMessage(Translate(words.text).toStdString());
    for (const Message &line : words.details)
        std::fprintf(stderr, "%s\n", qUtf8Printable(Translate(line)));
}

void ConsoleWindow::exchangeEnded(const ExchangeOutcome &)
{
    if (ended_)
        ended_();
}

} // namespace igate::cli
