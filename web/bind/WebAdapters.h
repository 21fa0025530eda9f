#pragma once

// The exchanges' seams in the browser: the port is a Web Serial port, the
// timers are setTimeout, the message box is the page's dialog. Each one is a
// thin call into the page's glue (web/glue.js), which only moves bytes and
// touches the DOM. Nothing here waits: the glue runs the port's promises and
// calls the core's entry points when they settle.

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
    // The page opens the port before it starts an exchange (opening is a
    // promise); this takes that open's result.
    bool open() override;
    void close() override;
    bool isOpen() const override;
    // The device was unplugged or its stream broke while open: the port stays
    // "open" until close().
    bool isLost() const override;
    bool send(std::string_view bytes) override;
    std::optional<std::string> readWaiting() override;
    void discardInput() override;
    void setDtr(bool on) override;
    void setRts(bool on) override;
    std::vector<Message> openFailure() const override { return failure_; }

private:
    std::vector<Message> failure_;
};

// A timer of the glue's, by id; a timeout of an earlier start or of a
// stopped timer is recognised by its generation and dropped.
class WebTimer final
    : public ExchangeTimer
    , public StepTimer
{
public:
    WebTimer(int id, int intervalMs)
        : id_(id)
        , intervalMs_(intervalMs)
    {
    }
    // ExchangeTimer
    void enable() override;
    void disable() override;
    bool isEnabled() const override { return enabled_; }
    // StepTimer
    void start(int milliseconds) override;
    void stop() override { disable(); }
    bool isRunning() const override { return enabled_; }
    // A timeout set by enable() fired: true when its tick is still due.
    bool takeTick(int generation);

private:
    int id_ = 0;
    int intervalMs_ = 0;
    int generation_ = 0;
    bool enabled_ = false;
};

// The page's boxes. A box keeps the exact bytes a read or a file gave it
// while the user has not changed what it shows.
class WebHost final : public ExchangeHost
{
public:
    ConfigTexts configTexts() const override;
    // One box, from a settings file.
    void setConfigText(std::size_t field, const std::string &text);
    void setConfigTexts(const ConfigTexts &texts);
    // The box still shows what a read or a file gave it, and those bytes are
    // not UTF-8 text: they go to the device and into files as they are.
    bool keepsNonUtf8(std::size_t field) const;
    std::string portName() const override { return {}; }
    void started(ExchangeKind kind) override;
    void stageChanged(ExchangeStage stage) override;
    void loaded(const ConfigTexts &texts) override { setConfigTexts(texts); }
    // The outcome's words and their detail lines, as the window shows them;
    // the dialog's closing acknowledges it.
    void report(const ExchangeOutcome &outcome) override;
    // Unlocks the page; a read that loaded the settings says so in the
    // page's status line.
    void ended(const ExchangeOutcome &outcome) override;

private:
    std::array<std::optional<std::string>, kFieldCount> exact_;
    std::array<std::string, kFieldCount> shown_;
};

} // namespace igate::web
