#pragma once

#include <QIcon>

class QPainter;

// The sizes the icon is drawn at, for the window and for the installed theme.
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The program's icon: a mast with radio waves on a rounded tile, drawn at
// the usual icon sizes.
QIcon AppIcon();

// Paints the icon into the square (0, 0, size, size) of any paint device: a
// pixmap for the window, an image or an SVG generator for the installed files.
void PaintAppIcon(QPainter &painter, int size);
