#pragma once

#include <QList>
#include <QPointer>

class QAction;
class QLineEdit;
class QWidget;

// Keeps an exchange's settings and port name as they were at its click until
// its outcome has been seen: the boxes turn read-only (their text keeps its
// look and stays selectable and copyable), the other controls (buttons,
// arrows) and actions (loading a settings file) are disabled. Unlocking puts
// back what each one was before.
class ExchangeLock
{
public:
    ExchangeLock(const QList<QLineEdit *> &boxes, const QList<QWidget *> &controls,
                 const QList<QAction *> &actions);

    void lock();
    void unlock();
    bool isLocked() const { return locked_; }

private:
    struct Box
    {
        QPointer<QLineEdit> edit;
        bool wasReadOnly = false;
    };

    QList<Box> boxes_;
    QList<QPointer<QWidget>> controls_;
    QList<QPointer<QAction>> actions_;
    bool locked_ = false;
};
