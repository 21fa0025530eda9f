#include "exchange/ConfigExchanges.h"

#include "util/Invariant.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

namespace igate {

void ReceiveBuffer::clear()
{
    drop();
    mask_ = SecretMask();
}

void ReceiveBuffer::drop()
{
    bytes_.clear();
    shown_.clear();
}

void ReceiveBuffer::append(std::string_view bytes)
{
    // A zero byte from the device (boot noise, a wrong baud rate) is dropped on
    // its own; the bytes after it in the same read are still kept.
    std::string kept;
    kept.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept),
                 [](char c) { return c != '\0'; });
    bytes_ += kept;
    shown_ += mask_.apply(kept);
}

ConfigExchanges::ConfigExchanges(SerialLink &link, ExchangeHost &host, ExchangeTimer &pollTimer,
                                 ExchangeTimer &parseTimer, StepTimer &stepTimer)
    : link_(link)
    , host_(host)
    , pollTimer_(pollTimer)
    , parseTimer_(parseTimer)
    , stepTimer_(stepTimer)
{
}

namespace {

using S = ExchangeState;

// The one table of moves. Every state may end in Reporting (a failure, a
// lost device) and, by an interrupt, in Idle.
bool IsAllowedMove(S from, S to)
{
    switch (from) {
    case S::Idle:
        return to == S::Pulsing || to == S::Reporting;
    case S::Pulsing:
        return to == S::SettlingBeforeFrame || to == S::Polling || to == S::Reporting
               || to == S::Idle;
    case S::SettlingBeforeFrame:
        return to == S::SendingFrame || to == S::Reporting || to == S::Idle;
    case S::SendingFrame:
        return to == S::SettlingAfterFrame || to == S::Reporting || to == S::Idle;
    case S::SettlingAfterFrame:
        return to == S::Pulsing || to == S::Reporting || to == S::Idle;
    case S::Polling:
        return to == S::WaitingToParse || to == S::Pulsing || to == S::Reporting || to == S::Idle;
    case S::WaitingToParse:
        return to == S::Pulsing || to == S::Reporting || to == S::Idle;
    case S::Reporting:
        return to == S::Idle;
    }
    return false;
}

} // namespace

void ConfigExchanges::moveTo(ExchangeState next)
{
    CheckInvariant(IsAllowedMove(state_, next), "the exchange took a step out of order");
    state_ = next;
}

bool ConfigExchanges::isReading() const
{
    return exchange_ == ExchangeKind::Read && state_ != ExchangeState::Idle;
}

// ---------------------------------------------------------------- entry points
// Each of these is called straight from an event; guarded() is the one place
// that catches what the work below it throws.

template<typename Work>
void ConfigExchanges::guarded(Work &&work) noexcept
{
    std::string what;
    try {
        work();
        return;
    } catch (const BrokenInvariant &) {
        what = "a step the exchange does not allow";
    } catch (const std::exception &error) {
        what = error.what();
    } catch (...) {
        what = "unknown exception";
    }
    endAfterFailure(what);
}

void ConfigExchanges::writeConfig()
{
    guarded([this] { write(); });
}

void ConfigExchanges::startRead()
{
    guarded([this] { read(); });
}

void ConfigExchanges::pollTick()
{
    guarded([this] { poll(); });
}

void ConfigExchanges::parseTick()
{
    guarded([this] {
        parseTimer_.disable();
        if (inReadPhase())
            parse();
    });
}

void ConfigExchanges::stepTick()
{
    guarded([this] { step(); });
}

void ConfigExchanges::receive()
{
    guarded([this] { arrive(); });
}

void ConfigExchanges::written()
{
    guarded([this] { takeWritten(); });
}

void ConfigExchanges::acknowledge()
{
    guarded([this] {
        if (state_ != ExchangeState::Reporting)
            return;
        closeLink();
        endNow(reporting_);
    });
}

void ConfigExchanges::interrupt()
{
    guarded([this] { stop(); });
}

