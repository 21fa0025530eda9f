#include "serial/SerialLine.h"

#include "serial/PortDiagnosis.h"
#include "serial/PortFinder.h"
#include "serial/PortName.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <termios.h>
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace igate {

namespace {

// The longest send waits for the driver to take the bytes; whatever is still
// unsent then is dropped.
constexpr int kSendTimeoutMs = 30000;

} // namespace

SerialLine::SerialLine(QObject *parent)
    : QObject(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &SerialLine::handleReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLine::handleError);
}

SerialLine::~SerialLine()
{
    close();
    port_.disconnect(this);
}

void SerialLine::setDevice(const std::string &name)
{
    device_ = name;
}

bool SerialLine::open()
{
    if (port_.isOpen())
        return true;
    failureDetail_.clear();
    const std::optional<std::string> path = SystemPortName(device_);
    if (!path) {
        noteOpenFailure(path);
        return false;
    }
    port_.setPortName(QString::fromStdString(*path));
    // QSerialPort takes a lock file and TIOCEXCL, so a port held elsewhere fails here.
    if (!port_.open(QIODevice::ReadWrite)) {
        noteOpenFailure(path);
        return false;
    }
    ++session_;
    lineLost_ = false;
    arrivalDeferred_ = false;
    port_.setRequestToSend(true);
    port_.setDataTerminalReady(true);
    port_.clear();
    // Settings the device refuses show up as errors that handleError ignores.
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    emit opened(QString::fromStdString(device_));
    return true;
}

// Runs only after a failed open, so looking through the system's ports,
// groups and processes costs the exchanges nothing.
void SerialLine::noteOpenFailure(const std::optional<std::string> &path)
{
#if defined(Q_OS_UNIX)
    try {
        const auto system = MakeHostPortSystem([] {
            std::vector<std::string> lines;
            for (const FoundPort &port : FindPorts())
                lines.push_back(PortDisplayText(port).toStdString());
            return lines;
        });
        const OpenAttempt attempt{device_, path, port_.errorString().toStdString()};
        failureDetail_ = DiagnoseOpenFailure(attempt, *system).text;
    } catch (...) {
        failureDetail_.clear(); // the box still says "Serial Port Error!"
    }
#else
    // Windows names the cause itself ("Access is denied." there means another
    // program has the port).
    failureDetail_ = path ? port_.errorString().toStdString() : std::string();
#endif
}

void SerialLine::close()
{
    if (!port_.isOpen() || closing_)
        return;
    closing_ = true;
    if (!lineLost_)
        drainOutput();
    port_.clear(QSerialPort::Input);
    setRts(false);
    setDtr(false);
    port_.close();
    lineLost_ = false;
    arrivalDeferred_ = false;
    closing_ = false;
}

bool SerialLine::isOpen() const
{
    return port_.isOpen();
}

bool SerialLine::send(std::string_view bytes)
{
    if (!port_.isOpen())
        return false;
    if (bytes.empty())
        return true;
    sending_ = true;
    port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    const QDeadlineTimer deadline(kSendTimeoutMs);
    while (port_.isOpen() && !lineLost_ && port_.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!port_.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            break;
    }
    const bool taken = port_.isOpen() && !lineLost_ && port_.bytesToWrite() == 0;
    if (port_.isOpen() && port_.bytesToWrite() > 0)
        port_.clear(QSerialPort::Output);
    sending_ = false;
    if (arrivalDeferred_) {
        // Bytes that came in while we waited are announced from the event
        // loop, never from inside the caller's send.
        arrivalDeferred_ = false;
        QMetaObject::invokeMethod(
            this,
            [this, session = session_] {
                if (session == session_ && port_.isOpen() && port_.bytesAvailable() > 0)
                    emit dataArrived();
            },
            Qt::QueuedConnection);
    }
    return taken;
}

std::optional<std::string> SerialLine::readWaiting()
{
    if (!port_.isOpen())
        return std::nullopt;
    const QByteArray bytes = port_.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A pty or an adapter without modem lines answers these with
// UnsupportedOperationError, which handleError ignores.
void SerialLine::setDtr(bool on)
{
    if (port_.isOpen())
        port_.setDataTerminalReady(on);
}

void SerialLine::setRts(bool on)
{
    if (port_.isOpen())
        port_.setRequestToSend(on);
}

void SerialLine::handleReadyRead()
{
    if (sending_)
        arrivalDeferred_ = true;
    else
        emit dataArrived();
}

// Once the device is gone QSerialPort repeats the read error on every pass of
// the event loop until the port is closed. The close is queued rather than
// done here: the error is raised from inside QSerialPort's own notifier and
// its flush, where closing the port underneath it is not safe.
void SerialLine::handleError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
    case QSerialPort::WriteError:
        break;
    default:
        return;
    }
    if (lineLost_ || !port_.isOpen())
        return;
    lineLost_ = true;
    QMetaObject::invokeMethod(
        this, [this, session = session_] { dropLostLine(session); }, Qt::QueuedConnection);
}

void SerialLine::dropLostLine(quint64 session)
{
    if (session == session_)
        close();
}

// QSerialPort::flush() only hands Qt's buffer to the driver; the driver's own
// queue is waited for by the system call.
void SerialLine::drainOutput()
{
    port_.flush();
#if defined(Q_OS_UNIX)
    const int fd = port_.handle();
    if (fd < 0)
        return;
    while (::tcdrain(fd) == -1 && errno == EINTR) {
    }
#elif defined(Q_OS_WIN)
    FlushFileBuffers(port_.handle());
#endif
}

} // namespace igate
