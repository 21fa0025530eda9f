// The fair yardstick for igate-config's start-up: a window of the same size,
// started the same way, that shows one label and quits once it has been
// painted. Any window that shows text pays for the font set-up that the bare
// window never does.

#include "bench/FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("label window"));
    window.setFixedSize(303, 340);
    auto *label = new QLabel(QStringLiteral("ESP32 APRS iGate"), &window);
    label->move(64, 8);
    new FirstPaint(&window);
    window.show();
    return QApplication::exec();
}