// An unexpected failure ends the exchange and says so, however far it got.
// Should ending it fail as well, the exchange is put back to Idle and the
// host is still told it is over, so that its window does not stay locked.
void ConfigExchanges::endAfterFailure(const std::string &what) noexcept
{
    ExchangeOutcome failed = MakeOutcome(OutcomeKind::Failed);
    failed.failure = what;
    failed.exchange = exchange_;
    try {
        if (state_ == ExchangeState::Reporting) {
            // The outcome was already with the host: the ending ends here.
            stopTimers();
            closeLink();
            endNow(reporting_);
            return;
        }
        finish(failed, Order::CloseThenReport);
        return;
    } catch (...) {
    }
    state_ = ExchangeState::Idle;
    stage_ = ExchangeStage::Idle;
    lastOutcome_ = failed;
    try {
        stopTimers();
        host_.ended(failed);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- write

// The device is reset into its configuration mode by the DTR/RTS pulse, given
// a second to boot, sent the frame, and given another second to store it.
// Then the settings are read back as a read reads them, and only settings
// that come back as sent make the write a success.
void ConfigExchanges::write()
{
    if (state_ != ExchangeState::Idle)
        return; // the front ends lock their buttons while an exchange runs
    begin(ExchangeKind::Write);
    sent_ = host_.configTexts();
    if (const auto refusal = FindUnencodableField(sent_)) {
        // The record would lose its layout or its frame (too long, a line end,
        // a marker): refuse before touching the port.
        ExchangeOutcome refused = MakeOutcome(OutcomeKind::RefusedField);
        refused.refusal = *refusal;
        return finish(refused, Order::CloseThenReport);
    }
    showStage(ExchangeStage::Writing);
    buffer_.clear();
    if (!openOrReport())
        return;
    startPulse(timing::kWriteLineHoldMs, ExchangeState::SettlingBeforeFrame);
}

void ConfigExchanges::sendFrame()
{
    if (lost())
        return finishLost();
    // The state and the limit come first: the port may say it took the bytes
    // before send() has returned.
    moveTo(ExchangeState::SendingFrame);
    frameStarted_ = true;
    stepTimer_.start(timing::kSendLimitMs);
    if (!link_.send(BuildWriteFrame(sent_)) || link_.isLost())
        return finishLost();
}

void ConfigExchanges::afterFrameSettled()
{
    if (lost())
        return finishLost();
    if (!verifyWrites_)
        return finish(MakeOutcome(OutcomeKind::SentUnverified), Order::ReportThenClose);
    beginReadBack();
}

// The read-back believes only what it asked for: everything received so far
// (an acknowledgement or echo of the frame, what the device printed as it
// reset, late answers to an earlier read) is dropped now, and again as its
// first print request goes out.
void ConfigExchanges::beginReadBack()
{
    purpose_ = ReadPurpose::Verify;
    readAttempts_ = 0;
    showStage(ExchangeStage::Checking);
    dropReceived();
    startPulse(timing::kReadLineHoldMs, ExchangeState::Polling);
}

// ---------------------------------------------------------------- read

void ConfigExchanges::read()
{
    // A new "Read Config" while a read polls starts it over on the open port,
    // with the poll timer keeping its rhythm.
    const bool restart
        = exchange_ == ExchangeKind::Read
          && (state_ == ExchangeState::Polling || state_ == ExchangeState::WaitingToParse);
    if (state_ != ExchangeState::Idle && !restart)
        return;
    if (!restart)
        begin(ExchangeKind::Read);
    purpose_ = ReadPurpose::Load;
    readAttempts_ = 0;
    showStage(ExchangeStage::Reading);
    buffer_.clear();
    if (!openOrReport())
        return;
    startPulse(timing::kReadLineHoldMs, ExchangeState::Polling);
}

// Asks for the configuration every tick until the reply's start marker shows
// up; the parse tick then gives the rest of the reply a second to arrive. A
// reply that is complete before then ends the read at once (see arrive()).
void ConfigExchanges::poll()
{
    pollTimer_.disable();
    if (state_ == ExchangeState::Pulsing && afterPulse_ == ExchangeState::Polling) {
        pollDuringPulse_ = true; // a read started over: the tick is taken after the pulse
        return;
    }
    if (state_ != ExchangeState::Polling)
        return;
    if (lost())
        return finishLost();
    if (requestInFlight_) {
        pollTimer_.enable(); // the port has not taken the last request yet
        return;
    }
    if (purpose_ == ReadPurpose::Verify && readAttempts_ == 0)
        dropReceived();
    const bool replySeen = HasConfigReply(buffer_.text());
    if (readAttempts_ < timing::kMaxPrintRequests && !replySeen) {
        sendRequest();
    } else if (replySeen) {
        moveTo(ExchangeState::WaitingToParse);
        parseTimer_.enable();
    } else {
        ExchangeOutcome silent = MakeOutcome(OutcomeKind::NoReply);
        // The read-back knows the secrets it sent: an echo of them never shows.
        silent.heard = DescribeHeard(buffer_.shown(), purpose_ == ReadPurpose::Verify
                                                          ? SecretValues(sent_)
                                                          : std::vector<std::string>());
        if (purpose_ == ReadPurpose::Verify) {
            silent.kind = OutcomeKind::NotConfirmed;
            silent.unconfirmed = UnconfirmedKind::NoReply;
        }
        finish(silent, Order::CloseThenReport);
    }
}

void ConfigExchanges::sendRequest()
{
    requestInFlight_ = true;
    stepTimer_.start(timing::kSendLimitMs);
    if (!link_.send(PrintRequest()) || link_.isLost())
        return finishLost();
    ++readAttempts_;
    pollTimer_.enable();
}

void ConfigExchanges::parse()
{
    if (lost())
        return finishLost();
    const ReplyExtraction reply = ExtractConfigReply(buffer_.text());
    if (reply.status == ReplyStatus::NoReply)
        return finish(MakeOutcome(OutcomeKind::ReplyVanished), Order::ReportThenClose);
    const DecodedRecord decoded = DecodeConfigRecord(reply.payload);
    const ExchangeOutcome outcome = parsedOutcome(decoded);
    if (outcome.kind == OutcomeKind::Loaded)
        host_.loaded(decoded.texts);
    // A write that failed to confirm closes first: the box says it is over.
    finish(outcome, outcome.kind == OutcomeKind::NotConfirmed ? Order::CloseThenReport
                                                              : Order::ReportThenClose);
}

// A good record loads (a read) or confirms the write when it holds what was
// sent as the device stores it; anything else is bad data or not confirmed.
ExchangeOutcome ConfigExchanges::parsedOutcome(const DecodedRecord &decoded) const
{
    const bool verify = purpose_ == ReadPurpose::Verify;
    ExchangeOutcome outcome = MakeOutcome(verify ? OutcomeKind::Uploaded : OutcomeKind::Loaded);
    if (decoded.status != DecodeStatus::Ok) {
        outcome.kind = verify ? OutcomeKind::NotConfirmed : OutcomeKind::BadData;
        outcome.unconfirmed = UnconfirmedKind::BadData;
        outcome.badData = DescribeBadData(buffer_.text());
    } else if (verify) {
        outcome.differing = DifferingFields(sent_, decoded.texts);
        if (!outcome.differing.empty()) {
            outcome.kind = OutcomeKind::NotConfirmed;
            outcome.unconfirmed = UnconfirmedKind::Differs;
        }
    }
    return outcome;
}

void ConfigExchanges::arrive()
{
    // A read on a port that a close has just shut gives nothing to append.
    if (const auto bytes = link_.readWaiting())
        buffer_.append(*bytes);
    // While the outcome is shown, bytes are kept and nothing more happens.
    if (state_ == ExchangeState::Idle || state_ == ExchangeState::Reporting)
        return;
    if (lost())
        return finishLost();
    parseIfComplete();
}

// The whole reply is in: waiting out the parse delay would only give the same
// payload a second later, so the read ends now. A read-back takes nothing that
// came before its first print request.
void ConfigExchanges::parseIfComplete()
{
    if (state_ != ExchangeState::Polling && state_ != ExchangeState::WaitingToParse)
        return;
    if (purpose_ == ReadPurpose::Verify && readAttempts_ == 0)
        return;
    if (!HasCompleteConfigReply(buffer_.text()))
        return;
    pollTimer_.disable();
    parseTimer_.disable();
    parse();
}

// A read waits on one of its timers between the line pulse and the parse; a
// read started over waits on its pulse with the parse timer still running.
bool ConfigExchanges::inReadPhase() const
{
    return state_ == ExchangeState::Polling || state_ == ExchangeState::WaitingToParse
           || (state_ == ExchangeState::Pulsing && afterPulse_ == ExchangeState::Polling);
}

// ---------------------------------------------------------------- shared steps

void ConfigExchanges::begin(ExchangeKind kind)
{
    exchange_ = kind;
    frameStarted_ = false;
    frameWritten_ = false;
    requestInFlight_ = false;
    pollDuringPulse_ = false;
    host_.started(kind);
}

// Opens the port named by the host (an open port stays as it is); false once
// the exchange has ended with the reason it would not open.
bool ConfigExchanges::openOrReport()
{
    link_.setDevice(host_.portName());
    if (link_.open())
        return true;
    ExchangeOutcome failed = MakeOutcome(OutcomeKind::PortError);
    failed.portDetail = link_.openFailure();
    finish(failed, Order::ReportThenClose);
    return false;
}

// DTR and RTS on for holdMs (the step timer), then off; afterPulse is where
// the exchange goes on.
void ConfigExchanges::startPulse(int holdMs, ExchangeState afterPulse)
{
    moveTo(ExchangeState::Pulsing);
    afterPulse_ = afterPulse;
    StartLinePulse(link_);
    stepTimer_.start(holdMs);
}

void ConfigExchanges::endPulse()
{
    EndLinePulse(link_);
    if (lost())
        return finishLost();
    if (afterPulse_ == ExchangeState::SettlingBeforeFrame) {
        moveTo(ExchangeState::SettlingBeforeFrame);
        stepTimer_.start(timing::kWriteSettleMs);
        return;
    }
    moveTo(ExchangeState::Polling);
    if (requestInFlight_)
        stepTimer_.start(timing::kSendLimitMs);
    if (std::exchange(pollDuringPulse_, false))
        return poll();
    pollTimer_.enable(); // an enabled timer keeps its rhythm
    parseIfComplete();
}

void ConfigExchanges::step()
{
    switch (state_) {
    case ExchangeState::Pulsing:
        return endPulse();
    case ExchangeState::SettlingBeforeFrame:
        return sendFrame();
    case ExchangeState::SendingFrame:
        return finishSendTimedOut();
    case ExchangeState::SettlingAfterFrame:
        return afterFrameSettled();
    case ExchangeState::Polling:
        if (requestInFlight_)
            return finishSendTimedOut();
        return;
    default:
        return; // a tick that was already due when its state ended
    }
}

void ConfigExchanges::takeWritten()
{
    if (state_ == ExchangeState::SendingFrame) {
        frameWritten_ = true;
        moveTo(ExchangeState::SettlingAfterFrame);
        stepTimer_.start(timing::kWriteSettleMs);
        return;
    }
    if (!std::exchange(requestInFlight_, false))
        return; // news of a send this exchange no longer waits for
    if (state_ == ExchangeState::Polling)
        stepTimer_.stop();
}

void ConfigExchanges::stop()
{
    if (state_ == ExchangeState::Idle)
        return;
    if (state_ == ExchangeState::Reporting) {
        // The outcome is known and with the host; only the close was left.
        closeLink();
        return endNow(reporting_);
    }
    ExchangeOutcome interrupted = MakeOutcome(OutcomeKind::Interrupted);
    interrupted.exchange = exchange_;
    if (frameWritten_)
        interrupted.interrupted = InterruptPoint::FrameSent;
    else if (frameStarted_)
        interrupted.interrupted = InterruptPoint::FrameMaybeSent;
    stopTimers();
    closeLink();
    endNow(interrupted);
}

// Everything received until now, in the buffer and waiting in the port.
void ConfigExchanges::dropReceived()
{
    // Read first, so that the mask of what may be shown follows the stream
    // through the drop (an echoed write frame cut by it keeps its secrets).
    if (const auto bytes = link_.readWaiting())
        buffer_.append(*bytes);
    buffer_.drop();
    link_.discardInput();
}

bool ConfigExchanges::lost() const
{
    return link_.isLost() || !link_.isOpen();
}

void ConfigExchanges::showStage(ExchangeStage stage)
{
    if (stage == stage_)
        return;
    stage_ = stage;
    host_.stageChanged(stage);
}

void ConfigExchanges::stopTimers()
{
    pollTimer_.disable();
    parseTimer_.disable();
    stepTimer_.stop();
    requestInFlight_ = false;
    pollDuringPulse_ = false;
}

// Ends the exchange under way: timers stopped, the close and the outcome in
// the given order. The host gets the outcome as the very last step, since it
// may acknowledge it at once.
void ConfigExchanges::finish(ExchangeOutcome outcome, Order order)
{
    stopTimers();
    outcome.exchange = exchange_;
    if (order == Order::CloseThenReport || outcome.kind == OutcomeKind::Loaded)
        closeLink();
    if (outcome.kind == OutcomeKind::Loaded)
        return endNow(outcome); // the settings are in; there is nothing to show
    moveTo(ExchangeState::Reporting);
    reporting_ = outcome;
    host_.report(outcome);
}

// The device went away (unplugged, hung up) or the port failed: the link is
// closed through the link the exchange holds, so a trace records it.
void ConfigExchanges::finishLost()
{
    finish(MakeOutcome(OutcomeKind::Disconnected), Order::CloseThenReport);
}

// The port did not take the bytes in time: whatever is left of them is
// dropped with the close.
void ConfigExchanges::finishSendTimedOut()
{
    ExchangeOutcome failed = MakeOutcome(OutcomeKind::PortError);
    failed.portDetail = {SendTimedOutMessage(timing::kSendLimitMs / 1000)};
    finish(failed, Order::CloseThenReport);
}

void ConfigExchanges::closeLink()
{
    if (link_.isOpen() || link_.isLost())
        link_.close();
    showStage(ExchangeStage::Idle);
}

// The exchange is over whatever the host does with the news: a failure in
// its ending is not a failure of the exchange.
void ConfigExchanges::endNow(const ExchangeOutcome &outcome)
{
    moveTo(ExchangeState::Idle);
    lastOutcome_ = outcome;
    try {
        host_.ended(outcome);
    } catch (...) {
    }
}

} // namespace igate
