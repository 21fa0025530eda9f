#include "exchange/ExchangeOutcome.h"
#include "protocol/FieldRules.h"

#include "protocol/SecretMask.h"

namespace igate {

namespace {

constexpr const char *kContext = "Exchange";
constexpr std::size_t kSampleBytes = 32;
// Shorter values would mask ordinary text (a passcode of 3 digits in a date).
constexpr std::size_t kShortestMaskedValue = 4;

bool IsPrintable(char c)
{
    return c >= 32 && c < 127;
}

// A device message: shown as it is, in every language.
Message Fixed(const char *text)
{
    return MakeMessage("", text);
}

std::string FieldNames(const std::vector<ConfigField> &fields, FieldNamer nameOf)
{
    std::string names;
    for (const ConfigField field : fields) {
        if (!names.empty())
            names += ", ";
        names += nameOf(field);
    }
    return names;
}

std::vector<Message> HeardWords(const Heard &heard)
{
    switch (heard.kind) {
    case HeardKind::Nothing:
        return {MakeMessage(kContext,
                            IGATE_TR("Exchange", "Nothing at all came from the device: check the "
                                                 "cable and the port name, and that the board is "
                                                 "powered."))};
    case HeardKind::BytesOnly:
        if (heard.sample.empty())
            return {MakeMessage(kContext,
                                IGATE_TR("Exchange", "Bytes came but no settings reply, none of "
                                                     "them printable: a different device, or a "
                                                     "speed other than 9600 baud?"))};
        return {MakeMessage(kContext,
                            IGATE_TR("Exchange", "Bytes came but no settings reply: a different "
                                                 "device, or a speed other than 9600 baud? It "
                                                 "sent: \"%1\""),
                            heard.sample)};
    case HeardKind::UnfinishedReply:
        return {MakeMessage(kContext,
                            IGATE_TR("Exchange", "A settings reply started but never ended."))};
    }
    return {};
}

std::vector<Message> BadDataWords(const BadDataDetail &bad)
{
    switch (bad.kind) {
    case BadDataKind::NoRecord:
        return {MakeMessage(kContext, IGATE_TR("Exchange", "The reply held no settings record."))};
    case BadDataKind::WrongLength:
        if (!bad.ended)
            return {MakeCountedMessage(
                kContext,
                IGATE_TR_N("Exchange", "The reply did not hold a valid settings record: it broke "
                                       "off after %n bytes of %1."),
                "The reply did not hold a valid settings record: it broke off after %n byte of %1.",
                static_cast<long long>(bad.bytes), std::to_string(kConfigRecordSize))};
        return {MakeCountedMessage(
            kContext,
            IGATE_TR_N("Exchange", "The reply did not hold a valid settings record: %n bytes "
                                   "where the record has %1."),
            "The reply did not hold a valid settings record: %n byte where the record has %1.",
            static_cast<long long>(bad.bytes), std::to_string(kConfigRecordSize))};
    case BadDataKind::CountNotANumber:
        return {MakeMessage(kContext,
                            IGATE_TR("Exchange", "The reply did not hold a valid settings record: "
                                                 "its packet count \"%1\" is not a number."),
                            bad.packetCount)};
    }
    return {};
}

std::vector<Message> UnconfirmedWords(const ExchangeOutcome &outcome, FieldNamer nameOf)
{
    std::vector<Message> words;
    switch (outcome.unconfirmed) {
    case UnconfirmedKind::NoReply:
        words.push_back(MakeMessage(
            kContext, IGATE_TR("Exchange", "It did not answer when read back after the write.")));
        for (Message &line : HeardWords(outcome.heard))
            words.push_back(std::move(line));
        break;
    case UnconfirmedKind::BadData:
        for (Message &line : BadDataWords(outcome.badData))
            words.push_back(std::move(line));
        break;
    case UnconfirmedKind::Differs:
        words.push_back(MakeMessage(
            kContext,
            IGATE_TR("Exchange", "Read back, these settings differ from what was sent: %1."),
            FieldNames(outcome.differing, nameOf)));
        break;
    }
    return words;
}

Message InterruptWords(InterruptPoint point)
{
    switch (point) {
    case InterruptPoint::NothingSent:
        break;
    case InterruptPoint::FrameMaybeSent:
        return MakeMessage(kContext, IGATE_TR("Exchange", "Interrupted while the settings were "
                                                          "being sent: the device may or may not "
                                                          "have them."));
    case InterruptPoint::FrameSent:
        return MakeMessage(kContext, IGATE_TR("Exchange", "Interrupted: the settings were sent, "
                                                          "but reading them back did not "
                                                          "finish."));
    }
    return MakeMessage(kContext,
                       IGATE_TR("Exchange", "Interrupted: nothing was sent, the device is "
                                            "unchanged."));
}

} // namespace

Message SendTimedOutMessage(int seconds)
{
    return MakeMessage(kContext,
                       IGATE_TR("Exchange", "The port did not take the bytes to send within %1 "
                                            "seconds."),
                       std::to_string(seconds));
}

bool Succeeded(const ExchangeOutcome &outcome)
{
    return outcome.kind == OutcomeKind::Loaded || outcome.kind == OutcomeKind::Uploaded
           || outcome.kind == OutcomeKind::SentUnverified;
}

std::vector<std::string> SecretValues(const ConfigTexts &texts)
{
    std::vector<std::string> values;
    for (const FieldRule &rule : kFieldRules) {
        if (rule.secret)
            values.push_back(texts[rule.field]);
    }
    return values;
}

Heard DescribeHeard(std::string_view buffer, const std::vector<std::string> &secretValues)
{
    if (buffer.empty())
        return {HeardKind::Nothing, {}};
    if (buffer.find(kReplyStart) != std::string_view::npos)
        return {HeardKind::UnfinishedReply, {}};
    // The secrets of a record in it (a line that echoes gives back the write
    // frame) are masked by their place in the whole buffer, and known values
    // wherever they stand, before the cut.
    std::string shown = MaskSecrets(buffer);
    for (const std::string &value : secretValues) {
        if (value.size() < kShortestMaskedValue)
            continue;
        for (std::size_t at = shown.find(value); at != std::string::npos;
             at = shown.find(value, at + value.size()))
            shown.replace(at, value.size(), value.size(), '*');
    }
    // Runs of other bytes (line ends, noise) become one space.
    std::string sample;
    for (const char c : shown) {
        if (sample.size() >= kSampleBytes)
            break;
        if (IsPrintable(c) && c != ' ')
            sample += c;
        else if (!sample.empty() && sample.back() != ' ')
            sample += ' ';
    }
    while (!sample.empty() && sample.back() == ' ')
        sample.pop_back();
    return {HeardKind::BytesOnly, sample};
}

BadDataDetail DescribeBadData(std::string_view buffer)
{
    const ReplyExtraction reply = ExtractConfigReply(buffer);
    BadDataDetail bad;
    if (reply.status != ReplyStatus::Payload)
        return bad;
    if (reply.payload.size() != kConfigRecordSize) {
        bad.kind = BadDataKind::WrongLength;
        bad.bytes = reply.payload.size();
        bad.ended = HasCompleteConfigReply(buffer);
        return bad;
    }
    bad.kind = BadDataKind::CountNotANumber;
    bad.packetCount = reply.payload.substr(kFieldRules[MaxPacketsPerMinute].offset);
    return bad;
}

std::vector<ConfigField> DifferingFields(const ConfigTexts &sent, const ConfigTexts &readBack)
{
    const ConfigTexts stored = StoredTexts(sent);
    std::vector<ConfigField> differing;
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (stored[field] != readBack[field])
            differing.push_back(static_cast<ConfigField>(field));
    }
    return differing;
}

