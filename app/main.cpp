#include "ui/Main.h"
#include "app/AppIcon.h"
#include "ui/AppTitle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The window is laid out in pixels and is not scaled for dense screens.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("igate-config"));
    // Set as the display name too, so every window title is exactly the title.
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    QApplication::setWindowIcon(AppIcon());

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
