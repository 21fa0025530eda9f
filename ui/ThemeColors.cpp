#include "ui/ThemeColors.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF())
           + 0.0722 * Linear(rgb.blueF());
}

QColor Mixed(const QColor &from, const QColor &to, double amount)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * amount),
                            float(a.greenF() + (b.greenF() - a.greenF()) * amount),
                            float(a.blueF() + (b.blueF() - a.blueF()) * amount));
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &design, const QColor &background)
{
    if (ContrastRatio(design, background) >= kReadableContrast)
        return design;
    const QColor target = Luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step <= 100; ++step) {
        const QColor moved = Mixed(design, target, step / 100.0);
        if (ContrastRatio(moved, background) >= kReadableContrast)
            return moved;
    }
    return target;
}

bool IsDarkPalette(const QPalette &palette)
{
    return Luminance(palette.color(QPalette::Window)) < 0.18;
}

HintColors HintColorsFor(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const bool dark = Luminance(base) < 0.18;
    // An amber tint of the box's own background, and a red of the design's
    // warning family that is readable on it.
    const QColor tint = Mixed(base, QColor(0xFF, 0xB0, 0x20), dark ? 0.30 : 0.28);
    const QColor warning = dark ? QColor(0xFF, 0xC0, 0xB0) : QColor(0x9C, 0x00, 0x06);
    return {ReadableOn(warning, tint), tint};
}

ThemeFollower::ThemeFollower(QWidget &window, std::function<void()> apply)
    : QObject(&window)
    , apply_(std::move(apply))
{
    window.installEventFilter(this);
}

bool ThemeFollower::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
    case QEvent::ThemeChange:
        try {
            apply_();
        } catch (...) {
            // The colours stay as they were.
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
