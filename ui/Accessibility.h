#pragma once

#include <QString>

class LinkLabel;
class QLineEdit;
class UpDown;

// What the window tells assistive technology beyond what Qt's widgets say
// themselves.

// The footer link: the link role, a press action and its text as name.
// Installed for every LinkLabel.
void InstallLinkAccessibility();

// A read-only number box stepped by arrows: a spin box role with its value,
// minimum and maximum, and a value-changed event on every change; the arrows
// are named "Increase <name>" and "Decrease <name>".
void ExposeAsValueBox(QLineEdit &box, UpDown &arrows, const QString &name);
