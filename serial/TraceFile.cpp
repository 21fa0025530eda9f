#include "serial/TraceFile.h"
#include "i18n/Translate.h"
#include "igate/Version.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace igate {

namespace {

QString CannotWrite(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("TraceFile", "%1: cannot write the trace: %2")
        .arg(ShownName(path), reason);
}

// Qt leaves some failures of a flush unexplained ("Unknown error"); the
// system's own words say more (a full disk, a file size limit).
QString Reason(const QFile &file, int error)
{
    if (error != 0
        && (file.error() == QFileDevice::NoError
            || file.errorString() == QLatin1String("Unknown error")))
        return QString::fromLocal8Bit(std::strerror(error));
    return file.errorString();
}

} // namespace

TraceFile::TraceFile(const QString &path, bool keepSecrets)
    : file_(path)
    , keepSecrets_(keepSecrets)
{
}

std::unique_ptr<TraceFile> TraceFile::Create(const QString &path, bool keepSecrets, QString *error)
{
    auto trace = std::make_unique<TraceFile>(path, keepSecrets);
    QFile &file = trace->file_;
    // A new or existing regular file is made private (a trace with secrets
    // holds the Wi-Fi password); a device such as a terminal is left as it is.
    const QFileInfo info(path);
    const bool regular = !info.exists() || info.isFile();
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, owner)
        || (regular && !file.setPermissions(owner))) {
        if (error)
            *error = CannotWrite(path, file.errorString());
        return nullptr;
    }
    // The first line shows at once whether the file takes what is written.
    if (!trace->writeLine(std::string("igate-config ") + IGATE_VERSION
                          + " serial trace; Wi-Fi password and passcode "
                          + (keepSecrets ? "kept" : "masked"))) {
        if (error)
            *error = trace->failure_;
        return nullptr;
    }
    return trace;
}

bool TraceFile::writeLine(const std::string &line)
{
    const std::string text = line + "\n";
    errno = 0;
    const bool written
        = file_.write(text.data(), qint64(text.size())) == qint64(text.size()) && file_.flush();
    if (!written && failure_.isEmpty())
        failure_ = CannotWrite(file_.fileName(), Reason(file_, errno));
    return written;
}

std::unique_ptr<TracingLink> TraceFile::wrap(SerialLink &inner)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return std::make_unique<TracingLink>(
        inner, [this](const std::string &line) { writeLine(line); },
        [clock] { return clock->elapsed(); }, keepSecrets_);
}

bool TraceFile::finish(QString *error)
{
    if (file_.isOpen()) {
        errno = 0;
        if (!file_.flush() && failure_.isEmpty())
            failure_ = CannotWrite(file_.fileName(), Reason(file_, errno));
        file_.close();
        if (file_.error() != QFileDevice::NoError && failure_.isEmpty())
            failure_ = CannotWrite(file_.fileName(), file_.errorString());
    }
    if (failure_.isEmpty())
        return true;
    if (error)
        *error = failure_;
    return false;
}

std::unique_ptr<TracingLink> OpenTraceFile(SerialLink &inner, const QString &path, bool keepSecrets,
                                           QString *error)
{
    std::shared_ptr<TraceFile> file = TraceFile::Create(path, keepSecrets, error);
    if (!file)
        return nullptr;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return std::make_unique<TracingLink>(
        inner, [file](const std::string &line) { file->writeLine(line); },
        [clock] { return clock->elapsed(); }, keepSecrets);
}

} // namespace igate
