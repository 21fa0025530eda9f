#include "app/Startup.h"

#include "app/AppIcon.h"
#include "ui/AppTitle.h"
#include "ui/Main.h"
#include "ui/PortField.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

namespace {

// Sets the application icon once the first window has been painted: drawing
// the icon at its seven sizes is not needed for the first paint. It runs two
// event-loop turns after that paint, behind whatever the paint queued.
class IconAfterFirstPaint : public QObject
{
public:
    explicit IconAfterFirstPaint(QObject *parent)
        : QObject(parent)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QMetaObject::invokeMethod(this, &IconAfterFirstPaint::setIcon,
                                              Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void setIcon()
    {
        try {
            QApplication::setWindowIcon(AppIcon());
        } catch (...) {
            // Without its icon the window still works.
        }
        deleteLater();
    }
};

} // namespace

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
    auto *icon = new IconAfterFirstPaint(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(icon);
}

void StartWindowPort(TForm1 &form, const std::optional<QString> &portArgument)
{
    form.portField()->start(portArgument, igate::LastPortSetting());
}
