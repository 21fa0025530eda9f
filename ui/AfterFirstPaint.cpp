#include "ui/AfterFirstPaint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the widget until its first paint, then goes away.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget &widget, QObject &context, std::function<void()> then)
        : QObject(&context)
        , then_(std::move(then))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            // Queued: runs once this paint pass has ended.
            QTimer::singleShot(0, parent(), [then = std::move(then_)] {
                try {
                    then();
                } catch (...) {
                    // Nothing may leave the event loop; the first frame stays as it is.
                }
            });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

} // namespace

void AfterFirstPaint(QWidget &widget, QObject &context, std::function<void()> then)
{
    new FirstPaintWatch(widget, context, std::move(then));
}
