#pragma once

// The read and write exchanges with the iGate, written against small seams
// (exchange/SerialLink.h, ExchangeHost.h, ExchangeTimers.h) so that the
// window, the command line and the browser page wire in the real port,
// timers and message boxes, and the tests wire in fakes with a recorded
// timeline.
//
// Nothing here waits: every hold and settle time is a state the exchange is
// in while a timer runs, and a send completes when the port says so. Every
// entry point returns at once.

#include "exchange/ExchangeHost.h"
#include "exchange/ExchangeOutcome.h"
#include "exchange/ExchangeTimers.h"
#include "exchange/LinePulse.h"
#include "exchange/SerialLink.h"
#include "protocol/ConfigRecord.h"
#include "protocol/SecretMask.h"

#include <string>
#include <string_view>

namespace igate {

// Everything received from the device since the current exchange (or its
// read-back) started. Raw bytes: no line-ending or character-set rewriting.
// Zero bytes are never stored.
class ReceiveBuffer
{
public:
    // Empty, for a new exchange.
    void clear();
    // Empty, but within the same exchange: the secrets of a record that began
    // before are still masked in shown() as the rest of it arrives.
    void drop();
    // Appends the bytes of one read, leaving out zero bytes.
    void append(std::string_view bytes);
    const std::string &text() const { return bytes_; }
    // text() with the secrets of every record in the exchange's stream masked
    // by their place (see SecretMask): what may be shown to a person.
    const std::string &shown() const { return shown_; }

private:
    std::string bytes_;
    std::string shown_;
    SecretMask mask_;
};

namespace timing {                          // the line holds are in LinePulse.h
inline constexpr int kWriteSettleMs = 1000; // before and after the write frame
inline constexpr int kPollIntervalMs = 500;
inline constexpr int kParseDelayMs = 1000;
inline constexpr int kMaxPrintRequests = 25;
inline constexpr int kSendLimitMs = 30000; // for the port to take the bytes of one send
} // namespace timing

// Where an exchange stands; each state but Idle has a timer running or waits
// for the host. The moves are in one table (ConfigExchanges.cpp):
//
//   Idle ----> Pulsing ----> SettlingBeforeFrame -> SendingFrame -> SettlingAfterFrame
//   ("Write Config",           (write)                                    |
//    "Read Config")  |                                                    | read back
//                    v                                                    v
//                  Polling <----------------------------------------- Pulsing
//                    |   ^ a new "Read Config" pulses again on the open port
//                    v   |
//              WaitingToParse
//
// Any state -> Reporting (the outcome is with the host) -> Idle at the
// acknowledgement; a read that loaded, and an interrupt, go straight to Idle.
enum class ExchangeState {
    Idle,
    Pulsing,             // DTR and RTS held on (the step timer runs the hold)
    SettlingBeforeFrame, // a second for the device to boot before the frame
    SendingFrame,        // the port is taking the frame (the step timer is the limit)
    SettlingAfterFrame,  // a second for the device to store it
    Polling,             // a print request on each poll tick
    WaitingToParse,      // the reply's start marker is in: the parse timer runs
    Reporting,           // the host shows the outcome; acknowledge() ends it
};

// The two exchanges. The owner calls each entry point from the matching
// event: the two button clicks, the three timers, the port's data arrival
// and "bytes written" news, the host's acknowledgement and an interrupt.
// No entry point lets an exception escape: a failure ends the exchange with
// OutcomeKind::Failed.
class ConfigExchanges
{
public:
    ConfigExchanges(SerialLink &link, ExchangeHost &host, ExchangeTimer &pollTimer,
                    ExchangeTimer &parseTimer, StepTimer &stepTimer);

    void writeConfig(); // "Write Config"
    void startRead();   // "Read Config"
    void pollTick();    // pollTimer fired (every kPollIntervalMs while enabled)
    void parseTick();   // parseTimer fired (kParseDelayMs after it was enabled)
    void stepTick();    // stepTimer fired
    // Bytes are waiting on the port (or it was lost). Once a read's reply is
    // complete (start marker, payload, end marker) the read ends here, as
    // parseTick() ends it.
    void receive();
    // The port has taken every byte of the send under way.
    void written();
    // The user has seen the outcome the host was given (report()).
    void acknowledge();
    // Ends whatever runs, at once: timers stopped, the port closed through
    // the link held here, the host told where it stopped (Interrupted).
    // Awaits no acknowledgement. Nothing happens when no exchange runs.
    void interrupt();

    // Whether a write reads the settings back and compares them (default);
    // without it "sent" is all a write can say.
    void setVerifyWrites(bool verify) { verifyWrites_ = verify; }

    int readAttempts() const { return readAttempts_; }
    ExchangeState state() const { return state_; }
    ExchangeStage stage() const { return stage_; }
    // From "Read Config" until that read has ended.
    bool isReading() const;
    bool isBusy() const { return state_ != ExchangeState::Idle; }
    // How the last exchange ended.
    const ExchangeOutcome &lastOutcome() const { return lastOutcome_; }
    const ReceiveBuffer &buffer() const { return buffer_; }

private:
    // The read serves a "Read Config" and the read-back of a write.
    enum class ReadPurpose { Load, Verify };
    // Whether the outcome goes to the host before the close or after it.
    enum class Order { ReportThenClose, CloseThenReport };

    template<typename Work>
    void guarded(Work &&work) noexcept;
    void endAfterFailure(const std::string &what) noexcept;

    void write();
    void read();
    void poll();
    void parse();
    void arrive();
    void step();
    void takeWritten();
    void stop();

    void moveTo(ExchangeState next);
    void begin(ExchangeKind kind);
    bool openOrReport();
    void startPulse(int holdMs, ExchangeState afterPulse);
    void endPulse();
    void sendFrame();
    void afterFrameSettled();
    void beginReadBack();
    void sendRequest();
    void parseIfComplete();
    void dropReceived();
    bool lost() const;
    bool inReadPhase() const;
    void showStage(ExchangeStage stage);
    ExchangeOutcome parsedOutcome(const DecodedRecord &decoded) const;
    void finish(ExchangeOutcome outcome, Order order);
    void finishLost();
    void finishSendTimedOut();
    void closeLink();
    void endNow(const ExchangeOutcome &outcome);
    void stopTimers();

    SerialLink &link_;
    ExchangeHost &host_;
    ExchangeTimer &pollTimer_;
    ExchangeTimer &parseTimer_;
    StepTimer &stepTimer_;
    ReceiveBuffer buffer_;
    ExchangeState state_ = ExchangeState::Idle;
    ExchangeStage stage_ = ExchangeStage::Idle;
    ExchangeKind exchange_ = ExchangeKind::Read;
    ReadPurpose purpose_ = ReadPurpose::Load;
    ExchangeState afterPulse_ = ExchangeState::Polling;
    ConfigTexts sent_;
    ExchangeOutcome reporting_; // Reporting: the outcome with the host
    ExchangeOutcome lastOutcome_;
    int readAttempts_ = 0;
    bool verifyWrites_ = true;
    bool frameStarted_ = false;    // the write frame was handed to the port
    bool frameWritten_ = false;    // ... and the port took all of it
    bool requestInFlight_ = false; // a print request the port has not taken yet
    bool pollDuringPulse_ = false; // a poll tick came while a new read pulsed
};

} // namespace igate
