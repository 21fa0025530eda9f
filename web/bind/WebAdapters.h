#pragma once

// The exchanges' seams in the browser: the port is a Web Serial port, the
// timers are setTimeout, the waits suspend the WebAssembly stack (asyncify),
// the message box is the page's dialog. Each one is a thin call into the
// page's glue (web/glue.js), which only moves bytes and touches the DOM.

#include "exchange/ConfigExchanges.h"

#include <array>
#include <optional>
#include <string>

namespace igate::web {

class WebSerialLink final : public SerialLink
{
public:
    // The browser picks the device (Connect); the typed name has no use here.
    void setDevice(const std::string &) override {}
    bool open() override;
    void close() override;
    bool isOpen() const override;
    // The device was unplugged or its stream broke while open: the port stays
    // "open" until close().
    bool isLost() const override;
    bool send(std::string_view bytes) override;
    std::optional<std::string> readWaiting() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    std::string openFailureDetail() const override { return failureDetail_; }

private:
    std::string failureDetail_;
};

class WebTimer final : public ExchangeTimer
{
public:
    WebTimer(int id, int intervalMs)
        : id_(id)
        , intervalMs_(intervalMs)
    {
    }
    void enable() override;
    void disable() override;
    bool isEnabled() const override { return enabled_; }
    // A timeout set by enable() fired: true when its tick is still due.
    bool takeTick(int generation);

private:
    int id_ = 0;
    int intervalMs_ = 0;
    int generation_ = 0;
    bool enabled_ = false;
};

class WebDelay final : public Delay
{
public:
    void wait(int milliseconds) override;
};

// The page's boxes. A box keeps the exact bytes a read or a file gave it
// while the user has not changed what it shows.
class WebWindow final : public ExchangeWindow
{
public:
    ConfigTexts configTexts() const override;
    // One box, from a settings file.
    void setConfigText(std::size_t field, const std::string &text);
    void setConfigTexts(const ConfigTexts &texts) override;
    // The box still shows what a read or a file gave it, and those bytes are
    // not UTF-8 text: they go to the device and into files as they are.
    bool keepsNonUtf8(std::size_t field) const;
    std::string portName() const override { return {}; }
    void setReadingIndicatorVisible(bool visible) override;
    void focusPortName() override;
    void setExchangeButtonsEnabled(bool enabled) override;
    void setBusy(bool busy) override;
    void showMessage(const std::string &text) override;
    // The outcome's words and their detail lines, as the window shows them.
    void showOutcome(const ExchangeOutcome &outcome) override;
    // A read that loaded the settings says so in the page's status line.
    void exchangeEnded(const ExchangeOutcome &outcome) override;

private:
    std::array<std::optional<std::string>, kFieldCount> exact_;
    std::array<std::string, kFieldCount> shown_;
};

} // namespace igate::web
