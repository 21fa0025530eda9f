// The APRS-IS server-side filter: terms separated by spaces, each a type
// letter, optionally preceded by '-' to exclude what it matches, then '/' and
// the type's parameters separated by '/'.

#include "checks/AprsChecks.h"

#include "checks/CheckText.h"

#include <charconv>
#include <system_error>
#include <vector>

namespace igate {

using namespace checks;

namespace {

using Params = std::vector<std::string_view>;

// Cuts text at every '/', keeping empty pieces (also a last one).
Params SplitParams(std::string_view text)
{
    Params params;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        params.push_back(text.substr(start, slash - start));
        if (slash == std::string_view::npos)
            return params;
        start = slash + 1;
    }
}

// A plain decimal number: optional sign, digits, optional fraction.
std::optional<double> ParseNumber(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    const std::size_t dot = digits.find('.');
    const std::string_view whole = digits.substr(0, dot);
    const std::string_view fraction
        = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !AllDigits(whole))
        || (!fraction.empty() && !AllDigits(fraction))
        || (dot != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    double value = 0;
    const char *first = digits.data();
    const char *last = digits.data() + digits.size();
    const std::from_chars_result result
        = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return text.front() == '-' ? -value : value;
}

// What is wrong with one term's parameters, or nothing.
using Problem = std::optional<std::string>;

Problem CheckCoordinate(std::string_view text, const char *name, double limit)
{
    const std::optional<double> value = ParseNumber(text);
    if (!value)
        return std::string("the ") + name + " \"" + std::string(text) + "\" is not a number";
    if (*value < -limit || *value > limit) {
        const std::string range = std::to_string(static_cast<int>(limit));
        return std::string("the ") + name + " " + std::string(text) + " is not between -" + range
               + " and " + range;
    }
    return std::nullopt;
}

Problem CheckDistance(std::string_view text)
{
    const std::optional<double> value = ParseNumber(text);
    if (!value || *value <= 0)
        return "the distance \"" + std::string(text) + "\" is not a number of km above 0";
    return std::nullopt;
}

Problem CheckCount(const Params &params, std::size_t count)
{
    if (params.size() != count)
        return "it has " + std::to_string(params.size()) + " parameters, not "
               + std::to_string(count);
    return std::nullopt;
}

// A callsign, prefix or name pattern: letters, digits, '-' and the wildcard '*'.
Problem CheckPatterns(const Params &params, bool wildcards)
{
    for (const std::string_view param : params) {
        if (param.empty())
            return std::string("a parameter between slashes is empty");
        for (const char c : param) {
            if (!IsAlnum(c) && c != '-' && !(wildcards && c == '*'))
                return "\"" + std::string(param) + "\" holds " + DescribeChar(c);
        }
    }
    return std::nullopt;
}

Problem CheckRange(const Params &params)
{
    Problem problem = CheckCount(params, 3);
    if (!problem)
        problem = CheckCoordinate(params[0], "latitude", 90);
    if (!problem)
        problem = CheckCoordinate(params[1], "longitude", 180);
    if (!problem)
        problem = CheckDistance(params[2]);
    return problem;
}

Problem CheckArea(const Params &params)
{
    Problem problem = CheckCount(params, 4);
    for (std::size_t i = 0; !problem && i < params.size(); ++i)
        problem = CheckCoordinate(params[i], i % 2 == 0 ? "latitude" : "longitude",
                                  i % 2 == 0 ? 90 : 180);
    if (problem)
        return problem;
    if (*ParseNumber(params[0]) < *ParseNumber(params[2]))
        return std::string("the north latitude is below the south one");
    if (*ParseNumber(params[1]) > *ParseNumber(params[3]))
        return std::string("the west longitude is east of the east one");
    return std::nullopt;
}

Problem CheckTypes(const Params &params)
{
    if (params.size() != 1 && params.size() != 3)
        return std::string("it needs the packet types, then optionally a callsign and distance");
    if (params[0].empty())
        return std::string("no packet type is given");
    for (const char c : params[0]) {
        if (std::string_view("poimqstunw").find(c) == std::string_view::npos)
            return DescribeChar(c) + " is not a packet type";
    }
    if (params.size() == 1)
        return std::nullopt;
    if (Problem problem = CheckPatterns({params[1]}, false))
        return problem;
    return CheckDistance(params[2]);
}

Problem CheckFriend(const Params &params)
{
    Problem problem = CheckCount(params, 2);
    if (!problem)
        problem = CheckPatterns({params[0]}, false);
    if (!problem)
        problem = CheckDistance(params[1]);
    return problem;
}

Problem CheckSymbols(const Params &params)
{
    if (params.size() > 3)
        return "it has " + std::to_string(params.size()) + " parameters, at most 3";
    bool any = false;
    for (const std::string_view param : params) {
        any = any || !param.empty();
        for (const char c : param) {
            if (c <= ' ' || c > '~')
                return DescribeChar(c) + " is not a symbol";
        }
    }
    if (!any)
        return std::string("no symbol is given");
    return std::nullopt;
}

Problem CheckObjects(const Params &params)
{
    for (const std::string_view param : params) {
        if (param.empty() || param.size() > 9)
            return "\"" + std::string(param) + "\" is not an object name of 1 to 9 characters";
        for (const char c : param) {
            if (c <= ' ' || c > '~')
                return DescribeChar(c) + " cannot be in an object name";
        }
    }
    return std::nullopt;
}

Problem CheckQConstruct(const Params &params)
{
    if (params.size() > 2)
        return "it has " + std::to_string(params.size()) + " parameters, at most 2";
    for (const char c : params[0]) {
        if (std::string_view("CXUoOSrRZI").find(c) == std::string_view::npos)
            return DescribeChar(c) + " is not a q construct";
    }
    if (params.size() == 2 && params[1] != "I")
        return std::string("the second parameter can only be I");
    if (params[0].empty() && params.size() == 1)
        return std::string("no q construct is given");
    return std::nullopt;
}

struct TermType
{
    char letter;
    const char *shape;
    Problem (*check)(const Params &);
};

const TermType kTermTypes[] = {
    {'r', "r/lat/lon/dist", CheckRange},
    {'p', "p/prefix1/prefix2...",
     [](const Params &p) {
         return CheckPatterns(p, false);
     }},
    {'b', "b/call1/call2...",
     [](const Params &p) {
         return CheckPatterns(p, true);
     }},
    {'o', "o/object1/object2...", CheckObjects},
    {'t', "t/poimqstunw or t/poimqstunw/call/dist", CheckTypes},
    {'s', "s/primary/alternate/overlay", CheckSymbols},
    {'d', "d/digi1/digi2...",
     [](const Params &p) {
         return CheckPatterns(p, true);
     }},
    {'a', "a/latN/lonW/latS/lonE", CheckArea},
    {'e', "e/call1/call2...",
     [](const Params &p) {
         return CheckPatterns(p, true);
     }},
    {'g', "g/call1/call2...",
     [](const Params &p) {
         return CheckPatterns(p, true);
     }},
    {'u', "u/unproto1/unproto2...",
     [](const Params &p) {
         return CheckPatterns(p, true);
     }},
    {'m', "m/dist",
     [](const Params &p) {
         return p.size() == 1 ? CheckDistance(p[0]) : CheckCount(p, 1);
     }},
    {'f', "f/call/dist", CheckFriend},
    {'q', "q/con/I", CheckQConstruct},
};

const TermType *FindType(char letter)
{
    const char lower
        = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
    for (const TermType &type : kTermTypes) {
        if (type.letter == lower)
            return &type;
    }
    return nullptr;
}

std::string TermHint(std::string_view term, const std::string &what)
{
    return "The filter term \"" + std::string(term) + "\" is not understood: " + what + ".";
}

std::optional<std::string> CheckTerm(std::string_view term)
{
    std::string_view body = term;
    if (body.front() == '-')
        body.remove_prefix(1);
    const TermType *type = body.empty() ? nullptr : FindType(body.front());
    if (!type)
        return TermHint(term, "a term starts with a type letter from r p b o t s d a e g u m f q");
    if (body.size() < 2 || body[1] != '/')
        return TermHint(term, std::string("expected ") + type->shape);
    if (const Problem problem = type->check(SplitParams(body.substr(2))))
        return TermHint(term, *problem + "; expected " + type->shape);
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckFilter(std::string_view filter)
{
    std::vector<std::string_view> terms;
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find(' ', start);
        if (end == std::string_view::npos)
            end = filter.size();
        if (end > start)
            terms.push_back(filter.substr(start, end - start));
        start = end + 1;
    }
    if (terms.empty())
        return std::string("The filter is empty: the iGate will send nothing from the Internet "
                           "to RF.");
    bool includes = false;
    for (const std::string_view term : terms) {
        if (auto hint = CheckTerm(term))
            return hint;
        includes = includes || term.front() != '-';
    }
    if (!includes)
        return "Every filter term excludes, starting with \"" + std::string(terms.front())
               + "\": the filter passes nothing.";
    return std::nullopt;
}

} // namespace igate
