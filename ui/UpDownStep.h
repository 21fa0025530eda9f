#pragma once

#include <QString>

// One step of the up-down arrows beside a number box.
struct UpDownStepResult
{
    int position = 0;     // the arrows' new position
    bool changed = false; // the box must show the new position
};

// The step starts from the number the box shows when that text, trimmed, is
// made of the digits 0-9 only (limited to minimum..maximum); otherwise from
// lastPosition. It then adds delta, stopping at minimum and maximum (no
// wrap-around). changed tells whether that moved the position.
UpDownStepResult StepUpDown(const QString &shownText, int lastPosition, int delta, int minimum,
                            int maximum);
