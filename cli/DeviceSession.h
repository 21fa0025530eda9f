#pragma once

// The exchanges run from the command line: the real serial line (traced when
// asked), Qt timers and an event loop that runs until the exchange ends.
// SIGINT, SIGTERM and SIGHUP during an exchange end it through the engine.

#include "cli/CommandLine.h"
#include "cli/ConsoleWindow.h"
#include "cli/SignalWatch.h"
#include "exchange/ConfigExchanges.h"
#include "exchange/qt/QtExchangeAdapters.h"
#include "serial/SerialLine.h"
#include "serial/TraceFile.h"
#include "serial/TracingLink.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace igate::cli {

class DeviceSession
{
public:
    explicit DeviceSession(const Options &options);

    // False when the trace file could not be created; error() says why.
    bool isReady() const { return error_.isEmpty(); }
    const QString &error() const { return error_; }
    // Ends the trace (when there is one): false with *error naming the file
    // when any of it could not be written.
    bool finishTrace(QString *error);

    // One read; the eight texts on success. Messages went to stderr.
    bool read(ConfigTexts &texts);
    // One write of texts; true once the device gave them back as sent (or,
    // without verification, once the frame was sent).
    bool write(const ConfigTexts &texts);

    // The signal that interrupted an exchange of this session; 0 for none.
    int interruptedBy() const { return interruptedBy_; }

private:
    const ExchangeOutcome &run(void (ConfigExchanges::*start)());
    SerialLink &link();
    void afterPollTick();

    QString error_;
    SerialLine line_;
    std::unique_ptr<TraceFile> traceFile_;
    std::unique_ptr<TracingLink> tracing_;
    ProgressLine progress_{stderr};
    std::unique_ptr<ConsoleWindow> window_;
    QTimer pollQTimer_;
    QTimer parseQTimer_;
    QTimer stepQTimer_;
    QtExchangeTimer pollTimer_{pollQTimer_};
    QtExchangeTimer parseTimer_{parseQTimer_};
    QtStepTimer stepTimer_{stepQTimer_};
    std::unique_ptr<ConfigExchanges> exchanges_;
    std::unique_ptr<SignalWatch> signals_;
    QEventLoop loop_;
    int interruptedBy_ = 0;
};

} // namespace igate::cli
