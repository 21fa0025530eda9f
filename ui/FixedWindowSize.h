#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QWidget;

// Keeps a top-level window at its one designed size, whatever the window
// system asks of it: a maximize or full-screen request is undone, and the
// window goes back to its size.
//
// Where the window system keeps to size hints (X11 window managers, Windows,
// macOS), the window's minimum and maximum are its size: it offers neither
// maximize nor resizing. A Wayland compositor decides sizes itself: a
// maximized or full-screen window must take exactly the size the compositor
// configured, size hints or not (weston ends a program whose window keeps
// another size), and Qt's own title bar offers maximize to every window. So
// there the window has only its minimum: it takes whatever size it is given
// (its controls keep their places) and asks at once to be back in its normal
// state and at its size.
class FixedWindowSize : public QObject
{
    Q_OBJECT

public:
    enum class Policy {
        SizeHints,   // minimum = maximum = the size
        TakeAndUndo, // minimum = the size; an imposed size is taken, then undone
    };

    // TakeAndUndo on Wayland, SizeHints on every other platform.
    static Policy PolicyFor(const QString &platformName);

    // Sets the window's size and constraints and watches it from now on.
    FixedWindowSize(QWidget &window, QSize size, Policy policy);

    Policy policy() const { return policy_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void queueRestore();
    void restore();

    QWidget &window_;
    const QSize size_;
    const Policy policy_;
    bool restoreQueued_ = false;
};
