#pragma once

// One serial port shared by the exchanges and a watcher that keeps it open
// between them: the device monitor (no Qt).
//
// The exchanges use SharedLink as their link. While nobody watches, it passes
// everything through. While a watcher holds the port:
// - an exchange's open of the watched device joins the open port: nothing
//   received is thrown away, and the exchange's line pulse follows as usual.
//   An open of another device is refused, naming the watched one;
// - an exchange's close drops RTS and DTR as a close does, and leaves the
//   port open for the watcher;
// - the watcher hears every byte: what an exchange sends and receives, and
//   what a read-back's drop throws away (the drop hands the watcher what has
//   arrived and does not flush the port's input queue, so no byte reaches the
//   program unseen);
// - a restart runs the exchanges' line pulse on the open port (LinePulse.h).

#include "exchange/ExchangeTimers.h"
#include "exchange/SerialLink.h"

#include <string>
#include <string_view>
#include <vector>

namespace igate {

// What a watcher of the port hears, as it happens.
class LineWatcher
{
public:
    virtual ~LineWatcher() = default;
    virtual void received(std::string_view bytes) = 0; // from the device
    virtual void sent(std::string_view bytes) = 0;     // by an exchange, as it was sent
};

class SharedLink final : public SerialLink
{
public:
    explicit SharedLink(SerialLink &line);

    // ---- The watcher's side.
    // Watches device: opens it leaving DTR and RTS as they are, or joins the
    // exchange that has it open. False when it cannot; watchFailure() says
    // why (the port diagnosis, or the exchange's other port).
    bool watch(const std::string &device, LineWatcher &watcher);
    // Stops watching; the port closes unless an exchange still uses it.
    void stopWatching();
    bool isWatching() const { return watcher_ != nullptr; }
    const std::string &watchedDevice() const { return watchedDevice_; }
    const std::vector<Message> &watchFailure() const { return watchFailure_; }
    // Bytes wait on the port: the watcher hears them now, unless an exchange
    // has the port (it reads them itself, and the watcher hears them then).
    void takeWaiting();
    // Whether an exchange has the port open now.
    bool exchangeHasPort() const { return exchangeOpen_; }
    // Whether the port is gone (unplugged) under the watcher.
    bool watchedLineLost() const { return watcher_ && line_.isLost(); }

    enum class RestartStart {
        Started,      // DTR and RTS on: endRestart() once the hold is over
        NotWatching,  // no port is watched
        ExchangeBusy, // an exchange has the port (and pulses it itself)
        NoModemLines, // the port refused DTR and RTS: nothing reached the device
    };
    // The line pulse a read begins with, on the watched port, its hold on
    // the given timer; nothing is sent.
    RestartStart startRestart(StepTimer &hold);
    // The hold is over: DTR and RTS off. Nothing happens once an exchange
    // has taken the port meanwhile (its own pulse holds the lines now).
    void endRestart();
    bool isRestarting() const { return restarting_; }

    // ---- SerialLink: the exchanges' side.
    void setDevice(const std::string &name) override;
    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool isLost() const override;
    bool send(std::string_view bytes) override;
    std::optional<std::string> readWaiting() override;
    void discardInput() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    bool modemLinesRefused() const override;
    std::vector<Message> openFailure() const override;

private:
    SerialLink &line_;
    LineWatcher *watcher_ = nullptr;
    std::string device_; // the device an exchange's open uses
    std::string watchedDevice_;
    bool exchangeOpen_ = false;
    bool restarting_ = false;
    std::vector<Message> openFailure_; // why an exchange's open was refused here
    std::vector<Message> watchFailure_;
};

// "The device monitor has PORT open: ...", the refusal of an exchange's open
// of another device.
Message WatchedElsewhereMessage(const std::string &watchedDevice);
// "An exchange is using PORT now: ...", the refusal of a watch.
Message ExchangeElsewhereMessage(const std::string &exchangeDevice);

} // namespace igate
