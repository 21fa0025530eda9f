#include "ui/FieldEdit.h"
#include "util/Utf8.h"

#include "protocol/FieldRules.h"
#include "ui/TextLimit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QValidator>

namespace {

// Keeps the text within maxChars characters. QLineEdit validates after every
// change with the cursor just behind what was typed or pasted, so the excess
// is taken from there: typing into a full box changes nothing, and a paste is
// cut to the room that was left.
class CharLimitValidator : public QValidator
{
public:
    CharLimitValidator(int maxChars, QObject *parent)
        : QValidator(parent)
        , maxChars_(maxChars)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        int excess = CharCount(input) - maxChars_;
        if (excess <= 0)
            return Acceptable;
        int end = qBound(0, pos, int(input.size()));
        if (end > 0 && end < input.size() && input.at(end - 1).isHighSurrogate()
            && input.at(end).isLowSurrogate())
            ++end; // never split a character
        int start = end;
        for (; excess > 0 && start > 0; --excess) {
            const bool pair = start >= 2 && input.at(start - 1).isLowSurrogate()
                              && input.at(start - 2).isHighSurrogate();
            start -= pair ? 2 : 1;
        }
        input.remove(start, end - start);
        pos = start;
        if (excess > 0) { // cursor too near the start: cut the end instead
            input = CutToChars(input, maxChars_);
            pos = qMin(pos, int(input.size()));
        }
        return Acceptable;
    }

private:
    int maxChars_;
};

QString digitsOf(const QString &text)
{
    return QString::fromStdString(igate::DigitsOf(text.toStdString()));
}

// Text that would be inserted as typed characters, as opposed to the control
// characters that come with Backspace, Enter or Ctrl+letter.
bool carriesTypedText(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isPrint(c))
            return true;
    }
    return false;
}

// Ctrl or Cmd combinations are shortcuts (copy, paste, select all...). Ctrl+Alt
// is AltGr on Windows and types characters.
bool isShortcut(Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    return ctrl && !(modifiers & Qt::AltModifier);
}

// An eye, drawn in the palette's text colour; struck through while hidden.
QIcon EyeIcon(const QColor &color, bool struck)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.5));
    QPainterPath lid;
    lid.moveTo(3, 16);
    lid.quadTo(16, 4, 29, 16);
    lid.quadTo(16, 28, 3, 16);
    painter.drawPath(lid);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(16, 16), 4.5, 4.5);
    if (struck)
        painter.drawLine(6, 27, 26, 5);
    painter.end();
    return QIcon(pixmap);
}

// Shift+F10 and the Menu key open the same menu as a right click.
bool opensContextMenu(const QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace

FieldEdit::FieldEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void FieldEdit::setMaxChars(int maxChars)
{
    maxChars_ = qMax(0, maxChars);
    delete validator();
    setValidator(maxChars_ > 0 ? new CharLimitValidator(maxChars_, this) : nullptr);
    if (maxChars_ > 0 && CharCount(text()) > maxChars_)
        setText(CutToChars(text(), maxChars_));
}

void FieldEdit::setLimitedText(const QString &text)
{
    setText(maxChars_ > 0 ? CutToChars(text, maxChars_) : text);
}

void FieldEdit::setBytes(const std::string &bytes)
{
    const QString shown = QString::fromStdString(bytes);
    const QString cut = maxChars_ > 0 ? CutToChars(shown, maxChars_) : shown;
    if (cut == shown) {
        keptBytes_ = bytes;
        keptText_ = shown;
    } else {
        keptBytes_.reset(); // the box cannot hold them all: what it shows is what is written
    }
    setText(cut); // after keeping: the change signals see the kept bytes
}

std::string FieldEdit::bytes() const
{
    if (keptBytes_ && text() == keptText_)
        return *keptBytes_;
    return text().toStdString();
}

bool FieldEdit::holdsNonUtf8Bytes() const
{
    return keptBytes_ && text() == keptText_ && !igate::IsValidUtf8(*keptBytes_);
}

void FieldEdit::setSecret(bool secret)
{
    if (!secret) {
        delete reveal_;
        reveal_ = nullptr;
        setEchoMode(Normal);
        return;
    }
    if (!reveal_) {
        reveal_ = addAction(QIcon(), TrailingPosition);
        reveal_->setObjectName(QStringLiteral("revealAction"));
        reveal_->setCheckable(true);
        connect(reveal_, &QAction::toggled, this, &FieldEdit::setRevealed);
    }
    setRevealed(false);
}

void FieldEdit::setRevealed(bool revealed)
{
    setEchoMode(revealed ? Normal : Password);
    showEye();
    reveal_->setText(revealed ? tr("Hide the password") : tr("Show the password"));
    reveal_->setToolTip(reveal_->text());
}

// The eye in the box's text colour, struck through while the text is hidden;
// drawn again only when either has changed (the box's palette changes with
// every hint and theme).
void FieldEdit::showEye()
{
    const QRgb color = palette().color(QPalette::Text).rgba();
    const bool struck = echoMode() != Normal;
    if (!reveal_->icon().isNull() && color == eyeColor_ && struck == eyeStruck_)
        return;
    eyeColor_ = color;
    eyeStruck_ = struck;
    reveal_->setIcon(EyeIcon(QColor::fromRgba(color), struck));
}

bool FieldEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && !reserved_.isEmpty()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        if (reserved_.contains(pressed)) {
            event->ignore(); // the window's shortcut runs
            return true;
        }
    }
    return QLineEdit::event(event);
}

void FieldEdit::keyPressEvent(QKeyEvent *event)
{
    if (opensContextMenu(event)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, cursorRect().center(),
                               mapToGlobal(cursorRect().center()), event->modifiers());
        QCoreApplication::sendEvent(this, &menu);
        event->accept();
        return;
    }
    const QString text = event->text();
    if (!digitsOnly_ || isShortcut(event->modifiers()) || !carriesTypedText(text)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString digits = digitsOf(text);
    if (digits.isEmpty()) {
        event->accept(); // refused
        return;
    }
    if (digits == text) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent filtered(event->type(), event->key(), event->modifiers(), digits,
                       event->isAutoRepeat(), ushort(event->count()));
    QLineEdit::keyPressEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void FieldEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (!digitsOnly_ || digitsOf(commit) == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(digitsOf(commit), event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void FieldEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (reveal_ && event->type() == QEvent::PaletteChange)
        showEye(); // in the new text colour
}
