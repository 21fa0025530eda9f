#include "checks/BoxHints.h"

#include "checks/AprsChecks.h"

namespace igate {

Message KeptBytesHint()
{
    return MakeMessage("FieldHints",
                       IGATE_TR("FieldHints", "This box holds bytes that are not UTF-8 text; "
                                              "they are kept exactly as they are unless you "
                                              "edit the box."));
}

PasscodeOffer OfferPasscode(std::string_view login)
{
    PasscodeOffer offer;
    const std::string call = BaseCallsign(login);
    if (CheckLogin(call)) {
        offer.label = MakeMessage("FieldHints",
                                  IGATE_TR("FieldHints", "Use the passcode for the login (it is "
                                                         "not a callsign)"));
        return offer;
    }
    offer.usable = true;
    offer.passcode = std::to_string(AprsPasscodeOf(login));
    offer.label = MakeMessage("FieldHints", IGATE_TR("FieldHints", "Use the passcode for %1: %2"),
                              call, offer.passcode);
    return offer;
}

} // namespace igate
