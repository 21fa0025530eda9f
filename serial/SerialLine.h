#pragma once

#include "protocol/ConfigExchanges.h"

#include <QObject>
#include <QSerialPort>

#include <optional>
#include <string>

namespace igate {

// The program's serial component: one device at 9600 8N1, no flow control,
// over QSerialPort. Implements exactly what the exchanges need (SerialLink)
// and signals dataArrived() on the UI thread whenever received bytes wait.
//
// A device that disappears while open (an unplugged USB adapter) closes the
// port instead of letting the error repeat; the exchange under way then ends
// through its normal paths.
class SerialLine
    : public QObject
    , public SerialLink
{
    Q_OBJECT

public:
    explicit SerialLine(QObject *parent = nullptr);
    ~SerialLine() override;

    void setDevice(const std::string &name) override;
    std::string device() const { return device_; }
    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool send(std::string_view bytes) override;
    std::optional<std::string> readWaiting() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    // After a failed open: the cause and its remedy, kept until the next open.
    std::string openFailureDetail() const override { return failureDetail_; }

signals:
    void dataArrived();
    // An open succeeded; the name is the one given to setDevice().
    void opened(const QString &deviceName);

private:
    void handleReadyRead();
    void handleError(QSerialPort::SerialPortError error);
    void drainOutput();
    void dropLostLine(quint64 session);
    void noteOpenFailure(const std::optional<std::string> &path);

    QSerialPort port_;
    std::string device_ = "COM1";
    std::string failureDetail_;
    bool closing_ = false;
    bool sending_ = false;         // inside send(): arrivals are signalled afterwards
    bool arrivalDeferred_ = false; // bytes arrived while sending
    bool lineLost_ = false;        // a read/write failure: the port is being closed
    quint64 session_ = 0;          // counts opens, so a late close spares a newer one
};

} // namespace igate
