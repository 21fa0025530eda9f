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
    window_->setReadEndedHandler([this] { loop_.quit(); });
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
    if (!exchanges_->isReading())
        return;
    if (pollQTimer_.isActive())
        progress_.show("waiting for the device: request "
                       + std::to_string(exchanges_->readAttempts()) + " of "
                       + std::to_string(timing::kMaxPrintRequests));
    else
        progress_.show("receiving the settings");
}

bool DeviceSession::read(ConfigTexts &texts)
{
    window_->reset();
    window_->setBusyText("resetting the device");
    exchanges_->startRead();
    if (exchanges_->isReading())
        loop_.exec();
    progress_.clear();
    if (!window_->messages().empty() || window_->fieldsSet() < static_cast<int>(kFieldCount))
        return false;
    texts = window_->texts();
    return true;
}

bool DeviceSession::write(const ConfigTexts &texts)
{
    window_->reset();
    window_->setTexts(texts);
    window_->setBusyText("writing");
    exchanges_->writeConfig();
    progress_.clear();
    const std::vector<std::string> &said = window_->messages();
    return said.size() == 1 && said.front() == messages::kConfigUploaded;
}

} // namespace igate::cli
