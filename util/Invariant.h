#pragma once

// The one policy for a broken invariant (a state machine taking a move its
// table forbids, a step out of order): it is a fault of this program, never
// of the user or the device. Debug builds stop at an assert, where a
// developer sees it at once; release builds throw BrokenInvariant, which the
// event entry point that led there catches and turns into an ending the user
// can read ("Unexpected failure"), with no internals such as state numbers.

#include <cassert>
#include <stdexcept>

namespace igate {

class BrokenInvariant : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// what: a short English description for the developer (a log, a test); the
// front ends show their own words for a broken invariant, not this text.
inline void CheckInvariant(bool holds, const char *what)
{
    assert(holds && what);
    if (!holds)
        throw BrokenInvariant(what);
}

} // namespace igate
