#pragma once

#include "exchange/SerialLink.h"

#include <QObject>
#include <QSerialPort>

#include <optional>
#include <string>

namespace igate {

// The program's serial component: one device at 9600 8N1, no flow control,
// over QSerialPort. Implements exactly what the exchanges need (SerialLink)
// and signals dataArrived() on the UI thread whenever received bytes wait,
// and written() once the port has taken every byte of a send.
//
// The device is opened (and locked) by its resolved path, so a symlink and
// its target are one device: a second program or line is refused either way.
//
// A device that disappears while open (an unplugged adapter, a hang-up, a
// port error) makes the line lost: it still counts as open, so that its owner
// closes it through whatever link it holds, but sends fail and nothing is
// read. The owner hears of it at once through lost() and dataArrived().
class SerialLine
    : public QObject
    , public SerialLink
{
    Q_OBJECT

public:
    // Closed -> Open (open); Open -> Lost (the device went away);
    // Open or Lost -> Closing (inside close) -> Closed.
    enum class State { Closed, Open, Lost, Closing };

    explicit SerialLine(QObject *parent = nullptr);
    ~SerialLine() override;

    void setDevice(const std::string &name) override;
    std::string device() const { return device_; }
    bool open() override;
    // For watching: the same line settings, DTR and RTS left as they are,
    // and nothing received thrown away; the close that follows leaves the
    // lines too. (The system itself may raise both lines as it opens a
    // serial port: Linux does.)
    bool openLeavingModemLines() override;
    void close() override;
    bool isOpen() const override;
    bool isLost() const override { return state_ == State::Lost; }
    // Hands the bytes to the port and returns; written() follows once the
    // port has taken them all.
    bool send(std::string_view bytes) override;
    std::optional<std::string> readWaiting() override;
    void discardInput() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool modemLinesRefused() const override { return linesRefused_; }
    // After a failed open: the cause and its remedy, kept until the next open.
    std::vector<Message> openFailure() const override { return failure_; }

    State state() const { return state_; }

signals:
    void dataArrived();
    // The port has taken every byte sent so far.
    void written();
    // An open succeeded; the name is the one given to setDevice().
    void opened(const QString &deviceName);
    // The device went away while the line was open; close() ends it.
    void lost();

private:
    // Whether the line may go from one state to the other.
    static bool CanMove(State from, State to);
    void moveTo(State next);
    void handleReadyRead();
    void handleBytesWritten();
    void handleError(QSerialPort::SerialPortError error);
    void announceLoss(quint64 session);
    void drainOutput();
    void noteOpenFailure(const std::optional<std::string> &path);
    bool openPort(bool touchLines);

    QSerialPort port_;
    std::string device_ = "COM1";
    std::vector<Message> failure_;
    State state_ = State::Closed;
    bool writing_ = false;      // a send the port has not taken all of yet
    bool touchLines_ = true;    // this open and its close switch DTR and RTS
    bool linesRefused_ = false; // the port refused the last DTR or RTS change
    quint64 session_ = 0;       // counts opens, so a late call spares a newer one
};

} // namespace igate
