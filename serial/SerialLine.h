#pragma once

#include "protocol/ConfigExchanges.h"

#include <QObject>
#include <QSerialPort>

#include <string>

namespace igate {

// The program's serial component: one device at 9600 8N1, no flow control,
// over QSerialPort. Implements exactly what the exchanges need (SerialLink)
// and signals dataArrived() on the UI thread whenever received bytes wait.
//
// A device that disappears while open (an unplugged USB adapter) closes the
// port instead of letting the error repeat; the exchange under way then ends
// through its normal paths.
class SerialLine : public QObject, public SerialLink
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
    void send(std::string_view bytes) override;
    std::optional<std::string> readWaiting() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;

signals:
    void dataArrived();

private:
    void handleError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    std::string device_ = "COM1";
    bool closing_ = false;
};

} // namespace igate