const char *FieldCaption(ConfigField field)
{
    return kFieldRules[field].name;
}

OutcomeWords WordOutcome(const ExchangeOutcome &outcome, FieldNamer nameOf)
{
    switch (outcome.kind) {
    case OutcomeKind::Loaded:
        return {};
    case OutcomeKind::Uploaded:
        return {Fixed(messages::kConfigUploaded), {}};
    case OutcomeKind::SentUnverified:
        return {MakeMessage(kContext, IGATE_TR("Exchange", "Settings sent, not read back to "
                                                           "verify them.")),
                {}};
    case OutcomeKind::PortError:
        return {Fixed(messages::kSerialPortError), outcome.portDetail};
    case OutcomeKind::Disconnected:
        return {Fixed(messages::kSerialPortError),
                {MakeMessage(kContext, IGATE_TR("Exchange", "The device was disconnected."))}};
    case OutcomeKind::NoReply:
        return {Fixed(messages::kNoReply), HeardWords(outcome.heard)};
    case OutcomeKind::ReplyVanished:
        return {Fixed(messages::kReplyVanished), {}};
    case OutcomeKind::BadData:
        return {Fixed(messages::kBadData), BadDataWords(outcome.badData)};
    case OutcomeKind::NotConfirmed:
        return {
            MakeMessage(kContext, IGATE_TR("Exchange", "The device did not confirm the settings.")),
            UnconfirmedWords(outcome, nameOf)};
    case OutcomeKind::RefusedField:
        return {DescribeRefusal(outcome.refusal), {}};
    case OutcomeKind::Interrupted:
        return {InterruptWords(outcome.interrupted), {}};
    case OutcomeKind::Failed:
        // The failure is a library's or the program's own words, kept for
        // the tests and a debugger: nothing a user can act on.
        return {MakeMessage(kContext, IGATE_TR("Exchange", "Unexpected failure inside the "
                                                           "program: the exchange was stopped.")),
                {}};
    }
    return {};
}

} // namespace igate
