#pragma once

#include <QString>

// Text limits of the edit boxes count characters (Unicode code points), not
// UTF-16 units: an emoji is one character and is never cut in half.

// Number of characters in text; an unpaired surrogate counts as one.
int CharCount(const QString &text);

// The first maxChars characters of text (all of it when it is shorter).
QString CutToChars(const QString &text, int maxChars);
