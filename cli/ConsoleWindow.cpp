#include "cli/ConsoleWindow.h"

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

void ConsoleWindow::reset()
{
    fieldsSet_ = 0;
    messages_.clear();
}

void ConsoleWindow::setConfigText(std::size_t field, const std::string &text)
{
    if (field >= kFieldCount)
        return;
    texts_[field] = text;
    ++fieldsSet_;
}

void ConsoleWindow::setReadingIndicatorVisible(bool visible)
{
    if (!visible && readEnded_)
        readEnded_();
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
    messages_.push_back(text);
    std::fprintf(stderr, "%s\n", text.c_str());
}

void ConsoleWindow::showPortError(const std::string &detail)
{
    progress_.clear();
    messages_.push_back(messages::kSerialPortError);
    std::fprintf(stderr, "%s\n", messages::kSerialPortError);
    if (!detail.empty())
        std::fprintf(stderr, "%s\n", detail.c_str());
}

} // namespace igate::cli
