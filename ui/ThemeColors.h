#pragma once

#include <QColor>
#include <QObject>

#include <functional>

class QPalette;
class QWidget;

// Colours that stay readable in light and dark themes.

// The contrast ratio of two colours (1 to 21), as accessibility guidelines
// define it from their relative luminance.
double ContrastRatio(const QColor &a, const QColor &b);

// The least contrast text must have against its background.
inline constexpr double kReadableContrast = 4.5;

// The designed colour when it is readable on background; otherwise the
// designed colour moved towards white (a dark background) or black (a light
// one) just far enough to be readable.
QColor ReadableOn(const QColor &design, const QColor &background);

// True when the palette's window colour is dark.
bool IsDarkPalette(const QPalette &palette);

// Text and background of a box that shows a hint, from the box's palette:
// a warm tint of its background and a text colour readable on it.
struct HintColors
{
    QColor text;
    QColor base;
};
HintColors HintColorsFor(const QPalette &palette);

// Calls apply whenever the watched window's palette, style or the system
// theme changes (a live switch between light and dark).
class ThemeFollower : public QObject
{
public:
    ThemeFollower(QWidget &window, std::function<void()> apply);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> apply_;
};
