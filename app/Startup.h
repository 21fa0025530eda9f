#pragma once

#include <QString>

#include <optional>

class TForm1;

// The program's start-up steps, shared by main() and the start-up benchmark so
// that both start the window the same way.

// Before the QApplication is created: the window is laid out in pixels and is
// not scaled for dense screens.
void PrepareApplication();

// Once the QApplication exists: the application title (also the title of
// every message box). The icon is drawn and set once the first window has
// been painted, so that drawing it does not hold up the first paint.
void SetUpApplication();

// Gives the Serial: box its start value (the --port argument, else the one
// likely iGate plugged in, else the port of the last exchange that opened,
// else "COM1"; ports are listed only once the window has been painted) and
// from now on remembers the port of every exchange that opens.
void StartWindowPort(TForm1 &form, const std::optional<QString> &portArgument);
