// igate-config's start-up as in app/main.cpp, quitting once the main window
// has been painted.

#include "app/AppIcon.h"
#include "bench/FirstPaint.h"
#include "ui/AppTitle.h"
#include "ui/Main.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("igate-config"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    QApplication::setWindowIcon(AppIcon());

    TForm1 Form1;
    new FirstPaint(&Form1);
    Form1.show();
    return QApplication::exec();
}
