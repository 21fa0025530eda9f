// The APRS-IS server-side filter: terms separated by spaces, each a type
// letter, optionally preceded by '-' to exclude what it matches, then '/' and
// the type's parameters separated by '/'.

#include "checks/AprsChecks.h"

#include "checks/CheckText.h"
#include "util/Ascii.h"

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
    if ((whole.empty() && fraction.empty()) || (!whole.empty() && !IsAsciiDigits(whole))
        || (!fraction.empty() && !IsAsciiDigits(fraction))
        || (dot != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    // The digits are checked: add them up without the locale or from_chars
    // (which libc++ lacks for double).
    double value = 0;
    for (const char c : whole)
        value = value * 10 + (c - '0');
    double scale = 1;
    for (const char c : fraction) {
        scale /= 10;
        value += (c - '0') * scale;
    }
    return text.front() == '-' ? -value : value;
}

// What is wrong with one term's parameters, or nothing: a whole hint whose
// %1 and %2 are left for the term and its expected shape (see TermHint).
using Problem = std::optional<Message>;

template<typename... Args>
Message TermProblem(const char *text, Args &&...args)
{
    return MakeMessage("Hints", text, std::string(), std::string(), std::forward<Args>(args)...);
}

// The same with %n for count (textOne: the English for one).
template<typename... Args>
Message CountedTermProblem(const char *text, const char *textOne, std::size_t count, Args &&...args)
{
    return MakeCountedMessage("Hints", text, textOne, static_cast<long long>(count), std::string(),
                              std::string(), std::forward<Args>(args)...);
}

Problem CheckCoordinate(std::string_view text, bool latitude)
{
    const double limit = latitude ? 90 : 180;
    const std::optional<double> value = ParseNumber(text);
    if (!value)
        return latitude ? TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not "
                                                        "understood: the latitude \"%3\" is not "
                                                        "a number; expected %2."),
                                      std::string(text))
                        : TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not "
                                                        "understood: the longitude \"%3\" is not "
                                                        "a number; expected %2."),
                                      std::string(text));
    if (*value < -limit || *value > limit)
        return latitude ? TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not "
                                                        "understood: the latitude %3 is not "
                                                        "between -90 and 90; expected %2."),
                                      std::string(text))
                        : TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not "
                                                        "understood: the longitude %3 is not "
                                                        "between -180 and 180; expected %2."),
                                      std::string(text));
    return std::nullopt;
}

Problem CheckDistance(std::string_view text)
{
    const std::optional<double> value = ParseNumber(text);
    if (!value || *value <= 0)
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: the "
                                             "distance \"%3\" is not a number of km above 0; "
                                             "expected %2."),
                           std::string(text));
    return std::nullopt;
}

Problem CheckCount(const Params &params, std::size_t count)
{
    if (params.size() != count)
        return CountedTermProblem(
            IGATE_TR_N("Hints", "The filter term \"%1\" is not understood: it has %n "
                                "parameters, not %3; expected %2."),
            "The filter term \"%1\" is not understood: it has %n parameter, not %3; expected %2.",
            params.size(), std::to_string(count));
    return std::nullopt;
}

// A callsign, prefix or name pattern: letters, digits, '-' and the wildcard '*'.
Problem CheckPatterns(const Params &params, bool wildcards)
{
    for (const std::string_view param : params) {
        if (param.empty())
            return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: a "
                                                 "parameter between slashes is empty; expected "
                                                 "%2."));
        for (const char c : param) {
            if (!IsAsciiLetterOrDigit(c) && c != '-' && !(wildcards && c == '*'))
                return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: "
                                                     "\"%3\" holds %4; expected %2."),
                                   std::string(param), DescribeChar(c));
        }
    }
    return std::nullopt;
}

Problem CheckRange(const Params &params)
{
    Problem problem = CheckCount(params, 3);
    if (!problem)
        problem = CheckCoordinate(params[0], true);
    if (!problem)
        problem = CheckCoordinate(params[1], false);
    if (!problem)
        problem = CheckDistance(params[2]);
    return problem;
}

