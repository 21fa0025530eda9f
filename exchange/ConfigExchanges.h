#pragma once

// The read and write exchanges with the iGate, written against small seams so
// that the window wires in the real serial port, timers and message boxes and
// the tests wire in fakes with a recorded timeline.

#include "exchange/ExchangeOutcome.h"
#include "protocol/ConfigRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace igate {

// What the exchanges need of the serial port.
class SerialLink
{
public:
    virtual ~SerialLink() = default;
    // Name of the device the next open uses, as typed by the user.
    virtual void setDevice(const std::string &name) = 0;
    // Opens 9600 8N1 with RTS and DTR on; does nothing when already open.
    // Returns false when the device cannot be opened (the link stays closed).
    virtual bool open() = 0;
    // Drains output, discards input, drops RTS then DTR, closes. No-op when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool isLost() const { return false; }
    // One write of all bytes; waits until the driver took them. Nothing on a
    // closed port. Returns false when not every byte was taken (closed port,
    // lost device, or the driver did not take them in time).
    virtual bool send(std::string_view bytes) = 0;
    // Every byte waiting now (possibly none); nullopt when the port is closed.
    virtual std::optional<std::string> readWaiting() = 0;
    // Never fail; nothing happens on a closed port.
    virtual void setDtr(bool on) = 0;
    virtual void setRts(bool on) = 0;
    // Why the last open() failed, in words for the user: the cause and what to
    // do about it (may span lines). Empty when nothing more is known.
    virtual std::string openFailureDetail() const { return {}; }
};

// What the exchanges need of the main window.
class ExchangeWindow
{
public:
    virtual ~ExchangeWindow() = default;
    virtual ConfigTexts configTexts() const = 0;
    // All eight fields at once, from a good record only.
    virtual void setConfigTexts(const ConfigTexts &texts) = 0;
    virtual std::string portName() const = 0;
    virtual void setReadingIndicatorVisible(bool visible) = 0;
    virtual void focusPortName() = 0;
    // Both exchange buttons; disabled while an exchange is under way.
    virtual void setExchangeButtonsEnabled(bool enabled) = 0;
    // Wait cursor while the window is blocked in a protocol wait.
    virtual void setBusy(bool busy) = 0;
    // Modal message box; returns when the user has dismissed it. Timer ticks
    // and received data are still handled while it is open.
    virtual void showMessage(const std::string &text) = 0;
    // The message box of an exchange's ending (see WordOutcome); modal as
    // showMessage(). Not called for a read that loaded the settings.
    virtual void showOutcome(const ExchangeOutcome &outcome) = 0;
    // Called once at the very end of every exchange, after its box and its close.
    virtual void exchangeEnded(const ExchangeOutcome &) {}
};

// A timer whose tick handler is called by the owner. enable() on an enabled
// timer changes nothing (its next tick stays due); disable() drops a due tick.
class ExchangeTimer
{
public:
    virtual ~ExchangeTimer() = default;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() const = 0;
};

// Blocking wait: nothing else is handled while it runs.
class Delay
{
public:
    virtual ~Delay() = default;
    virtual void wait(int milliseconds) = 0;
};

// Everything received from the device since the current exchange started.
// Raw bytes: no line-ending or character-set rewriting. Zero bytes are never
// stored.
class ReceiveBuffer
{
public:
    void clear() { bytes_.clear(); }
    // Appends the bytes of one read, leaving out zero bytes.
    void append(std::string_view bytes);
    const std::string &text() const { return bytes_; }

private:
    std::string bytes_;
};

namespace timing {
inline constexpr int kWriteLineHoldMs = 200;
inline constexpr int kReadLineHoldMs = 300;
inline constexpr int kWriteSettleMs = 1000; // before and after the write frame
inline constexpr int kPollIntervalMs = 500;
inline constexpr int kParseDelayMs = 1000;
inline constexpr int kMaxPrintRequests = 25;
} // namespace timing

// Where an exchange stands. The moves:
//   Idle -> Writing            "Write Config" (only from Idle)
//   Idle, Polling, WaitingToParse -> Polling
//                              "Read Config" (a new read restarts a read under way)
//   Writing -> Polling         the frame is out: the settings are read back
//   Polling -> WaitingToParse  a poll saw the reply's start marker
//   any -> Ending              the outcome is known (a refusal or a failure
//                              included); its box may be open
//   Ending -> Idle             the port is closed, the box dismissed
enum class ExchangeState { Idle, Writing, Polling, WaitingToParse, Ending };

// The two exchanges. The owner calls each method from the matching event:
// the two button clicks, the two timer ticks and the port's data arrival.
// pollTimer ticks every kPollIntervalMs, parseTimer after kParseDelayMs.
// Each method is an event entry point and lets no exception escape: a
// failure ends the exchange with OutcomeKind::Failed.
class ConfigExchanges
{
public:
    ConfigExchanges(SerialLink &link, ExchangeWindow &window, ExchangeTimer &pollTimer,
                    ExchangeTimer &parseTimer, Delay &delay);

    void writeConfig(); // "Write Config" clicked
    void startRead();   // "Read Config" clicked
    void pollTick();    // pollTimer fired
    void parseTick();   // parseTimer fired
    // Bytes are waiting on the port (or it was lost). Once a read's reply is
    // complete (start marker, payload, end marker) the read ends here, as
    // parseTick() ends it.
    void receive();

    // Whether a write reads the settings back and compares them (default);
    // without it "sent" is all a write can say.
    void setVerifyWrites(bool verify) { verifyWrites_ = verify; }

    int readAttempts() const { return readAttempts_; }
    ExchangeState state() const { return state_; }
    // From "Read Config" until that read has ended.
    bool isReading() const;
    bool isBusy() const { return state_ != ExchangeState::Idle; }
    // How the last exchange ended.
    const ExchangeOutcome &lastOutcome() const { return lastOutcome_; }
    const ReceiveBuffer &buffer() const { return buffer_; }

private:
    // The read exchange serves a "Read Config" and the read-back of a write.
    enum class ReadPurpose { Load, Verify };
    // Whether the box of an ending comes before the close or after it.
    enum class Order { ReportThenClose, CloseThenReport };

    void write();
    void read();
    void poll();
    void parse();
    void arrive();
    void moveTo(ExchangeState next);
    bool openOrReport();
    void beginPolling(ReadPurpose purpose);
    void linePulse(int holdMs);
    bool sendOrLose(std::string_view bytes);
    bool lost() const;
    bool waitingForReply() const;
    void showIndicator();
    ExchangeOutcome parsedOutcome(const DecodedRecord &decoded) const;
    void finish(const ExchangeOutcome &outcome, Order order);
    void finishLost();
    void finishFailed(const char *what);
    void stopTimers();

    SerialLink &link_;
    ExchangeWindow &window_;
    ExchangeTimer &pollTimer_;
    ExchangeTimer &parseTimer_;
    Delay &delay_;
    ReceiveBuffer buffer_;
    ExchangeState state_ = ExchangeState::Idle;
    ReadPurpose purpose_ = ReadPurpose::Load;
    ConfigTexts sent_;
    ExchangeOutcome lastOutcome_;
    int readAttempts_ = 0;
    bool verifyWrites_ = true;
    bool indicatorShown_ = false;
};

} // namespace igate
