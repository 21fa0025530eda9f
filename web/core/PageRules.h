#pragma once

// What the browser page shows and how its boxes behave, as the window does it:
// start values and tab order (captions, typing limits and ranges come from the
// field rules), the arrows of the packets box, the APRS hints and the passcode
// helper, and the page's own texts. Standard library only, so the page (built
// to WebAssembly) and the tests under Node share it.

#include "protocol/ConfigRecord.h"
#include "protocol/FieldRules.h"
#include "util/Message.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate::web {

struct PageField
{
    ConfigField field;
    const char *id;           // the window's name for the box
    const char *defaultValue; // what the window starts with
    bool masked;              // shown as dots, like the window's password boxes

    const FieldRule &rule() const { return RuleOf(field); }
    // Changed only by a read, a file and the arrows.
    bool readOnly() const { return rule().typingLimit == 0; }
};

// The eight boxes in the window's tab order.
extern const std::array<PageField, kFieldCount> kPageFields;

struct StepResult
{
    int position = 0;     // the arrows' new position
    bool changed = false; // the box must show the new position
};

// One step of the packets box's arrows: starts from the number the box shows
// when that text, trimmed, is made of the digits 0-9 only (limited to the
// window's range, 0..20), otherwise from lastPosition; adds delta, stopping at
// the ends of the range.
StepResult StepMaxPackets(std::string_view shownText, int lastPosition, int delta);

// True when typing text into a digits-only box keeps it digits only.
bool IsDigitsOnly(std::string_view text);

// The hint under each box, empty for none, in record order. The passcode box
// is masked, so its hint never shows a passcode.
std::array<std::optional<Message>, kFieldCount> HintsFor(const ConfigTexts &texts);

// The hint of a box that keeps bytes from the device or a file that are not
// UTF-8 text (it shows them with replacement characters).
Message KeptBytesHint();

// The passcode helper beside the passcode box.
struct PasscodeOffer
{
    bool usable = false;  // the login has a callsign
    Message label;        // the helper button's text
    std::string passcode; // what it puts in the box when usable
};
PasscodeOffer OfferPasscode(std::string_view login);

// How the page names a port the browser gives it: its USB ids and, when it is
// one of the ESP32 boards' bridges, the bridge's name.
Message DescribePort(std::optional<std::uint16_t> vendorId, std::optional<std::uint16_t> productId);

// Why a port would not open, from the name of the browser's error and its message.
Message DescribeOpenFailure(std::string_view errorName, std::string_view browserMessage);

// The page's fixed texts by key (buttons, status, the missing-feature note).
struct PageText
{
    const char *key;
    Message text;
};
std::vector<PageText> PageTexts();

} // namespace igate::web
