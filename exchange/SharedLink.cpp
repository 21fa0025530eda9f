#include "exchange/SharedLink.h"

#include "exchange/LinePulse.h"
#include "util/ShownName.h"

namespace igate {

Message WatchedElsewhereMessage(const std::string &watchedDevice)
{
    return MakeMessage("Exchange",
                       IGATE_TR("Exchange", "The device monitor has %1 open: while it runs, the "
                                            "settings can be read and written on that port only."),
                       ShownName(watchedDevice));
}

Message ExchangeElsewhereMessage(const std::string &exchangeDevice)
{
    return MakeMessage("Exchange",
                       IGATE_TR("Exchange", "An exchange with the device is using %1 now: the "
                                            "device monitor can watch that port only."),
                       ShownName(exchangeDevice));
}

SharedLink::SharedLink(SerialLink &line)
    : line_(line)
{
}

// ---------------------------------------------------------------- watcher

bool SharedLink::watch(const std::string &device, LineWatcher &watcher)
{
    watchFailure_.clear();
    if (watcher_ && device == watchedDevice_ && !line_.isLost()) {
        watcher_ = &watcher;
        return true;
    }
    stopWatching();
    if (exchangeOpen_) {
        if (device != device_) {
            watchFailure_ = {ExchangeElsewhereMessage(device_)};
            return false;
        }
    } else {
        line_.setDevice(device);
        if (!line_.openLeavingModemLines()) {
            watchFailure_ = line_.openFailure();
            return false;
        }
    }
    watcher_ = &watcher;
    watchedDevice_ = device;
    return true;
}

void SharedLink::stopWatching()
{
    if (!watcher_)
        return;
    if (restarting_ && !exchangeOpen_)
        EndLinePulse(line_);
    restarting_ = false;
    watcher_ = nullptr;
    watchedDevice_.clear();
    if (!exchangeOpen_)
        line_.close();
}

void SharedLink::takeWaiting()
{
    if (!watcher_ || exchangeOpen_)
        return;
    if (const auto bytes = line_.readWaiting(); bytes && !bytes->empty())
        watcher_->received(*bytes);
}

SharedLink::RestartStart SharedLink::startRestart(StepTimer &hold)
{
    if (!watcher_ || line_.isLost())
        return RestartStart::NotWatching;
    if (exchangeOpen_)
        return RestartStart::ExchangeBusy;
    StartLinePulse(line_);
    if (line_.modemLinesRefused()) {
        EndLinePulse(line_);
        return RestartStart::NoModemLines;
    }
    restarting_ = true;
    hold.start(timing::kReadLineHoldMs);
    return RestartStart::Started;
}

void SharedLink::endRestart()
{
    if (!restarting_)
        return;
    restarting_ = false;
    if (!exchangeOpen_)
        EndLinePulse(line_);
}

// ---------------------------------------------------------------- exchanges

void SharedLink::setDevice(const std::string &name)
{
    device_ = name;
}

bool SharedLink::open()
{
    openFailure_.clear();
    if (exchangeOpen_ || (watcher_ && line_.isLost()))
        return line_.open(); // open already: true, or false for a lost line
    if (watcher_) {
        if (device_ != watchedDevice_) {
            openFailure_ = {WatchedElsewhereMessage(watchedDevice_)};
            return false;
        }
        // The exchange's pulse takes the lines from here.
        restarting_ = false;
        exchangeOpen_ = true;
        return true;
    }
    line_.setDevice(device_);
    exchangeOpen_ = line_.open();
    return exchangeOpen_;
}

void SharedLink::close()
{
    const bool wasOpen = exchangeOpen_;
    exchangeOpen_ = false;
    if (watcher_ && !line_.isLost()) {
        if (!wasOpen)
            return;
        // As a close drops them; the input is the watcher's, not thrown away.
        line_.setRts(false);
        line_.setDtr(false);
        takeWaiting();
        return;
    }
    // Nobody watches, or the device is gone: the port closes.
    watcher_ = nullptr;
    watchedDevice_.clear();
    restarting_ = false;
    line_.close();
}

bool SharedLink::isOpen() const
{
    return exchangeOpen_ && line_.isOpen();
}

bool SharedLink::isLost() const
{
    return exchangeOpen_ && line_.isLost();
}

bool SharedLink::send(std::string_view bytes)
{
    if (!exchangeOpen_)
        return false;
    const bool sent = line_.send(bytes);
    if (sent && watcher_)
        watcher_->sent(bytes);
    return sent;
}

std::optional<std::string> SharedLink::readWaiting()
{
    if (!exchangeOpen_)
        return std::nullopt;
    std::optional<std::string> bytes = line_.readWaiting();
    if (bytes && !bytes->empty() && watcher_)
        watcher_->received(*bytes);
    return bytes;
}

// While watched, what has arrived goes to the watcher only, and the port's
// queue is left alone: flushing it would drop bytes nobody has seen.
void SharedLink::discardInput()
{
    if (!exchangeOpen_)
        return;
    if (!watcher_)
        return line_.discardInput();
    if (const auto bytes = line_.readWaiting(); bytes && !bytes->empty())
        watcher_->received(*bytes);
}

void SharedLink::setDtr(bool on)
{
    if (exchangeOpen_)
        line_.setDtr(on);
}

void SharedLink::setRts(bool on)
{
    if (exchangeOpen_)
        line_.setRts(on);
}

bool SharedLink::modemLinesRefused() const
{
    return line_.modemLinesRefused();
}

std::vector<Message> SharedLink::openFailure() const
{
    return openFailure_.empty() ? line_.openFailure() : openFailure_;
}

} // namespace igate
