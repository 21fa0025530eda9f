#include "ui/ExchangeLock.h"

#include <QAction>
#include <QLineEdit>
#include <QWidget>

ExchangeLock::ExchangeLock(const QList<QLineEdit *> &boxes, const QList<QWidget *> &controls,
                           const QList<QAction *> &actions)
{
    for (QLineEdit *edit : boxes)
        boxes_.append({edit, false});
    for (QWidget *control : controls)
        controls_.append(control);
    for (QAction *action : actions)
        actions_.append(action);
}

void ExchangeLock::lock()
{
    if (locked_)
        return;
    locked_ = true;
    for (Box &box : boxes_) {
        if (!box.edit)
            continue;
        box.wasReadOnly = box.edit->isReadOnly();
        box.edit->setReadOnly(true);
    }
    for (const QPointer<QWidget> &control : controls_) {
        if (control)
            control->setEnabled(false);
    }
    for (const QPointer<QAction> &action : actions_) {
        if (action)
            action->setEnabled(false);
    }
}

void ExchangeLock::unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    for (const Box &box : boxes_) {
        if (box.edit)
            box.edit->setReadOnly(box.wasReadOnly);
    }
    for (const QPointer<QWidget> &control : controls_) {
        if (control)
            control->setEnabled(true);
    }
    for (const QPointer<QAction> &action : actions_) {
        if (action)
            action->setEnabled(true);
    }
}
