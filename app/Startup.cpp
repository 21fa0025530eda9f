#include "app/Startup.h"

#include "app/AppIcon.h"
#include "ui/AppTitle.h"

#include <QApplication>

void PrepareApplication()
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("igate-config"));
    // Set as the display name too, so every window title is exactly the title.
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    QApplication::setWindowIcon(AppIcon());
}
