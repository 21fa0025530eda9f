#include "cli/DeviceSession.h"

#include <QCoreApplication>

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
        = std::make_unique<ConfigExchanges>(link(), *window_, pollTimer_, parseTimer_, stepTimer_);
    window_->setAcknowledge([this] { exchanges_->acknowledge(); });
    // The same timers as the window's: precise, ticking until disabled.
    pollQTimer_.setInterval(timing::kPollIntervalMs);
    pollQTimer_.setTimerType(Qt::PreciseTimer);
    parseQTimer_.setInterval(timing::kParseDelayMs);
    parseQTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pollQTimer_, &QTimer::timeout, &pollQTimer_, [this] { afterPollTick(); });
    QObject::connect(&parseQTimer_, &QTimer::timeout, &parseQTimer_,
                     [this] { exchanges_->parseTick(); });
    QObject::connect(&stepQTimer_, &QTimer::timeout, &stepQTimer_,
                     [this] { exchanges_->stepTick(); });
    QObject::connect(&line_, &SerialLine::dataArrived, &line_, [this] { exchanges_->receive(); });
    QObject::connect(&line_, &SerialLine::written, &line_, [this] { exchanges_->written(); });
    exchanges_->setVerifyWrites(options.verifyWrites);
    signals_ = std::make_unique<SignalWatch>([this](int signal) {
        interruptedBy_ = signal;
        exchanges_->interrupt();
    });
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
    if (exchanges_->state() == ExchangeState::Polling)
        progress_.show(
            QCoreApplication::translate("CommandLine", "waiting for the device: request %1 of %2")
                .arg(exchanges_->readAttempts())
                .arg(timing::kMaxPrintRequests));
    else if (exchanges_->state() == ExchangeState::WaitingToParse)
        progress_.show(QCoreApplication::translate("CommandLine", "receiving the settings"));
}

// Starts an exchange and runs the event loop until it has ended; a signal
// meanwhile interrupts it.
const ExchangeOutcome &DeviceSession::run(void (ConfigExchanges::*start)())
{
    signals_->arm();
    ((*exchanges_).*start)();
    if (exchanges_->isBusy())
        loop_.exec();
    signals_->disarm();
    progress_.clear();
    return exchanges_->lastOutcome();
}

bool DeviceSession::read(ConfigTexts &texts)
{
    if (run(&ConfigExchanges::startRead).kind != OutcomeKind::Loaded)
        return false;
    texts = window_->texts();
    return true;
}

bool DeviceSession::write(const ConfigTexts &texts)
{
    window_->setTexts(texts);
    const OutcomeKind kind = run(&ConfigExchanges::writeConfig).kind;
    return kind == OutcomeKind::Uploaded || kind == OutcomeKind::SentUnverified;
}

} // namespace igate::cli
