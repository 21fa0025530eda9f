#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

// Up and down arrows attached to a number box. A step comes from a press on
// an arrow (repeating while it is held), the Up or Down key while the box has
// the focus and no Shift, Ctrl or Alt is held, or the mouse wheel over the
// box. The arrows never take the focus.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);

    void setAssociate(QLineEdit *edit);
    QLineEdit *associate() const { return associate_; }

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // Moves the arrows without touching the box.
    void setPosition(int position);
    int position() const { return position_; }

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

    // One step up (+1) or down (-1), as an arrow press does.
    void step(int delta);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void handleWheel(QWheelEvent *event);

    QToolButton *up_ = nullptr;
    QToolButton *down_ = nullptr;
    QPointer<QLineEdit> associate_;
    QObject *filtered_ = nullptr; // the associate, whose events this widget filters
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int wheelAngle_ = 0; // eighths of a degree not yet turned into steps
};
