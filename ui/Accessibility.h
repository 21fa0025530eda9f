#pragma once

#include <QString>

class LinkLabel;
class QLineEdit;
class QWidget;
class UpDown;

// What the window tells assistive technology beyond what Qt's widgets say
// themselves.

// The footer link: the link role, a press action and its text as name.
void ExposeAsLink(LinkLabel &link);

// Leaves a widget out of what assistive technology is told (an icon that
// repeats what its box's description says).
void HideFromAssistiveTech(QWidget &widget);

// A read-only number box stepped by arrows: a spin box role with its value,
// minimum and maximum, and a value-changed event on every change; the arrows
// are named "Increase <name>" and "Decrease <name>".
void ExposeAsValueBox(QLineEdit &box, UpDown &arrows, const QString &name);

// Keeps the text of masked boxes (password echo) out of accessibility
// events: Qt's line edit reports the clear text of every change, whatever its
// echo mode; the guard passes such events on with each character masked.
// Installed once for the application.
void GuardMaskedBoxes();
