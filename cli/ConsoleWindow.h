#pragma once

// The exchanges' window seam for the command line: messages and progress go
// to stderr, the texts a read sets are collected, the texts to write are
// handed over.

#include "exchange/ConfigExchanges.h"

#include <cstdio>
#include <functional>
#include <string>

namespace igate::cli {

// One status line on a terminal, rewritten in place; nothing at all when the
// stream is not a terminal (a pipe, a file, a test).
class ProgressLine
{
public:
    explicit ProgressLine(std::FILE *stream);
    ~ProgressLine();

    void show(const std::string &text);
    void clear();
    bool enabled() const { return enabled_; }

private:
    std::FILE *stream_ = nullptr;
    bool enabled_ = false;
    bool shown_ = false;
};

class ConsoleWindow final : public ExchangeWindow
{
public:
    ConsoleWindow(const std::string &port, ProgressLine &progress);

    // Called whenever an exchange ends, on every path, after its close.
    void setEndedHandler(std::function<void()> handler) { ended_ = std::move(handler); }

    // What the progress line says while the exchange blocks (the line pulse
    // of a read, the whole of a write).
    void setBusyText(const std::string &text) { busyText_ = text; }
    // Before a write: the texts it sends.
    void setTexts(const ConfigTexts &texts) { texts_ = texts; }
    const ConfigTexts &texts() const { return texts_; }

    // ExchangeWindow
    void setConfigTexts(const ConfigTexts &texts) override { texts_ = texts; }
    ConfigTexts configTexts() const override { return texts_; }
    std::string portName() const override { return port_; }
    void setReadingIndicatorVisible(bool visible) override;
    void focusPortName() override {}
    void setExchangeButtonsEnabled(bool) override {}
    void setBusy(bool busy) override;
    void showMessage(const std::string &text) override;
    // The message, then each line under it, on stderr.
    void showOutcome(const ExchangeOutcome &outcome) override;
    void exchangeEnded(const ExchangeOutcome &outcome) override;

private:
    std::string port_;
    ProgressLine &progress_;
    std::string busyText_;
    ConfigTexts texts_;
    std::function<void()> ended_;
};

} // namespace igate::cli