Problem CheckArea(const Params &params)
{
    Problem problem = CheckCount(params, 4);
    for (std::size_t i = 0; !problem && i < params.size(); ++i)
        problem = CheckCoordinate(params[i], i % 2 == 0);
    if (problem)
        return problem;
    if (*ParseNumber(params[0]) < *ParseNumber(params[2]))
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: the "
                                             "north latitude is below the south one; expected "
                                             "%2."));
    if (*ParseNumber(params[1]) > *ParseNumber(params[3]))
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: the west "
                                             "longitude is east of the east one; expected %2."));
    return std::nullopt;
}

Problem CheckTypes(const Params &params)
{
    if (params.size() != 1 && params.size() != 3)
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: it needs "
                                             "the packet types, then optionally a callsign and "
                                             "distance; expected %2."));
    if (params[0].empty())
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: no "
                                             "packet type is given; expected %2."));
    for (const char c : params[0]) {
        if (std::string_view("poimqstunw").find(c) == std::string_view::npos)
            return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: %3 "
                                                 "is not a packet type; expected %2."),
                               DescribeChar(c));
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
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: it has "
                                             "%3 parameters, at most %4; expected %2."),
                           std::to_string(params.size()), "3");
    bool any = false;
    for (const std::string_view param : params) {
        any = any || !param.empty();
        for (const char c : param) {
            if (c <= ' ' || c > '~')
                return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: "
                                                     "%3 is not a symbol; expected %2."),
                                   DescribeChar(c));
        }
    }
    if (!any)
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: no "
                                             "symbol is given; expected %2."));
    return std::nullopt;
}

Problem CheckObjects(const Params &params)
{
    for (const std::string_view param : params) {
        if (param.empty() || param.size() > 9)
            return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: "
                                                 "\"%3\" is not an object name of 1 to 9 "
                                                 "characters; expected %2."),
                               std::string(param));
        for (const char c : param) {
            if (c <= ' ' || c > '~')
                return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: "
                                                     "%3 cannot be in an object name; expected "
                                                     "%2."),
                                   DescribeChar(c));
        }
    }
    return std::nullopt;
}

Problem CheckQConstruct(const Params &params)
{
    if (params.size() > 2)
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: it has "
                                             "%3 parameters, at most %4; expected %2."),
                           std::to_string(params.size()), "2");
    for (const char c : params[0]) {
        if (std::string_view("CXUoOSrRZI").find(c) == std::string_view::npos)
            return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: %3 "
                                                 "is not a q construct; expected %2."),
                               DescribeChar(c));
    }
    if (params.size() == 2 && params[1] != "I")
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: the "
                                             "second parameter can only be I; expected %2."));
    if (params[0].empty() && params.size() == 1)
        return TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: no q "
                                             "construct is given; expected %2."));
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

// Fills the term and its expected shape into a problem.
Message TermHint(std::string_view term, Message problem, const char *shape)
{
    problem.args.at(0) = std::string(term);
    problem.args.at(1) = shape;
    return problem;
}

Hint CheckTerm(std::string_view term)
{
    std::string_view body = term;
    if (body.front() == '-')
        body.remove_prefix(1);
    const TermType *type = body.empty() ? nullptr : FindType(body.front());
    if (!type)
        return TermHint(term,
                        TermProblem(IGATE_TR("Hints", "The filter term \"%1\" is not understood: "
                                                      "a term starts with a type letter from r p "
                                                      "b o t s d a e g u m f q.")),
                        "");
    if (body.size() < 2 || body[1] != '/')
        return TermHint(term,
                        TermProblem(IGATE_TR(
                            "Hints", "The filter term \"%1\" is not understood: expected %2.")),
                        type->shape);
    if (Problem problem = type->check(SplitParams(body.substr(2))))
        return TermHint(term, std::move(*problem), type->shape);
    return std::nullopt;
}

} // namespace

Hint CheckFilter(std::string_view filter)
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
        return MakeMessage("Hints", IGATE_TR("Hints", "The filter is empty: the iGate will send "
                                                      "nothing from the Internet to RF."));
    bool includes = false;
    for (const std::string_view term : terms) {
        if (auto hint = CheckTerm(term))
            return hint;
        includes = includes || term.front() != '-';
    }
    if (!includes)
        return MakeMessage("Hints",
                           IGATE_TR("Hints", "Every filter term excludes, starting with "
                                             "\"%1\": the filter passes nothing."),
                           std::string(terms.front()));
    return std::nullopt;
}

} // namespace igate
