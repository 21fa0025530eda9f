#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TForm1;

// The program's start-up steps, shared by main() and the start-up benchmark so
// that both start the window the same way.

// Reads one environment variable; empty when it is not set.
using EnvironmentLookup = std::function<QByteArray(const char *name)>;

// Whether a window can be shown: a platform was chosen (QT_QPA_PLATFORM or
// -platform), or, on X11/Wayland systems, DISPLAY or WAYLAND_DISPLAY is set.
bool HasDisplay(const QStringList &arguments, const EnvironmentLookup &environment);

// Said on stderr when there is no display: the command line still works.
QString NoDisplayText();

// The line that points to the command line when no window can be shown.
QString CommandLineHintText();

// Before the QApplication is created: the window is laid out in pixels at 96
// dpi and is not scaled for dense screens. The switch this needs is set for
// the QApplication only: SetUpApplication() restores the environment, so
// programs started later (the browser of the footer link) never inherit it.
void PrepareApplication();

// Once the QApplication exists: the environment as it was, the names (one
// settings file; the desktop-file name is Wayland's app id), the application
// title (also the title of every message box), fonts in pixels so that
// message boxes, menus, popups and tooltips match the window at any screen
// density, the translations for the user's language, and the icon.
void SetUpApplication();

// Gives the Serial: box its start value (the --port argument, else the one
// likely iGate plugged in, else the port of the last exchange that opened,
// else "COM1"; ports are listed only once the window has been painted) and
// from now on remembers the port of every exchange that opens.
void StartWindowPort(TForm1 &form, const std::optional<QString> &portArgument);
