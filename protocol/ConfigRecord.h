#pragma once

// The iGate's configuration record and the three messages around it.
//
// The device keeps eight settings and exchanges them as one fixed-width text
// record of 187 bytes. Everything here works on bytes (std::string holding
// UTF-8) and uses nothing but the standard library, so it can be tested and
// fuzzed on its own.

#include "protocol/Frames.h"
#include "util/Message.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate {

inline constexpr std::size_t kFieldCount = 8;
inline constexpr std::size_t kConfigRecordSize = 187;

// Index of each setting in record order (0-based; the device documentation
// counts them 1 to 8).
enum ConfigField : std::size_t {
    WifiSsid = 0,
    WifiPassword = 1,
    AprsServer = 2,
    AprsLogin = 3,
    AprsPasscode = 4,
    AprsFilter = 5,
    AprsServerPort = 6,
    MaxPacketsPerMinute = 7,
};

enum class FieldFill { SpacesRight, ZerosLeft };

// The eight setting texts in record order.
using ConfigTexts = std::array<std::string, kFieldCount>;

// Splits text at every occurrence of separator. limit > 0 caps the number of
// pieces (the last one takes the rest); 0 means no cap; below 0 gives nothing.
// The scan ends at the first zero byte of text. A separator at the start gives
// an empty first piece, adjacent separators an empty piece between them, and a
// separator at the end adds no empty last piece.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator,
                                   int limit = 0);

// Builds the 187-byte record from the eight texts. A text longer than its
// field (only possible with multi-byte UTF-8) is cut at the last whole
// character that fits, so the record always keeps its layout; callers that
// must not lose data check FindUnencodableField first.
std::string EncodeConfigRecord(const ConfigTexts &texts);

enum class RefusalReason {
    TooLong,      // more bytes than the field holds
    Marker,       // would end or start a message where it stands in the record
    LineEnd,      // CR or LF: the device takes the frame as ended
    ZeroByte,     // the device's receive path stops at a zero byte
    NotAnInteger, // max packets: not a whole number the record can hold
};

struct FieldRefusal
{
    ConfigField field = WifiSsid;
    RefusalReason reason = RefusalReason::TooLong;
    std::size_t bytes = 0; // TooLong: the text's length in bytes
    std::string marker;    // Marker: the marker the record would hold
};

// Why value cannot be put in field as it is, or nothing when it can. Only the
// value itself is looked at; a marker formed together with the next field is
// found by FindUnencodableField.
std::optional<FieldRefusal> FindUnencodableValue(ConfigField field, std::string_view value);

// The first field (in record order) that cannot be encoded as it is: too long
// in bytes, a line end or zero byte, max packets not a whole number from -9 to
// 99, and then any message marker ("]^", "^CONFIGS^[", "^WRITECONFIGS^",
// "^PRINTCONFIGS^") that the built record would hold, also one formed across
// two fields (it is charged to the field where it starts).
std::optional<FieldRefusal> FindUnencodableField(const ConfigTexts &texts);

// The rule a refusal breaks: "at most 30 bytes, not 60"; a message that names
// the field its own way (a file key) puts it after the name.
Message DescribeRefusalRule(const FieldRefusal &refusal);
// The refusal naming the field: "Wifi SSID cannot be sent to the device: at
// most 30 bytes, not 60."
Message DescribeRefusal(const FieldRefusal &refusal);

// kWriteFrameStart + record + "]^WRITECONFIGS^" + LF, 218 bytes.
std::string BuildWriteFrame(const ConfigTexts &texts);

// "^PRINTCONFIGS^" + LF, 15 bytes.
std::string_view PrintRequest();

// True once the receive buffer holds a reply start marker with anything after it.
bool HasConfigReply(std::string_view buffer);

// True once the first reply in the receive buffer has its end marker too: its
// payload is then settled, as extraction cuts it at that end marker.
bool HasCompleteConfigReply(std::string_view buffer);

enum class ReplyStatus { NoReply, BadData, Payload };

struct ReplyExtraction
{
    ReplyStatus status = ReplyStatus::NoReply;
    std::string payload; // set when status == Payload; may be empty
};

// Cuts the record payload of the first reply out of the receive buffer.
ReplyExtraction ExtractConfigReply(std::string_view buffer);

enum class DecodeStatus { Ok, BadData };

// A reply's record as a value: the eight texts are only meaningful when
// status is Ok, and a caller applies them all at once or not at all.
struct DecodedRecord
{
    DecodeStatus status = DecodeStatus::BadData;
    ConfigTexts texts;
};

// Reads the eight texts of a reply payload. Fields 1-7 are the trimmed bytes
// at their place, field 8 the device integer written in decimal. A payload
// that is not exactly kConfigRecordSize bytes, or whose field 8 is not an
// integer, is BadData: a shifted or cut record would put bytes of one
// setting into another.
DecodedRecord DecodeConfigRecord(std::string_view payload);

// The texts a read gives back after texts were written: trimmed, the login in
// capitals, field 8 as the device's integer (kept as trimmed text when it is
// not one).
ConfigTexts StoredTexts(const ConfigTexts &texts);

// The device's integer notation: leading spaces/tabs, optional sign, optional
// base prefix ($ x X hex, % binary, & octal), one or more digits, nothing after.
std::optional<long long> ParseDeviceInteger(std::string_view text);

// The value of a digit in any base up to 16 (0-9, a-f, A-F); -1 for anything else.
int DigitValue(char c);

// Removes every leading and trailing byte <= 32.
std::string_view TrimControlAndSpace(std::string_view text);

} // namespace igate
