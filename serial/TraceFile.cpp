#include "serial/TraceFile.h"
#include "igate/Version.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace igate {

std::unique_ptr<TracingLink> OpenTraceFile(SerialLink &inner, const QString &path, bool keepSecrets,
                                           QString *error)
{
    auto file = std::make_shared<QFile>(path);
    // A new or existing regular file is made private (a trace with secrets
    // holds the Wi-Fi password); a device such as a terminal is left as it is.
    const QFileInfo info(path);
    const bool regular = !info.exists() || info.isFile();
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate, owner)
        || (regular && !file->setPermissions(owner))) {
        if (error)
            *error = path + QStringLiteral(": cannot write the trace: ") + file->errorString();
        return nullptr;
    }
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Each line is flushed, so the trace of a run that dies is still complete.
    auto sink = [file](const std::string &line) {
        file->write(line.data(), static_cast<qint64>(line.size()));
        file->write("\n", 1);
        file->flush();
    };
    sink(std::string("igate-config ") + IGATE_VERSION
         + " serial trace; Wi-Fi password and passcode " + (keepSecrets ? "kept" : "masked"));
    return std::make_unique<TracingLink>(
        inner, sink, [clock] { return clock->elapsed(); }, keepSecrets);
}

} // namespace igate
