#pragma once

// Checks of the APRS settings that the device accepts but that would leave the
// iGate silent or unverified: a passcode that does not belong to the login, a
// login that is not a callsign, a filter the server does not understand, a
// port that is not a port. Every check gives a hint (a message for the user,
// worded by the front end; context "Hints") or nothing; none of them changes
// a setting. Standard library only.

#include "protocol/ConfigRecord.h"
#include "util/Message.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate {

struct SettingHint
{
    ConfigField field;
    Message message;
};

using Hint = std::optional<Message>;

// The APRS-IS passcode of a callsign: the 15-bit hash of the base call
// (everything before the first '-', a-z taken as A-Z). N0CALL gives 13023.
// (Not named AprsPasscode: that is the ConfigField of the passcode box.)
int AprsPasscodeOf(std::string_view callsign);

// The base call of a login, upper-cased: "py0xyz-10" gives "PY0XYZ".
std::string BaseCallsign(std::string_view login);

// A callsign of 3 to 6 letters and digits with at least one digit, then an
// optional SSID -0 to -15. Lower case is fine: the device stores capitals.
Hint CheckLogin(std::string_view login);

// The same rule for a callsign given on its own (the passcode command): the
// hint speaks of the callsign, not of a login.
Hint CheckCallsign(std::string_view callsign);

// The passcode must be the one of the login's base call; -1 is the
// receive-only passcode. A passcode is not judged against a login whose
// callsign (before the SSID) is not valid: the login draws its own hint.
Hint CheckPasscode(std::string_view login, std::string_view passcode);

// Where a front end offers the login's passcode, which the masked hint points
// to: the box's context menu (the window) or a button under the box (the
// browser page).
enum class PasscodeOfferPlace { ContextMenu, ButtonBelow };

// As CheckPasscode, but the hint never shows a passcode, the typed one or the
// right one (for a masked box, whose hint anyone can read by pointing at it).
Hint CheckPasscodeMasked(std::string_view login, std::string_view passcode,
                         PasscodeOfferPlace offer = PasscodeOfferPlace::ContextMenu);

// A host name or IPv4 address: letters, digits, dots and hyphens.
Hint CheckServer(std::string_view host);

// 1 to 65535; any port but 14580 (the user-filter port) draws a hint.
Hint CheckServerPort(std::string_view port);

// The APRS-IS server-side filter: space-separated terms such as r/lat/lon/dist,
// each optionally preceded by '-'. A hint names the first term that is wrong
// (exactly as it occurs in the text) and what was expected.
Hint CheckFilter(std::string_view filter);

// Packets per minute the iGate may transmit on RF: 0 means never; beyond the
// window's arrows (0 to 20) or not a whole number draws a hint too.
Hint CheckMaxPackets(std::string_view maxPackets);

// A control character (a tab, say) in any setting: the device keeps it, but
// the iGate hardly means it.
Hint CheckControlCharacters(std::string_view text);

// Every hint for the eight settings, in record field order (at most one per
// field).
std::vector<SettingHint> CheckSettings(const ConfigTexts &texts);

} // namespace igate
