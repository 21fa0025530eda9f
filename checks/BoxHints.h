#pragma once

// Texts beside the setting boxes that every front end shows the same way:
// the note on a box that keeps bytes which are not UTF-8 text, and the
// passcode helper's offer. Standard library only.

#include "util/Message.h"

#include <string>
#include <string_view>

namespace igate {

// The hint of a box that keeps bytes from the device or a file that are not
// UTF-8 text (it shows them with replacement characters).
Message KeptBytesHint();

// The passcode helper beside the passcode box.
struct PasscodeOffer
{
    bool usable = false;  // the login has a callsign
    Message label;        // the helper's text
    std::string passcode; // what it puts in the box when usable
};
PasscodeOffer OfferPasscode(std::string_view login);

} // namespace igate
