#include "protocol/ConfigExchanges.h"

#include <algorithm>

namespace igate {

void ReceiveBuffer::append(std::string_view bytes)
{
    // A zero byte from the device (boot noise, a wrong baud rate) is dropped on
    // its own; the bytes after it in the same read are still kept.
    bytes_.reserve(bytes_.size() + bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(bytes_),
                 [](char c) { return c != '\0'; });
}

void ExchangeWindow::showPortError(const std::string &)
{
    showMessage(messages::kSerialPortError);
}

ConfigExchanges::ConfigExchanges(SerialLink &link, ExchangeWindow &window, ExchangeTimer &pollTimer,
                                 ExchangeTimer &parseTimer, Delay &delay)
    : link_(link)
    , window_(window)
    , pollTimer_(pollTimer)
    , parseTimer_(parseTimer)
    , delay_(delay)
{
}

void ConfigExchanges::linePulse(int holdMs)
{
    link_.setDtr(true);
    link_.setRts(true);
    delay_.wait(holdMs);
    link_.setDtr(false);
    link_.setRts(false);
}

// The device is reset into its configuration mode by the DTR/RTS pulse, given
// a second to boot, sent the frame, and given another second to store it
// before the port is closed. Nothing the device answers is examined.
void ConfigExchanges::writeConfig()
{
    try {
        const ConfigTexts texts = window_.configTexts();
        if (const auto overflow = FindOverflowingField(texts)) {
            // The record would lose its fixed layout: refuse before touching the port.
            window_.showMessage(DescribeOverflow(*overflow));
            return;
        }
        buffer_.clear();
        link_.setDevice(window_.portName());
        if (!link_.open()) {
            window_.showMessage(messages::kSerialPortError);
            return;
        }
        window_.setBusy(true);
        linePulse(timing::kWriteLineHoldMs);
        delay_.wait(timing::kWriteSettleMs);
        if (!link_.send(BuildWriteFrame(texts))) {
            // The frame never reached the device (it was unplugged): say so
            // rather than report an upload.
            window_.setBusy(false);
            link_.close();
            window_.showMessage(messages::kSerialPortError);
            return;
        }
        delay_.wait(timing::kWriteSettleMs);
        window_.setBusy(false);
        window_.showMessage(messages::kConfigUploaded);
        link_.close();
    } catch (...) {
        window_.setBusy(false);
        link_.close();
        window_.showMessage(messages::kSerialPortError);
    }
}

void ConfigExchanges::startRead()
{
    readAttempts_ = 0;
    reading_ = true;
    window_.setExchangeButtonsEnabled(false);
    try {
        window_.setReadingIndicatorVisible(true);
        buffer_.clear();
        link_.setDevice(window_.portName());
        if (!link_.open()) {
            window_.showMessage(messages::kSerialPortError);
            window_.focusPortName();
            endRead();
            return;
        }
        window_.setBusy(true);
        linePulse(timing::kReadLineHoldMs);
        window_.setBusy(false);
        pollTimer_.enable();
    } catch (...) {
        window_.setBusy(false);
        link_.close();
        window_.showMessage(messages::kSerialPortError);
        window_.focusPortName();
        endRead();
    }
}

// Asks for the configuration every tick until the reply's start marker shows
// up; the parse tick then gives the rest of the reply a second to arrive.
void ConfigExchanges::pollTick()
{
    try {
        pollTimer_.disable();
        const bool replySeen = HasConfigReply(buffer_.text());
        if (readAttempts_ < timing::kMaxPrintRequests && !replySeen) {
            link_.send(PrintRequest());
            ++readAttempts_;
            pollTimer_.enable();
        } else if (replySeen) {
            parseTimer_.enable();
        } else {
            link_.close();
            endRead();
            window_.showMessage(messages::kNoReply);
        }
    } catch (...) {
        // Nothing here is expected to fail; a failure ends the read quietly.
        link_.close();
        endRead();
    }
}

void ConfigExchanges::parseTick()
{
    parseTimer_.disable();
    try {
        const ReplyExtraction reply = ExtractConfigReply(buffer_.text());
        if (reply.status == ReplyStatus::NoReply)
            window_.showMessage(messages::kReplyVanished);
        else if (reply.status == ReplyStatus::BadData
                 || DecodeConfigRecord(reply.payload, window_) != DecodeStatus::Ok)
            window_.showMessage(messages::kBadData);
    } catch (...) {
        try {
            window_.showMessage(messages::kBadData);
        } catch (...) {
        }
    }
    try {
        link_.close();
    } catch (...) {
    }
    endRead();
}

void ConfigExchanges::receive()
{
    try {
        // A read on a port that a close has just shut gives nothing to append.
        if (const auto bytes = link_.readWaiting())
            buffer_.append(*bytes);
    } catch (...) {
    }
}

void ConfigExchanges::endRead()
{
    reading_ = false;
    try {
        window_.setReadingIndicatorVisible(false);
        window_.setExchangeButtonsEnabled(true);
    } catch (...) {
    }
}

} // namespace igate
