#pragma once

// How an exchange with the device ended, as a value: the window, the command
// line and the tests decide what to show and which exit code to give from
// this, never from the text of a message.

#include "protocol/ConfigRecord.h"
#include "util/Message.h"

#include <string>
#include <string_view>
#include <vector>

namespace igate {

// The device's fixed messages, shown exactly so.
namespace messages {
inline constexpr const char *kSerialPortError = "Serial Port Error!";
inline constexpr const char *kConfigUploaded = "Config uploaded!";
inline constexpr const char *kNoReply = "Serial data error. Please try again...";
inline constexpr const char *kReplyVanished = "Serial data error. Please try again.";
inline constexpr const char *kBadData = "Bad data! Load new settings.";
} // namespace messages

// Which exchange it was.
enum class ExchangeKind { Read, Write };

enum class OutcomeKind {
    Loaded,         // a read: the eight settings arrived and were applied
    Uploaded,       // a write: sent, read back and the same as sent
    SentUnverified, // a write without read-back: sent, nothing known beyond
    PortError,      // the port would not open or not take the bytes (portDetail: why)
    Disconnected,   // the device went away during the exchange
    NoReply,        // every print request went unanswered (heard: what came)
    ReplyVanished,  // the reply seen by a poll was gone when it was parsed
    BadData,        // the reply did not hold a valid record
    NotConfirmed,   // a write whose read-back did not confirm it
    RefusedField,   // a write refused before the port was touched
    Interrupted,    // stopped from outside (a signal, the window closing)
    Failed,         // an unexpected failure inside the program (failure: what, never shown)
};

// Where an interrupted exchange stopped, as far as the device is concerned.
enum class InterruptPoint {
    NothingSent,    // no write frame went out: the device is unchanged
    FrameMaybeSent, // stopped while the port was taking the write frame
    FrameSent,      // the frame went out; reading it back did not finish
};

// What came from the device when no reply did.
enum class HeardKind {
    Nothing,         // not one byte
    BytesOnly,       // bytes, but no reply start marker
    UnfinishedReply, // a start marker with nothing after it
};

struct Heard
{
    HeardKind kind = HeardKind::Nothing;
    std::string sample; // BytesOnly: the first printable bytes
};

// Why a reply was bad data.
enum class BadDataKind {
    NoRecord,        // nothing between the start marker and the next one
    WrongLength,     // the payload is not kConfigRecordSize bytes
    CountNotANumber, // field 8 is not an integer
};

struct BadDataDetail
{
    BadDataKind kind = BadDataKind::NoRecord;
    std::size_t bytes = 0;   // WrongLength: the payload's length
    bool ended = true;       // WrongLength: the reply had its end marker
    std::string packetCount; // CountNotANumber: the two bytes of field 8
};

// Why a write was not confirmed.
enum class UnconfirmedKind { NoReply, BadData, Differs };

struct ExchangeOutcome
{
    OutcomeKind kind = OutcomeKind::Failed;
    ExchangeKind exchange = ExchangeKind::Read;
    std::vector<Message> portDetail; // PortError: the cause and what to do, one line each
    std::string failure;             // Failed: what failed, in English
    Heard heard;                     // NoReply, NotConfirmed by NoReply
    BadDataDetail badData;           // BadData, NotConfirmed by BadData
    UnconfirmedKind unconfirmed = UnconfirmedKind::NoReply; // NotConfirmed
    std::vector<ConfigField> differing;                     // NotConfirmed by Differs, record order
    FieldRefusal refusal{};                                 // RefusedField
    InterruptPoint interrupted = InterruptPoint::NothingSent; // Interrupted
};

inline ExchangeOutcome MakeOutcome(OutcomeKind kind)
{
    ExchangeOutcome outcome;
    outcome.kind = kind;
    return outcome;
}

// Whether the exchange did what was asked (a read loaded, a write was sent).
bool Succeeded(const ExchangeOutcome &outcome);

// The line under "Serial Port Error!" when the port did not take the bytes
// of a send within the time limit.
Message SendTimedOutMessage(int seconds);

// What the receive buffer shows of a device that never replied.
// buffer as it may be shown (record secrets masked by place, see
// ReceiveBuffer::shown()); any of secretValues of 4 bytes or more is masked
// wherever it stands as well.
Heard DescribeHeard(std::string_view buffer, const std::vector<std::string> &secretValues = {});

// The values of the secret fields of texts (the Wi-Fi password, the passcode).
std::vector<std::string> SecretValues(const ConfigTexts &texts);

// Why the first reply in buffer is bad data; meaningful when its extraction
// or decoding said so.
BadDataDetail DescribeBadData(std::string_view buffer);

// The fields (record order) whose read-back text differs from what the
// device stores for sent.
std::vector<ConfigField> DifferingFields(const ConfigTexts &sent, const ConfigTexts &readBack);

// An outcome in words: the message box text, and lines to show under it.
// The device's fixed messages ("Serial Port Error!" ...) have an empty
// context: they are shown as they are, never translated.
struct OutcomeWords
{
    Message text;
    std::vector<Message> details;
};

// How a front end names a field in messages (the window's caption, a file key).
using FieldNamer = const char *(*)(ConfigField field);
const char *FieldCaption(ConfigField field);

OutcomeWords WordOutcome(const ExchangeOutcome &outcome, FieldNamer nameOf = &FieldCaption);

} // namespace igate
