#pragma once

// Emscripten 3.1.6's C++ library has std::from_chars for integers only. The
// filter check reads decimal numbers with it; this gives it the floating-point
// overload, on top of strtod (the page's C library uses the "C" locale). Only
// the browser build force-includes this header.

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char *first, const char *last, double &value,
                                    chars_format = chars_format::general)
{
    const string text(first, last);
    char *end = nullptr;
    const double parsed = strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    value = parsed;
    return {first + (end - text.c_str()), errc()};
}

} // namespace std
