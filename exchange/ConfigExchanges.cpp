#include "exchange/ConfigExchanges.h"

#include <algorithm>
#include <stdexcept>

namespace igate {

void ReceiveBuffer::append(std::string_view bytes)
{
    // A zero byte from the device (boot noise, a wrong baud rate) is dropped on
    // its own; the bytes after it in the same read are still kept.
    bytes_.reserve(bytes_.size() + bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(bytes_),
                 [](char c) { return c != '\0'; });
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

namespace {

bool IsAllowedMove(ExchangeState from, ExchangeState to)
{
    switch (to) {
    case ExchangeState::Writing:
        return from == ExchangeState::Idle;
    case ExchangeState::Polling:
        return from != ExchangeState::Ending;
    case ExchangeState::WaitingToParse:
        return from == ExchangeState::Polling;
    case ExchangeState::Ending:
        return true; // a refusal or a failure ends even what never started
    case ExchangeState::Idle:
        return from == ExchangeState::Ending;
    }
    return false;
}

} // namespace

// A move the table does not allow is a fault of this program: the entry
// point's catch ends the exchange and says so.
void ConfigExchanges::moveTo(ExchangeState next)
{
    if (!IsAllowedMove(state_, next))
        throw std::logic_error("the exchange cannot move from state "
                               + std::to_string(static_cast<int>(state_)) + " to "
                               + std::to_string(static_cast<int>(next)));
    state_ = next;
}

bool ConfigExchanges::isReading() const
{
    return purpose_ == ReadPurpose::Load
           && (state_ == ExchangeState::Polling || state_ == ExchangeState::WaitingToParse
               || state_ == ExchangeState::Ending);
}

// ---------------------------------------------------------------- entry points
// Each of these is called straight from an event and is the one place that
// catches what the work below it throws.

void ConfigExchanges::writeConfig()
{
    try {
        write();
    } catch (const std::exception &error) {
        finishFailed(error.what());
    } catch (...) {
        finishFailed("unknown exception");
    }
}

void ConfigExchanges::startRead()
{
    try {
        read();
    } catch (const std::exception &error) {
        finishFailed(error.what());
    } catch (...) {
        finishFailed("unknown exception");
    }
}

void ConfigExchanges::pollTick()
{
    try {
        poll();
    } catch (const std::exception &error) {
        finishFailed(error.what());
    } catch (...) {
        finishFailed("unknown exception");
    }
}

void ConfigExchanges::parseTick()
{
    try {
        parseTimer_.disable();
        if (state_ == ExchangeState::Polling || state_ == ExchangeState::WaitingToParse)
            parse();
    } catch (const std::exception &error) {
        finishFailed(error.what());
    } catch (...) {
        finishFailed("unknown exception");
    }
}

void ConfigExchanges::receive()
{
    try {
        arrive();
    } catch (const std::exception &error) {
        finishFailed(error.what());
    } catch (...) {
        finishFailed("unknown exception");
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
        return; // the buttons are disabled while an exchange runs
    const ConfigTexts texts = window_.configTexts();
    if (const auto refusal = FindUnencodableField(texts)) {
        // The record would lose its layout or its frame (too long, a line end,
        // a marker): refuse before touching the port.
        ExchangeOutcome refused = MakeOutcome(OutcomeKind::RefusedField);
        refused.refusal = *refusal;
        return finish(refused, Order::CloseThenReport);
    }
    moveTo(ExchangeState::Writing);
    window_.setExchangeButtonsEnabled(false);
    buffer_.clear();
    if (!openOrReport())
        return;
    window_.setBusy(true);
    linePulse(timing::kWriteLineHoldMs);
    delay_.wait(timing::kWriteSettleMs);
    if (!sendOrLose(BuildWriteFrame(texts)))
        return finishLost();
    delay_.wait(timing::kWriteSettleMs);
    window_.setBusy(false);
    if (lost())
        return finishLost();
    if (!verifyWrites_)
        return finish(MakeOutcome(OutcomeKind::SentUnverified), Order::ReportThenClose);
    sent_ = texts;
    beginPolling(ReadPurpose::Verify);
}

// ---------------------------------------------------------------- read

void ConfigExchanges::read()
{
    const bool restart
        = purpose_ == ReadPurpose::Load
          && (state_ == ExchangeState::Polling || state_ == ExchangeState::WaitingToParse);
    if (state_ != ExchangeState::Idle && !restart)
        return;
    purpose_ = ReadPurpose::Load;
    moveTo(ExchangeState::Polling);
    readAttempts_ = 0;
    window_.setExchangeButtonsEnabled(false);
    showIndicator();
    buffer_.clear();
    if (openOrReport())
        beginPolling(ReadPurpose::Load);
}

// Opens the port named in the window (an open port stays as it is); false
// once the exchange has ended with the reason it would not open.
bool ConfigExchanges::openOrReport()
{
    link_.setDevice(window_.portName());
    if (link_.open())
        return true;
    ExchangeOutcome failed = MakeOutcome(OutcomeKind::PortError);
    failed.detail = link_.openFailureDetail();
    finish(failed, Order::ReportThenClose);
    return false;
}

// The line pulse of a read, then a print request on every poll tick.
void ConfigExchanges::beginPolling(ReadPurpose purpose)
{
    purpose_ = purpose;
    readAttempts_ = 0;
    showIndicator();
    buffer_.clear();
    window_.setBusy(true);
    linePulse(timing::kReadLineHoldMs);
    window_.setBusy(false);
    if (lost())
        return finishLost();
    moveTo(ExchangeState::Polling);
    pollTimer_.enable();
}

void ConfigExchanges::showIndicator()
{
    if (indicatorShown_)
        return;
    window_.setReadingIndicatorVisible(true);
    indicatorShown_ = true;
}

// Asks for the configuration every tick until the reply's start marker shows
// up; the parse tick then gives the rest of the reply a second to arrive. A
// reply that is complete before then ends the read at once (see arrive()).
void ConfigExchanges::poll()
{
    pollTimer_.disable();
    if (state_ != ExchangeState::Polling)
        return;
    if (lost())
        return finishLost();
    const bool replySeen = HasConfigReply(buffer_.text());
    if (readAttempts_ < timing::kMaxPrintRequests && !replySeen) {
        if (!sendOrLose(PrintRequest()))
            return finishLost();
        ++readAttempts_;
        pollTimer_.enable();
    } else if (replySeen) {
        moveTo(ExchangeState::WaitingToParse);
        parseTimer_.enable();
    } else {
        ExchangeOutcome silent = MakeOutcome(OutcomeKind::NoReply);
        silent.heard = DescribeHeard(buffer_.text());
        if (purpose_ == ReadPurpose::Verify) {
            silent.kind = OutcomeKind::NotConfirmed;
            silent.unconfirmed = UnconfirmedKind::NoReply;
        }
        finish(silent, Order::CloseThenReport);
    }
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
        window_.setConfigTexts(decoded.texts);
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
    if (!waitingForReply())
        return;
    if (lost())
        return finishLost();
    // The whole reply is in: waiting out the parse delay would only give the
    // same payload a second later, so the read ends now.
    if (HasCompleteConfigReply(buffer_.text())) {
        pollTimer_.disable();
        parseTimer_.disable();
        parse();
    }
}

// A read waits on one of its timers between the line pulse and the parse.
// While the ending shows its message box, neither timer runs, so bytes
// arriving then do not start a second parse.
bool ConfigExchanges::waitingForReply() const
{
    return state_ == ExchangeState::Polling || state_ == ExchangeState::WaitingToParse;
}

// ---------------------------------------------------------------- shared steps

void ConfigExchanges::linePulse(int holdMs)
{
    link_.setDtr(true);
    link_.setRts(true);
    delay_.wait(holdMs);
    link_.setDtr(false);
    link_.setRts(false);
}

bool ConfigExchanges::sendOrLose(std::string_view bytes)
{
    return link_.send(bytes) && !link_.isLost();
}

bool ConfigExchanges::lost() const
{
    return link_.isLost() || !link_.isOpen();
}

void ConfigExchanges::stopTimers()
{
    pollTimer_.disable();
    parseTimer_.disable();
}

// Ends the exchange under way: timers stopped, the box of the outcome and the
// close in the given order, the indicator hidden and the buttons enabled with
// the close.
void ConfigExchanges::finish(const ExchangeOutcome &outcome, Order order)
{
    const bool wasReading = purpose_ == ReadPurpose::Load && state_ != ExchangeState::Writing
                            && state_ != ExchangeState::Idle;
    stopTimers();
    window_.setBusy(false);
    moveTo(ExchangeState::Ending);
    const auto closeAndRelease = [this] {
        if (link_.isOpen() || link_.isLost())
            link_.close();
        if (indicatorShown_)
            window_.setReadingIndicatorVisible(false);
        indicatorShown_ = false;
        window_.setExchangeButtonsEnabled(true);
    };
    if (order == Order::CloseThenReport)
        closeAndRelease();
    if (outcome.kind != OutcomeKind::Loaded)
        window_.showOutcome(outcome);
    if (wasReading && outcome.kind == OutcomeKind::PortError)
        window_.focusPortName();
    if (order == Order::ReportThenClose)
        closeAndRelease();
    moveTo(ExchangeState::Idle);
    lastOutcome_ = outcome;
    window_.exchangeEnded(outcome);
}

// The device went away (unplugged, hung up) or the port failed: the link is
// closed through the link the exchange holds, so a trace records it.
void ConfigExchanges::finishLost()
{
    finish(MakeOutcome(OutcomeKind::Disconnected), Order::CloseThenReport);
}

void ConfigExchanges::finishFailed(const char *what)
{
    ExchangeOutcome failed = MakeOutcome(OutcomeKind::Failed);
    failed.detail = what;
    finish(failed, Order::CloseThenReport);
}

} // namespace igate
