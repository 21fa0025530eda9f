#pragma once

#include <QIcon>

// The program's icon, drawn at the usual icon sizes: a mast with radio waves
// on a rounded tile.
QIcon AppIcon();
