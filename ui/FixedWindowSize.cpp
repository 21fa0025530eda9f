#include "ui/FixedWindowSize.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr Qt::WindowStates kImposedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

FixedWindowSize::Policy FixedWindowSize::PolicyFor(const QString &platformName)
{
    // "wayland", "wayland-egl", ...
    return platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive)
               ? Policy::TakeAndUndo
               : Policy::SizeHints;
}

FixedWindowSize::FixedWindowSize(QWidget &window, QSize size, Policy policy)
    : QObject(&window)
    , window_(window)
    , size_(size)
    , policy_(policy)
{
    if (policy_ == Policy::SizeHints) {
        window_.setFixedSize(size_);
    } else {
        window_.setMinimumSize(size_);
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_.resize(size_);
    }
    window_.installEventFilter(this);
}

bool FixedWindowSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_) {
        const QEvent::Type type = event->type();
        if ((type == QEvent::WindowStateChange && (window_.windowState() & kImposedStates))
            || (type == QEvent::Resize && window_.size() != size_))
            queueRestore();
    }
    return QObject::eventFilter(watched, event);
}

// Undone from the event loop: the window system's own change has to be
// applied (and, on Wayland, acknowledged) before a new request can follow it.
void FixedWindowSize::queueRestore()
{
    if (restoreQueued_)
        return;
    restoreQueued_ = true;
    QTimer::singleShot(0, this, &FixedWindowSize::restore);
}

void FixedWindowSize::restore()
{
    restoreQueued_ = false;
    try {
        const Qt::WindowStates states = window_.windowState();
        if (states & kImposedStates) {
            // Back to normal; the size follows with the compositor's next
            // configuration, or with the resize event after it.
            window_.setWindowState(states & ~kImposedStates);
            return;
        }
        if (!(states & Qt::WindowMinimized) && window_.size() != size_)
            window_.resize(size_);
    } catch (...) {
        // The window stays as it is; nothing may leave the event loop.
    }
}
