#pragma once

#include <QIcon>

class QPainter;

// The sizes the icon is installed at, for the desktop's icon theme.
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The sizes the window's icon is drawn at: the installed ones but 256. On X11
// the window hands every size to the window manager at once, which shows one
// of them, none as large as 256; that size alone would be a quarter of a MiB
// more memory.
inline constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64, 128};

// The program's icon for its windows: a mast with radio waves on a rounded
// tile, drawn at kWindowIconSizes.
QIcon AppIcon();

// Paints the icon into the square (0, 0, size, size) of any paint device: a
// pixmap for the window, an image or an SVG generator for the installed files.
void PaintAppIcon(QPainter &painter, int size);
