#include "ui/UpDown.h"

#include "protocol/FieldRules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

namespace {

constexpr int kWheelStepAngle = 120; // one notch of a common mouse wheel

QToolButton *makeArrow(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , up_(makeArrow(Qt::UpArrow, this))
    , down_(makeArrow(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    up_->setObjectName(QStringLiteral("upArrow"));
    down_->setObjectName(QStringLiteral("downArrow"));
    // pressed() comes on the press and on every repeat while held.
    connect(up_, &QToolButton::pressed, this, [this] { step(+1); });
    connect(down_, &QToolButton::pressed, this, [this] { step(-1); });
}

void UpDown::setAssociate(QLineEdit *edit)
{
    if (associate_) {
        associate_->removeEventFilter(this);
        disconnect(associate_, &QObject::destroyed, this, nullptr);
    }
    associate_ = edit;
    filtered_ = edit;
    if (edit) {
        edit->installEventFilter(this);
        connect(edit, &QObject::destroyed, this, [this] { filtered_ = nullptr; });
    }
}

void UpDown::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = qMax(minimum, maximum);
    position_ = qBound(minimum_, position_, maximum_);
}

void UpDown::setPosition(int position)
{
    position_ = qBound(minimum_, position, maximum_);
}

void UpDown::step(int delta)
{
    try {
        const QString shown = associate_ ? associate_->text() : QString();
        const igate::ArrowStep result
            = igate::StepArrows(shown.toStdString(), position_, delta, {minimum_, maximum_});
        position_ = result.position;
        if (result.changed && associate_)
            associate_->setText(QString::number(position_));
    } catch (...) {
        // A step that cannot be made leaves box and arrows as they were.
    }
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    // Compared as a plain QObject: the box also sends events while it is being
    // destroyed, when it is no longer a QLineEdit.
    if (watched == filtered_ && filtered_ && isEnabled()) {
        if (event->type() == QEvent::KeyPress)
            return handleKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::Wheel) {
            handleWheel(static_cast<QWheelEvent *>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool UpDown::handleKey(QKeyEvent *event)
{
    const auto blocking = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (event->modifiers() & blocking)
        return false;
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return false;
    step(event->key() == Qt::Key_Up ? +1 : -1);
    return true;
}

void UpDown::handleWheel(QWheelEvent *event)
{
    wheelAngle_ += event->angleDelta().y();
    for (; wheelAngle_ >= kWheelStepAngle; wheelAngle_ -= kWheelStepAngle)
        step(+1);
    for (; wheelAngle_ <= -kWheelStepAngle; wheelAngle_ += kWheelStepAngle)
        step(-1);
    event->accept();
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int upHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upHeight);
    down_->setGeometry(0, upHeight, width(), height() - upHeight);
}
