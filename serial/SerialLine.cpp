#include "serial/SerialLine.h"

#include "serial/HostPortSystem.h"
#include "serial/PortFinder.h"
#include "serial/core/PortName.h"

#include "util/Invariant.h"
#include "util/Message.h"

#include <QFileInfo>
#include <QMetaObject>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <termios.h>
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace igate {

namespace {

// The device a name leads to: a symlink's target (and through any symlinked
// folder), or the name itself when it leads nowhere.
// Windows port names are no files and stay as they are.
QString ResolvedDevicePath(const QString &path)
{
#if defined(Q_OS_UNIX)
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
#else
    return path;
#endif
}

} // namespace

SerialLine::SerialLine(QObject *parent)
    : QObject(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &SerialLine::handleReadyRead);
    connect(&port_, &QSerialPort::bytesWritten, this, &SerialLine::handleBytesWritten);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLine::handleError);
}

SerialLine::~SerialLine()
{
    try {
        close();
    } catch (...) {
        // Nothing may leave a destructor; the port closes with it.
    }
    port_.disconnect(this);
}

bool SerialLine::CanMove(State from, State to)
{
    switch (from) {
    case State::Closed:
        return to == State::Open;
    case State::Open:
        return to == State::Lost || to == State::Closing;
    case State::Lost:
        return to == State::Closing;
    case State::Closing:
        return to == State::Closed;
    }
    return false;
}

void SerialLine::moveTo(State next)
{
    CheckInvariant(CanMove(state_, next), "the serial line took a step out of order");
    state_ = next;
}

void SerialLine::setDevice(const std::string &name)
{
    device_ = name;
}

bool SerialLine::open()
{
    return openPort(true);
}

bool SerialLine::openLeavingModemLines()
{
    return openPort(false);
}

bool SerialLine::openPort(bool touchLines)
{
    if (state_ == State::Lost) {
        failure_ = {DisconnectedMessage()};
        return false;
    }
    if (state_ != State::Closed)
        return true;
    failure_.clear();
    const std::optional<std::string> path = SystemPortName(device_);
    // The computer's own terminals (/dev/tty, /dev/ptmx ...) would open, and
    // the exchange would poll them for nothing: refused before the open.
    if (!path || NamesComputersOwnTerminal(*path)) {
        noteOpenFailure(path);
        return false;
    }
    // QSerialPort locks the device under the name it opens (a lock file and
    // TIOCEXCL): the resolved path makes a symlink and its target one device.
    port_.setPortName(ResolvedDevicePath(QString::fromStdString(*path)));
    if (!port_.open(QIODevice::ReadWrite)) {
        noteOpenFailure(path);
        return false;
    }
    ++session_;
    writing_ = false;
    touchLines_ = touchLines;
    linesRefused_ = false;
    moveTo(State::Open);
    if (touchLines_) {
        setRts(true);
        setDtr(true);
        port_.clear();
    }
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
    const auto system = MakeHostPortSystem([] {
        std::vector<Message> lines;
        for (const FoundPort &port : FindPorts())
            lines.push_back(PortDisplayMessage(port));
        return lines;
    });
    const OpenAttempt attempt{device_, path, port_.errorString().toStdString()};
    failure_ = DiagnoseOpenFailure(attempt, *system).lines;
#else
    // Windows names the cause itself ("Access is denied." there means another
    // program has the port).
    failure_.clear();
    if (path)
        failure_.push_back(MakeMessage("", "%1", port_.errorString().toStdString()));
#endif
}

void SerialLine::close()
{
    if (state_ == State::Closed || state_ == State::Closing)
        return;
    const bool lost = state_ == State::Lost;
    moveTo(State::Closing);
    if (!lost)
        drainOutput();
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Input);
        if (touchLines_) {
            port_.setRequestToSend(false);
            port_.setDataTerminalReady(false);
        }
        port_.close();
    }
    writing_ = false;
    moveTo(State::Closed);
}

bool SerialLine::isOpen() const
{
    return state_ != State::Closed;
}

bool SerialLine::send(std::string_view bytes)
{
    if (state_ != State::Open)
        return false;
    const auto size = static_cast<qint64>(bytes.size());
    if (size > 0 && port_.write(bytes.data(), size) != size)
        return false;
    writing_ = true;
    if (size == 0) {
        // Nothing for the port to take: the news comes from the event loop,
        // never from inside send().
        QMetaObject::invokeMethod(this, &SerialLine::handleBytesWritten, Qt::QueuedConnection);
    }
    return true;
}

// QSerialPort says so after each piece the driver took; the send is complete
// when nothing of it is left in Qt's buffer.
void SerialLine::handleBytesWritten()
{
    if (state_ != State::Open || !writing_ || port_.bytesToWrite() > 0)
        return;
    writing_ = false;
    emit written();
}

std::optional<std::string> SerialLine::readWaiting()
{
    if (state_ != State::Open)
        return std::nullopt;
    const QByteArray bytes = port_.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Qt's read buffer and the driver's input queue.
void SerialLine::discardInput()
{
    if (state_ == State::Open)
        port_.clear(QSerialPort::Input);
}

// A pty or an adapter without modem lines answers these with
// UnsupportedOperationError, which handleError ignores.
void SerialLine::setDtr(bool on)
{
    if (state_ == State::Open)
        linesRefused_ = !port_.setDataTerminalReady(on);
}

void SerialLine::setRts(bool on)
{
    if (state_ == State::Open)
        linesRefused_ = !port_.setRequestToSend(on);
}

void SerialLine::handleReadyRead()
{
    if (state_ == State::Open)
        emit dataArrived();
}

// A hang-up, a removed adapter or a failing driver: the line is lost at
// once. The owner is told from the event loop: the error is raised from
// inside QSerialPort's own notifier and its flush, where the owner's close
// would pull the port out from under it.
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
    if (state_ != State::Open)
        return;
    moveTo(State::Lost);
    QMetaObject::invokeMethod(
        this, [this, session = session_] { announceLoss(session); }, Qt::QueuedConnection);
}

// Once the device is gone QSerialPort repeats the read error on every pass
// of the event loop until the port is closed: the dead handle is let go
// here, while the line stays lost (and counts as open) until close().
void SerialLine::announceLoss(quint64 session)
{
    if (session != session_ || state_ != State::Lost)
        return;
    port_.close();
    emit lost();
    emit dataArrived(); // an owner that only listens for arrivals still looks at once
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
