#include "app/AppIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <iterator>

namespace {

constexpr int kLargestSize = kAppIconSizes[std::size(kAppIconSizes) - 1];

QPixmap DrawnAt(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintAppIcon(painter, size);
    painter.end();
    return pixmap;
}

// The drawn size that serves a request, as for an icon holding one pixmap of
// each size: the smallest whose area covers the request, else the largest.
int SourceSize(const QSize &asked)
{
    const qint64 area = qint64(asked.width()) * asked.height();
    for (const int size : kAppIconSizes) {
        if (qint64(size) * size >= area)
            return size;
    }
    return kLargestSize;
}

// The size a request gets: the source size, shrunk to fit the request.
QSize ShownSize(const QSize &asked)
{
    QSize shown(SourceSize(asked), SourceSize(asked));
    if (shown.width() > asked.width() || shown.height() > asked.height())
        shown.scale(asked, Qt::KeepAspectRatio);
    return shown;
}

// Draws the icon when a size is asked for instead of keeping a pixmap of every
// size: the window system takes each size once, when the window icon is set,
// and the seven pixmaps would otherwise stay in memory for good. Sizes, modes
// and scaling are those of an icon holding one pixmap of each size, so every
// pixmap handed out is the same as before.
class AppIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return ShownSize(size);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return QPixmap();
        QPixmap drawn = DrawnAt(SourceSize(size));
        const QSize shown = ShownSize(size);
        if (drawn.size() != shown)
            drawn = drawn.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal)
            return drawn;
        // Disabled, active and selected looks come from the style, as for
        // any icon made of pixmaps.
        return QIcon(drawn).pixmap(shown, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const int size : kAppIconSizes)
                sizes.append(QSize(size, size));
        }
        return sizes;
    }

    QString key() const override { return QStringLiteral("igate-app-icon"); }
    QIconEngine *clone() const override { return new AppIconEngine; }
};

} // namespace

void PaintAppIcon(QPainter &painter, int size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0); // drawn on a 64 x 64 grid

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0x8b));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // Mast on a small base.
    painter.setBrush(Qt::white);
    QPainterPath mast;
    mast.moveTo(32, 26);
    mast.lineTo(40, 54);
    mast.lineTo(24, 54);
    mast.closeSubpath();
    painter.drawPath(mast);
    painter.setBrush(QColor(0xf5, 0xa6, 0x23));
    painter.drawEllipse(QPointF(32, 24), 5, 5);

    // Waves on both sides of the tip.
    QPen wave(QColor(0xf5, 0xa6, 0x23), 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    for (const int radius : {12, 21}) {
        const QRectF arc(32 - radius, 24 - radius, 2 * radius, 2 * radius);
        painter.drawArc(arc, -40 * 16, 80 * 16);
        painter.drawArc(arc, 140 * 16, 80 * 16);
    }
    painter.restore();
}

QIcon AppIcon()
{
    return QIcon(new AppIconEngine);
}
