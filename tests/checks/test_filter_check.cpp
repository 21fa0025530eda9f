#include "checks/AprsChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace igate;

namespace {

struct FilterCase
{
    const char *name;
    std::string filter;
    std::string badTerm;               // empty: no hint, or a hint naming no term
    std::vector<std::string> expected; // further pieces of the hint
};

// Keeps test names readable in CTest.
void PrintTo(const FilterCase &c, std::ostream *out)
{
    *out << c.name;
}

class FilterCheck : public testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterCheck, NamesTheFirstBadTermAndWhatWasExpected)
{
    const FilterCase &c = GetParam();
    const Hint message = CheckFilter(c.filter);
    const std::optional<std::string> hint
        = message ? std::optional<std::string>(FormatMessage(*message)) : std::nullopt;
    if (c.badTerm.empty() && c.expected.empty()) {
        EXPECT_EQ(hint, std::nullopt);
        return;
    }
    ASSERT_TRUE(hint);
    EXPECT_STREQ(message->context, "Hints");
    EXPECT_EQ(hint->find('%'), std::string::npos) << *hint; // every placeholder filled
    if (!c.badTerm.empty()) {
        EXPECT_NE(hint->find('"' + c.badTerm + '"'), std::string::npos) << *hint;
    }
    for (const std::string &piece : c.expected)
        EXPECT_NE(hint->find(piece), std::string::npos) << '"' << piece << "\" not in: " << *hint;
}

std::string CaseName(const testing::TestParamInfo<FilterCase> &info)
{
    return info.param.name;
}

// Filters the server understands: no hint.
INSTANTIATE_TEST_SUITE_P(
    Valid, FilterCheck,
    testing::Values(
        FilterCase{"window_default", "t/poim/PY0XYZ-10/80", "", {}},
        FilterCase{"range", "r/-23.5/-46.6/100", "", {}},
        FilterCase{"range_edges", "r/90/-180/1 r/-90/180/0.5", "", {}},
        FilterCase{"prefix", "p/PY/PU/PP", "", {}},
        FilterCase{"budlist", "b/PY0XYZ*/N0CALL-1", "", {}},
        FilterCase{"object", "o/EOC/Net_1", "", {}}, FilterCase{"types", "t/poimqstunw", "", {}},
        FilterCase{"symbols", "s/->/#/T", "", {}},
        FilterCase{"symbol_alternate_only", "s//#", "", {}},
        FilterCase{"digi", "d/WIDE*/RELAY", "", {}}, FilterCase{"area", "a/10/-50/-30/-20", "", {}},
        FilterCase{"entry", "e/PY0XYZ*", "", {}}, FilterCase{"group", "g/BLN*", "", {}},
        FilterCase{"unproto", "u/APRS", "", {}}, FilterCase{"my_range", "m/50", "", {}},
        FilterCase{"friend", "f/PY0XYZ-9/25", "", {}}, FilterCase{"q_construct", "q/C", "", {}},
        FilterCase{"q_any_igated", "q//I", "", {}}, FilterCase{"upper_case_type", "M/50", "", {}},
        FilterCase{"several_terms", "m/50 t/m -b/N0CALL", "", {}},
        FilterCase{"extra_spaces", "  m/50   t/p ", "", {}}),
    CaseName);

