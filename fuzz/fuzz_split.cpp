// SplitText with an arbitrary text, separator and piece limit.
//
// Input: one byte limit (signed, so some limits are negative), one byte
// separator length (0 to 15), the separator, then the text.

#include "FuzzSupport.h"

#include <string>
#include <string_view>
#include <vector>

using namespace igate;

namespace {

std::string Join(const std::vector<std::string> &pieces, std::string_view separator)
{
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += pieces[i];
    }
    return joined;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int limit = static_cast<signed char>(data[0]) % 8;
    std::string_view rest(reinterpret_cast<const char *>(data + 2), size - 2);
    const std::size_t separatorLength = std::min<std::size_t>(data[1] % 16, rest.size());
    const std::string_view separator = rest.substr(0, separatorLength);
    const std::string_view text = rest.substr(separatorLength);

    const std::vector<std::string> pieces = SplitText(text, separator, limit);

    if (text.empty() || limit < 0) {
        FUZZ_CHECK(pieces.empty());
        return 0;
    }
    if (separator.empty()) {
        FUZZ_CHECK(pieces.size() == 1 && pieces[0] == text);
        return 0;
    }

    // The scan ends at the first zero byte.
    const std::string_view scanned = text.substr(0, text.find('\0'));
    if (scanned.empty()) {
        FUZZ_CHECK(pieces.empty());
        return 0;
    }
    FUZZ_CHECK(!pieces.empty());
    if (limit > 0)
        FUZZ_CHECK(pieces.size() <= static_cast<std::size_t>(limit));

    // Joined again, the pieces give the scanned text, less one separator that
    // ended it; without a separator at its end, exactly the scanned text.
    const std::string joined = Join(pieces, separator);
    FUZZ_CHECK(joined == scanned || joined + std::string(separator) == scanned);
    if (!EndsWith(scanned, separator))
        FUZZ_CHECK(joined == scanned);

    // Every piece but a capped last one stops at the first separator.
    const bool capped = limit > 0 && pieces.size() == static_cast<std::size_t>(limit);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        FUZZ_CHECK(pieces[i].find('\0') == std::string::npos);
        if (!(capped && i + 1 == pieces.size()))
            FUZZ_CHECK(pieces[i].find(separator) == std::string::npos);
    }

    // A cap keeps the leading pieces of the uncapped split.
    if (limit > 0) {
        const std::vector<std::string> all = SplitText(text, separator, 0);
        FUZZ_CHECK(pieces.size() <= all.size());
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
            FUZZ_CHECK(pieces[i] == all[i]);
        if (pieces.size() < static_cast<std::size_t>(limit))
            FUZZ_CHECK(pieces == all);
    }
    return 0;
}
