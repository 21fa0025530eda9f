// The yardstick for igate-config's start-up: an empty Qt Widgets window of
// the same size, started the same way, that quits once it has been painted.

#include "bench/FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(303, 340);
    new FirstPaint(&window);
    window.show();
    return QApplication::exec();
}
