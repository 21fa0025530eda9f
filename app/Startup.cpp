#include "app/Startup.h"

#include "app/AppIcon.h"
#include "ui/AppTitle.h"
#include "ui/Main.h"
#include "ui/PortField.h"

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

void StartWindowPort(TForm1 &form, const std::optional<QString> &portArgument)
{
    form.portField()->start(portArgument, igate::LastPortSetting());
}
