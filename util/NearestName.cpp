#include "util/NearestName.h"

#include "util/Ascii.h"

#include <algorithm>

namespace igate {

namespace {

std::string Folded(std::string_view text)
{
    std::string folded(text);
    for (char &c : folded) {
        c = c == '-' ? '_' : AsciiLowerCase(c);
    }
    return folded;
}

// Edits from a to b: a letter left out, added or changed, or two neighbours
// swapped (the optimal string alignment distance).
std::size_t Edits(const std::string &a, const std::string &b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string_view> &names)
{
    // Anything much longer than every name is no misspelling of one, and
    // would cost time for nothing.
    constexpr std::size_t kLongest = 64;
    if (typed.empty() || typed.size() > kLongest)
        return std::nullopt;
    const std::string folded = Folded(typed);

    std::optional<std::string> byEnding;
    int endings = 0;
    std::optional<std::string> best;
    std::size_t bestEdits = 0;
    bool tie = false;
    for (const std::string_view name : names) {
        const std::string candidate = Folded(name);
        const std::size_t underscore = candidate.find('_');
        if (underscore != std::string::npos && candidate.substr(underscore + 1) == folded) {
            byEnding = std::string(name);
            ++endings;
        }
        const std::size_t edits = Edits(folded, candidate);
        if (edits > std::max<std::size_t>(1, candidate.size() / 3))
            continue;
        if (!best || edits < bestEdits) {
            best = std::string(name);
            bestEdits = edits;
            tie = false;
        } else if (edits == bestEdits) {
            tie = true;
        }
    }
    if (best && !tie)
        return best;
    if (endings == 1)
        return byEnding;
    return std::nullopt;
}

} // namespace igate
