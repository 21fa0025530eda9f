#include "app/Startup.h"

#include "app/AppIcon.h"
#include "i18n/Translate.h"
#include "ui/AfterFirstPaint.h"
#include "ui/Main.h"
#include "ui/PortField.h"
#include "util/AppTitle.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QToolTip>

namespace {

constexpr char kScalingVariable[] = "QT_ENABLE_HIGHDPI_SCALING";
// Set by PrepareApplication() for this program's QApplication only.
bool scalingVariableSetHere = false;

// The window's pixels are 96-dpi pixels; a font given in points would follow
// the screen's density instead, so dialogs, menus and tooltips would outgrow
// the window on a dense screen. The same size, turned into 96-dpi pixels.
QFont InWindowPixels(QFont font)
{
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
    return font;
}

} // namespace

bool HasDisplay(const QStringList &arguments, const EnvironmentLookup &environment)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!environment("QT_QPA_PLATFORM").isEmpty() || arguments.contains(QLatin1String("-platform")))
        return true;
    return !environment("DISPLAY").isEmpty() || !environment("WAYLAND_DISPLAY").isEmpty();
#else
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
    return true;
#endif
}

QString NoDisplayText()
{
    return QCoreApplication::translate("Startup",
                                       "igate-config: there is no display to show the window on "
                                       "(neither DISPLAY nor WAYLAND_DISPLAY is set).")
           + QLatin1Char('\n') + CommandLineHintText();
}

// Also said while the application cannot be made: looked up without it.
QString CommandLineHintText()
{
    return igate::TranslateEarly("Startup",
                                 QT_TRANSLATE_NOOP("Startup", "The command line works without a "
                                                              "display: see igate-config --help, "
                                                              "igate-config ports, igate-config "
                                                              "read --port PORT."))
           + QLatin1Char('\n');
}

void PrepareApplication()
{
    scalingVariableSetHere = !qEnvironmentVariableIsSet(kScalingVariable);
    if (scalingVariableSetHere)
        qputenv(kScalingVariable, "0");
}

void SetUpApplication()
{
    // Qt has read the switch while the QApplication was made.
    if (scalingVariableSetHere) {
        qunsetenv(kScalingVariable);
        scalingVariableSetHere = false;
    }
    // One settings file, ~/.config/igate-config/igate-config.conf, for every
    // QSettings of the program.
    QApplication::setOrganizationName(QStringLiteral("igate-config"));
    QApplication::setApplicationName(QStringLiteral("igate-config"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.IgateConfig"));
    // Set as the display name too, so every window title is exactly the title.
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    QApplication::setFont(InWindowPixels(QApplication::font()));
    QToolTip::setFont(InWindowPixels(QToolTip::font()));
    igate::InstallTranslations(*QCoreApplication::instance(), QLocale());
}

void SetIconAfterFirstPaint(QWidget &window)
{
    AfterFirstPaint(window, window, [] { QApplication::setWindowIcon(AppIcon()); });
}

void StartWindowPort(TForm1 &form, const std::optional<QString> &portArgument)
{
    form.portField()->start(portArgument, igate::LastPortSetting());
}