// Each way of being wrong, named by the first bad term.
INSTANTIATE_TEST_SUITE_P(
    Invalid, FilterCheck,
    testing::Values(
        FilterCase{"empty", "", "", {"empty", "nothing from the Internet to RF"}},
        FilterCase{"only_spaces", "   ", "", {"empty"}},
        FilterCase{"unknown_type", "x/1", "x/1", {"r p b o t s d a e g u m f q"}},
        FilterCase{"no_slash", "m50", "m50", {"expected m/dist"}},
        FilterCase{"type_alone", "r", "r", {"expected r/lat/lon/dist"}},
        FilterCase{"minus_alone", "m/5 -", "-", {"type letter"}},
        FilterCase{"double_minus", "--m/5", "--m/5", {"type letter"}},
        FilterCase{"lat_91", "r/91/0/50", "r/91/0/50", {"latitude", "-90", "r/lat/lon/dist"}},
        FilterCase{"lat_minus_91", "r/-91/0/50", "r/-91/0/50", {"latitude"}},
        // Fractions count, in any locale: just above the edge is out, just below in.
        FilterCase{"lat_a_hair_above_90", "r/90.000001/0/50", "r/90.000001/0/50", {"latitude"}},
        FilterCase{"lon_a_hair_below_minus_180",
                   "r/0/-180.0000001/50",
                   "r/0/-180.0000001/50",
                   {"longitude"}},
        FilterCase{"fractions_within", "r/89.999999/-179.9999999/0.001 a/.5/-1.25/.25/-1", "", {}},
        FilterCase{"area_compares_fractions", "a/10.25/0/10.5/1", "a/10.25/0/10.5/1", {"north"}},
        FilterCase{"lon_181", "r/0/181/50", "r/0/181/50", {"longitude", "-180"}},
        FilterCase{"lat_not_number", "r/north/0/50", "r/north/0/50", {"\"north\"", "not a number"}},
        FilterCase{"lat_trailing_dot", "r/10./0/50", "r/10./0/50", {"not a number"}},
        FilterCase{"lat_exponent", "r/1e1/0/50", "r/1e1/0/50", {"not a number"}},
        FilterCase{"lat_very_long", "r/" + std::string(40, '9') + "/0/5", "", {"latitude"}},
        FilterCase{"range_two_params", "r/10/20", "r/10/20", {"2 parameters, not 3"}},
        FilterCase{"range_zero_distance", "r/10/20/0", "r/10/20/0", {"distance"}},
        FilterCase{"range_negative_distance", "r/10/20/-5", "r/10/20/-5", {"distance"}},
        FilterCase{"my_range_no_distance", "m/", "m/", {"distance", "expected m/dist"}},
        FilterCase{"my_range_two_params", "m/5/5", "m/5/5", {"expected m/dist"}},
        FilterCase{"types_bad_letter", "t/pz", "t/pz", {"'z'", "packet type"}},
        FilterCase{"types_empty", "t/", "t/", {"no packet type"}},
        FilterCase{"types_call_without_distance", "t/p/PY0XYZ", "t/p/PY0XYZ", {"t/poimqstunw"}},
        FilterCase{"types_bad_distance", "t/p/PY0XYZ/far", "t/p/PY0XYZ/far", {"distance"}},
        FilterCase{"friend_missing_distance", "f/PY0XYZ", "f/PY0XYZ", {"expected f/call/dist"}},
        FilterCase{"friend_wildcard", "f/PY*/10", "f/PY*/10", {"'*'"}},
        FilterCase{"area_three_params", "a/1/2/3", "a/1/2/3", {"a/latN/lonW/latS/lonE"}},
        FilterCase{"area_north_below_south", "a/-30/-50/10/-20", "a/-30/-50/10/-20", {"north"}},
        FilterCase{"area_west_east_of_east", "a/10/-20/-30/-50", "a/10/-20/-30/-50", {"west"}},
        FilterCase{"area_lat_91", "a/91/-50/-30/-20", "a/91/-50/-30/-20", {"latitude"}},
        FilterCase{"budlist_empty_call", "b/N0CALL//W1AW", "b/N0CALL//W1AW", {"empty"}},
        FilterCase{"budlist_bad_char", "b/N0CALL,W1AW", "b/N0CALL,W1AW", {"','"}},
        FilterCase{"prefix_wildcard", "p/PY*", "p/PY*", {"'*'"}},
        FilterCase{"object_too_long", "o/ABCDEFGHIJ", "o/ABCDEFGHIJ", {"1 to 9"}},
        FilterCase{"symbols_four_params", "s/a/b/c/d", "s/a/b/c/d", {"at most 3"}},
        FilterCase{"symbols_none", "s/", "s/", {"no symbol"}},
        FilterCase{"q_bad_construct", "q/CA", "q/CA", {"'A'", "q/con/I"}},
        FilterCase{"q_bad_second", "q/C/X", "q/C/X", {"only be I"}},
        FilterCase{"bad_second_term", "m/50 r/91/0/5", "r/91/0/5", {"latitude"}},
        FilterCase{"first_of_two_bad", "x/1 y/2", "x/1", {}},
        FilterCase{"bad_excluded_term", "m/50 -t/z", "-t/z", {"'z'"}},
        FilterCase{"tab_separated", "m/50\tt/p", "m/50\tt/p", {}},
        FilterCase{"comma_separated", "m/50,t/p", "m/50,t/p", {"expected m/dist"}},
        FilterCase{"only_exclusions", "-t/p -b/N0CALL", "-t/p", {"passes nothing"}}),
    CaseName);

} // namespace
