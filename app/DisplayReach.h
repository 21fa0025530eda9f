#pragma once

#include "app/Startup.h"

#include <QString>
#include <QStringList>

// A display that is named but does not answer: DISPLAY left over from
// another session, an SSH login without X forwarding (DISPLAY=localhost:10.0
// and nothing behind it), a WAYLAND_DISPLAY naming no compositor. Qt ends
// such a start with an abort and "Reinstalling the application may fix this
// problem"; the program says instead which display it could not reach and
// that the command line works without one, and exits 2.
//
// Qt itself is asked, by catching its fatal message while the QApplication
// is made, rather than probing the display first: every way Qt can fail to
// reach a display (no server, a refused authorization, a socket that is
// gone, a platform plugin that is missing) is caught exactly as Qt sees it,
// with no second connection to open, no copy of Qt's choice among the
// platforms, and no cost when the display answers.

// The settings that chose the display, as the user set them, for a message:
// e.g. "DISPLAY=:57" or "WAYLAND_DISPLAY=wayland-9, DISPLAY=:0". Values are
// shown with control characters escaped and cut when very long; empty when
// nothing is set.
QString DisplaySettings(const QStringList &arguments, const EnvironmentLookup &environment);

// Said on stderr when that display cannot be reached; qtSaid is what Qt
// reported on the way (shown indented under the text, may be empty).
QString UnreachableDisplayText(const QString &settings, const QString &displayVariable,
                               const QStringList &qtSaid);

// While it lives (around the making of the QApplication): Qt's fatal message
// ends the program with UnreachableDisplayText() on stderr and exit status 2.
// Qt's other messages meanwhile are held, to go under that text or, when the
// QApplication was made, to Qt's own output when the guard ends.
class UnreachableDisplayGuard
{
public:
    UnreachableDisplayGuard(const QStringList &arguments, const EnvironmentLookup &environment);
    ~UnreachableDisplayGuard();

    UnreachableDisplayGuard(const UnreachableDisplayGuard &) = delete;
    UnreachableDisplayGuard &operator=(const UnreachableDisplayGuard &) = delete;
};
