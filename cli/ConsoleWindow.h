#pragma once

// The exchanges' host on the command line: messages and progress go to
// stderr, the texts a read sets are collected, the texts to write are handed
// over.

#include "exchange/ExchangeHost.h"

#include <QString>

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

    void show(const QString &text);
    void clear();
    bool enabled() const { return enabled_; }

private:
    std::FILE *stream_ = nullptr;
    bool enabled_ = false;
    bool shown_ = false;
};

class ConsoleWindow final : public ExchangeHost
{
public:
    ConsoleWindow(const std::string &port, ProgressLine &progress);

    // Called whenever an exchange ends, on every path, after its close.
    void setEndedHandler(std::function<void()> handler) { ended_ = std::move(handler); }
    // What tells the exchanges that an outcome has been shown.
    void setAcknowledge(std::function<void()> acknowledge)
    {
        acknowledge_ = std::move(acknowledge);
    }

    // Before a write: the texts it sends.
    void setTexts(const ConfigTexts &texts) { texts_ = texts; }
    const ConfigTexts &texts() const { return texts_; }

    // ExchangeHost
    ConfigTexts configTexts() const override { return texts_; }
    std::string portName() const override { return port_; }
    void started(ExchangeKind) override {}
    // The progress line names the stage.
    void stageChanged(ExchangeStage stage) override;
    void loaded(const ConfigTexts &texts) override { texts_ = texts; }
    // The message, then each line under it, on stderr; seen at once.
    void report(const ExchangeOutcome &outcome) override;
    // An interrupt says where it stopped.
    void ended(const ExchangeOutcome &outcome) override;

private:
    std::string port_;
    ProgressLine &progress_;
    ConfigTexts texts_;
    std::function<void()> ended_;
    std::function<void()> acknowledge_;
};

} // namespace igate::cli
