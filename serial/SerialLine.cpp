#include "serial/SerialLine.h"

// Placeholder: replaced by the real implementation.
namespace igate {
SerialLine::SerialLine(QObject *parent) : QObject(parent) {}
SerialLine::~SerialLine() = default;
void SerialLine::setDevice(const std::string &name) { device_ = name; }
bool SerialLine::open() { return false; }
void SerialLine::close() {}
bool SerialLine::isOpen() const { return false; }
void SerialLine::send(std::string_view) {}
std::optional<std::string> SerialLine::readWaiting() { return std::nullopt; }
void SerialLine::setDtr(bool) {}
void SerialLine::setRts(bool) {}
void SerialLine::handleError(QSerialPort::SerialPortError) {}
} // namespace igate
