// The filter checker (and the other setting checks) with arbitrary bytes.
//
// Input: the filter text itself. Whatever the bytes, the checker returns, the
// same hint each time, and a hint about a term names, in quotes, a term that
// occurs in the text; that term on its own draws a hint too.

#include "FuzzSupport.h"

#include "checks/AprsChecks.h"

#include <string>
#include <string_view>
#include <vector>

using namespace igate;

namespace {

std::vector<std::string_view> Terms(std::string_view text)
{
    std::vector<std::string_view> terms;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            terms.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return terms;
}

// Whether the hint names, in quotes, a term of the text that draws a hint on
// its own (a term may itself hold quotes, so more than one may match).
bool NamesABadTerm(const std::vector<std::string_view> &terms, const std::string &hint)
{
    for (const std::string_view term : terms) {
        if (hint.find('"' + std::string(term) + '"') != std::string::npos
            && CheckFilter(term).has_value())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Hint message = CheckFilter(text);
    const std::optional<std::string> hint
        = message ? std::optional<std::string>(FormatMessage(*message)) : std::nullopt;
    const Hint again = CheckFilter(text);
    FUZZ_CHECK(again.has_value() == hint.has_value() && (!again || FormatMessage(*again) == *hint));

    const std::vector<std::string_view> terms = Terms(text);
    if (terms.empty()) {
        FUZZ_CHECK(hint.has_value()); // the empty filter
    } else if (hint) {
        FUZZ_CHECK(NamesABadTerm(terms, *hint));
    } else {
        // A filter without hint has no bad term: each including term passes alone.
        for (const std::string_view term : terms)
            FUZZ_CHECK(term.front() == '-' || !CheckFilter(term).has_value());
    }

    // The other checks take the same bytes without failing; a hint is never empty.
    for (const Hint &other :
         {CheckLogin(text), CheckCallsign(text), CheckPasscode(text, text),
          CheckPasscodeMasked(text, text), CheckServer(text), CheckServerPort(text),
          CheckMaxPackets(text), CheckControlCharacters(text)})
        FUZZ_CHECK(!other || !FormatMessage(*other).empty());
    // The login box and the passcode command judge a callsign alike.
    FUZZ_CHECK(CheckLogin(text).has_value() == CheckCallsign(text).has_value());
    const int passcode = AprsPasscodeOf(text);
    FUZZ_CHECK(passcode >= 0 && passcode <= 0x7FFF);
    return 0;
}
