#pragma once

// --trace FILE: a tracing link that writes its lines to a file.

#include "serial/TracingLink.h"

#include <QFile>
#include <QString>

#include <memory>

namespace igate {

// The file a trace is written to. Every line is flushed as it is recorded,
// so the trace of a run that dies is still complete; the first line that
// cannot be written is remembered, and finish() reports it.
class TraceFile
{
public:
    // Creates (or empties) path, readable by its owner only, and writes the
    // first line; nullptr with *error naming the file when either fails.
    static std::unique_ptr<TraceFile> Create(const QString &path, bool keepSecrets, QString *error);

    // A link wrapping inner that records into this file, which must outlive it.
    std::unique_ptr<TracingLink> wrap(SerialLink &inner);
    // Flushes and closes the file; false with *error naming the file when a
    // line, the flush or the close failed.
    bool finish(QString *error);

    // Writes one line and flushes it; false (and remembered) when it failed.
    bool writeLine(const std::string &line);

    TraceFile(const QString &path, bool keepSecrets);

private:
    QFile file_;
    bool keepSecrets_ = false;
    QString failure_; // the first failure, empty while all went well
};

// Creates the trace file and returns a link wrapping inner that records
// into it (the file lives as long as the link); nullptr when the file cannot
// be created or written, with *error saying why.
std::unique_ptr<TracingLink> OpenTraceFile(SerialLink &inner, const QString &path, bool keepSecrets,
                                           QString *error);

} // namespace igate
