#pragma once

// Runs one event's work where nothing may leave: a Qt event handler, or a
// callback the caller cannot let fail. A failure inside ends that step only;
// the caller's state stays as the step left it.

namespace igate {

template<typename Step>
void Guarded(Step step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace igate
