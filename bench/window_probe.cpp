// igate-config's start-up as in app/main.cpp (no --port: the Serial: box's
// start value is looked for once the window has been painted), quitting once
// the main window has been painted.

#include "app/Startup.h"
#include "bench/FirstPaint.h"
#include "ui/Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PrepareApplication();
    QApplication app(argc, argv);
    SetUpApplication();

    TForm1 Form1;
    new FirstPaint(&Form1);
    SetIconAfterFirstPaint(Form1);
    Form1.show();
    StartWindowPort(Form1, std::nullopt);
    return QApplication::exec();
}
