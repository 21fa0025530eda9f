#pragma once

// What the browser page shows and how its boxes behave, as the window does it:
// tab order and masking (captions, start values, typing limits, ranges and
// the arrows' stepping come from the field rules), the APRS hints, and the
// page's own texts. Standard library only, so the page (built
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

    const FieldRule &rule() const { return RuleOf(field); }
    // The element id is the window's name for the box.
    const char *id() const { return rule().design.boxName; }
    // Shown as dots, like the window's password boxes.
    bool masked() const { return rule().secret; }
    // Changed only by a read, a file and the arrows.
    bool readOnly() const { return rule().typingLimit == 0; }
};

// The eight boxes in the window's tab order.
inline constexpr std::array<PageField, kFieldCount> kPageFields = [] {
    std::array<PageField, kFieldCount> fields{};
    for (std::size_t i = 0; i < kFieldCount; ++i)
        fields[i] = PageField{kShownOrder[i]};
    return fields;
}();

// The hint under each box, empty for none, in record order. The passcode box
// is masked, so its hint never shows a passcode.
std::array<std::optional<Message>, kFieldCount> HintsFor(const ConfigTexts &texts);

// How the page names a port the browser gives it: its USB ids and, when it is
// one of the ESP32 boards' bridges, the bridge's name.
Message DescribePort(std::optional<std::uint16_t> vendorId, std::optional<std::uint16_t> productId);

// Why a port would not open, from the name of the browser's error and its message.
Message DescribeOpenFailure(std::string_view errorName, std::string_view browserMessage);

// The accessible name of a password box's show/hide button.
Message RevealLabel(ConfigField field);

// The page's fixed texts by key (buttons, status, the missing-feature note).
struct PageText
{
    const char *key;
    Message text;
};
std::vector<PageText> PageTexts();

} // namespace igate::web
