#include "ui/UpDownStep.h"

#include <optional>

namespace {

// The value of a text of digits 0-9, saturated just above limit so that long
// digit strings cannot overflow; nullopt for anything else.
std::optional<long long> digitsValue(const QString &text, long long limit)
{
    if (text.isEmpty())
        return std::nullopt;
    long long value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        if (value <= limit)
            value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

UpDownStepResult StepUpDown(const QString &shownText, int lastPosition, int delta, int minimum,
                            int maximum)
{
    if (maximum < minimum)
        maximum = minimum;
    const long long low = minimum;
    const long long high = maximum;
    long long current = qBound(low, static_cast<long long>(lastPosition), high);
    if (const auto shown = digitsValue(shownText.trimmed(), high))
        current = qBound(low, *shown, high);
    const long long next = qBound(low, current + delta, high);
    return {static_cast<int>(next), next != current};
}
