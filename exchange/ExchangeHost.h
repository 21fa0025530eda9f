#pragma once

// What the exchanges need of the front end that runs them (the window, the
// command line, the browser page). The exchanges show nothing themselves:
// they ask the host for the settings and the port name, and tell it what
// happens; the host words it and decides what to show and where the focus
// goes.

#include "exchange/ExchangeOutcome.h"
#include "protocol/ConfigRecord.h"

#include <string>

namespace igate {

// What the indicator says while an exchange runs.
enum class ExchangeStage {
    Idle,     // no exchange, or its port has closed (its outcome may still be shown)
    Reading,  // "Read Config" under way
    Writing,  // the write frame on its way
    Checking, // the settings read back after the write frame
};

// The indicator's word for a stage, as the window and the page show it in
// every language: the design's "reading", and the same kind of word for a
// write and its read-back.
inline const char *IndicatorWord(ExchangeStage stage)
{
    switch (stage) {
    case ExchangeStage::Writing:
        return "writing";
    case ExchangeStage::Checking:
        return "checking";
    default:
        return "reading";
    }
}

class ExchangeHost
{
public:
    virtual ~ExchangeHost() = default;

    // The eight settings to write, as they stand now.
    virtual ConfigTexts configTexts() const = 0;
    // The port name as the user typed it.
    virtual std::string portName() const = 0;

    // An exchange has begun: from here to ended() nothing the host lets the
    // user do may change the settings or the port name.
    virtual void started(ExchangeKind kind) = 0;
    virtual void stageChanged(ExchangeStage stage) = 0;
    // A read's eight settings, from a whole, good record only.
    virtual void loaded(const ConfigTexts &texts) = 0;
    // How the exchange ended. The host shows it and calls
    // ConfigExchanges::acknowledge() once the user has seen it (at once, if
    // it is not shown to anyone); the port may still be open meanwhile. Not
    // called for a read that loaded the settings, nor for an interrupt.
    virtual void report(const ExchangeOutcome &outcome) = 0;
    // The exchange is over: its port closed, its outcome acknowledged.
    // Called exactly once for each started().
    virtual void ended(const ExchangeOutcome &outcome) = 0;
};

} // namespace igate
