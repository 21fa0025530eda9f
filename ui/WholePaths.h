#pragma once

#include <QString>

// A message box wraps its text where the line-breaking rules allow, and they
// allow a break after each "/" and "-": a path would be cut in the middle
// ("/dev/" on one line, "ttyUSB0" on the next). These keep paths whole.

// The text with a word joiner (U+2060, invisible) at each break opportunity
// inside every path (a word that starts with "/" or "~/"; the sentence's
// punctuation after it is not part of it). Paths longer than a line of a box
// can hold are left as they are. Nothing else changes.
QString KeepPathsWhole(const QString &text);

// The text without the joiners KeepPathsWhole() adds.
QString WithoutPathJoiners(QString text);
