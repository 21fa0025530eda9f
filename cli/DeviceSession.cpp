#include "cli/DeviceSession.h"

namespace igate::cli {

DeviceSession::DeviceSession(const Options &options)
{
    if (options.trace) {
        traceFile_ = TraceFile::Create(*options.trace, options.traceSecrets, &error_);
        if (!traceFile_)
            return;
        tracing_ = traceFile_->wrap(line_);
    }
    window_ = std::make_unique<ConsoleWindow>(options.port.value_or(QString()).toStdString(),
                                              progress_);
    window_->setEndedHandler([this] { loop_.quit(); });
    exchanges_
        = std::make_unique<ConfigExchanges>(link(), *window_, pollTimer_, parseTimer_, delay_);
    // The same timers as the window's: precise, ticking until disabled.
    pollQTimer_.setInterval(timing::kPollIntervalMs);
    pollQTimer_.setTimerType(Qt::PreciseTimer);
    parseQTimer_.setInterval(timing::kParseDelayMs);
    parseQTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pollQTimer_, &QTimer::timeout, &pollQTimer_, [this] { afterPollTick(); });
    QObject::connect(&parseQTimer_, &QTimer::timeout, &parseQTimer_,
                     [this] { exchanges_->parseTick(); });
    QObject::connect(&line_, &SerialLine::dataArrived, &line_, [this] { exchanges_->receive(); });
    exchanges_->setVerifyWrites(options.verifyWrites);
}

bool DeviceSession::finishTrace(QString *error)
{
    if (tracing_ && line_.isOpen())
        tracing_->close(); // the trace records every close
    return !traceFile_ || traceFile_->finish(error);
}

SerialLink &DeviceSession::link()
{
    if (tracing_)
        return *tracing_;
    return line_;
}

void DeviceSession::afterPollTick()
{
    exchanges_->pollTick();
    if (!exchanges_->isBusy())
        return;
    if (pollQTimer_.isActive())
        progress_.show("waiting for the device: request "
                       + std::to_string(exchanges_->readAttempts()) + " of "
                       + std::to_string(timing::kMaxPrintRequests));
    else
        progress_.show("receiving the settings");
}

// Runs the event loop until the exchange under way has ended.
const ExchangeOutcome &DeviceSession::finish()
{
    if (exchanges_->isBusy())
        loop_.exec();
    progress_.clear();
    return exchanges_->lastOutcome();
}

bool DeviceSession::read(ConfigTexts &texts)
{
    window_->setBusyText("resetting the device");
    exchanges_->startRead();
    if (finish().kind != OutcomeKind::Loaded)
        return false;
    texts = window_->texts();
    return true;
}

bool DeviceSession::write(const ConfigTexts &texts)
{
    window_->setTexts(texts);
    window_->setBusyText("writing");
    exchanges_->writeConfig();
    const OutcomeKind kind = finish().kind;
    return kind == OutcomeKind::Uploaded || kind == OutcomeKind::SentUnverified;
}

} // namespace igate::cli
