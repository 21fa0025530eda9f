#pragma once

// The name someone most likely meant by a misspelt one, for "did you mean
// ...?" (standard library only).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate {

// The one name of names that typed most likely stands for, or nothing when
// none is close or two are equally close. Letter case and '-' for '_' do not
// count; a name is close when typed is a few edits (a letter left out, added,
// changed, or two swapped) from it, at most one for every three letters of
// the name, or when typed is the part after the name's first '_' ("filter"
// for "aprs_filter") and no other name ends so.
std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string_view> &names);

} // namespace igate
