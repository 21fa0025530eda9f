#include "app/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap DrawnAt(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintAppIcon(painter, size);
    painter.end();
    return pixmap;
}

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
    QIcon icon;
    for (const int size : kWindowIconSizes)
        icon.addPixmap(DrawnAt(size));
    return icon;
}
