#include "ui/FieldHints.h"

#include "checks/AprsChecks.h"
#include "checks/BoxHints.h"
#include "i18n/Translate.h"
#include "ui/Accessibility.h"
#include "ui/FieldEdit.h"
#include "ui/ThemeColors.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWidget>

#include <memory>

namespace {

// Narrower boxes have no room for an icon beside their text.
constexpr int kNarrowestIconBox = 60;

QString LoginOf(const FieldHints::Edits &edits)
{
    return edits[igate::AprsLogin]->text();
}

QString Worded(const igate::Message &message)
{
    return igate::Translate(message);
}

// The exact bytes a box holds (see FieldEdit), or its text.
std::string BytesOf(const QLineEdit *edit)
{
    if (const auto *field = qobject_cast<const FieldEdit *>(edit))
        return field->bytes();
    return edit->text().toStdString();
}

bool HoldsNonUtf8(const QLineEdit *edit)
{
    const auto *field = qobject_cast<const FieldEdit *>(edit);
    return field && field->holdsNonUtf8Bytes();
}

QIcon BlankIcon()
{
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// A warning triangle with an exclamation mark in the hint's text colour,
// which has the contrast the hint colours are chosen for, in light and dark
// themes alike. Drawn here rather than taken from the icon theme: the first
// look-up in a theme reads its whole index (hicolor's is thousands of lines),
// and the desktop's warning icon is drawn grey in a mark that takes no clicks.
QPixmap WarningMarkAt(const QColor &color, qreal pixelRatio)
{
    constexpr int kSide = 16;
    QPixmap pixmap(QSize(kSide, kSide) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Filled shapes only: an outlined triangle as a ring between two
    // triangles, the exclamation mark as a bar and a dot.
    QPainterPath mark;
    mark.setFillRule(Qt::OddEvenFill);
    mark.addPolygon(QPolygonF({{8, 0.8}, {15.6, 14.8}, {0.4, 14.8}, {8, 0.8}}));
    mark.addPolygon(QPolygonF({{8, 3.9}, {13.1, 13.3}, {2.9, 13.3}, {8, 3.9}}));
    mark.addRect(QRectF(7.2, 6, 1.6, 4.4));
    mark.addRect(QRectF(7.2, 11, 1.6, 1.5));
    painter.drawPath(mark);
    painter.end();
    return pixmap;
}

// Drawn for the box's screen and for a double-density one, so that the mark
// stays sharp when the window moves to another screen.
QIcon WarningMark(const QColor &color, qreal pixelRatio)
{
    QIcon icon;
    for (const qreal ratio : {pixelRatio, pixelRatio == 2.0 ? 1.0 : 2.0}) {
        const QPixmap pixmap = WarningMarkAt(color, ratio);
        for (const auto mode : {QIcon::Normal, QIcon::Disabled})
            icon.addPixmap(pixmap, mode);
    }
    return icon;
}

} // namespace

FieldHints::FieldHints(const Edits &edits, QObject *parent)
    : QObject(parent)
    , edits_(edits)
    , blank_(BlankIcon())
{
    for (std::size_t field = 0; field < edits_.size(); ++field) {
        QLineEdit *edit = edits_[field];
        normalToolTips_[field] = edit->toolTip();
        if (edit->width() >= kNarrowestIconBox) {
            // Always there, blank without a hint, so the text never moves.
            marks_[field] = edit->addAction(blank_, QLineEdit::TrailingPosition);
            marks_[field]->setObjectName(QStringLiteral("hintMark"));
            marks_[field]->setEnabled(false);
            // A screen reader hears the hint as the box's description.
            for (QObject *object : marks_[field]->associatedObjects()) {
                auto *button = qobject_cast<QWidget *>(object);
                if (button && button != edit)
                    HideFromAssistiveTech(*button);
            }
        }
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &FieldHints::refresh);
        // A shown passcode may appear in its hint; a masked one may not.
        if (const auto *field = qobject_cast<FieldEdit *>(edit); field && field->revealAction())
            connect(field->revealAction(), &QAction::toggled, this, &FieldHints::refresh);
    }
    QLineEdit *passcode = edits_[igate::AprsPasscode];
    passcode->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(passcode, &QLineEdit::customContextMenuRequested, this, &FieldHints::showPasscodeMenu);
    bubble_ = new QLabel(edits_[0]->window(), Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
    bubble_->setObjectName(QStringLiteral("hintBubble"));
    bubble_->setWordWrap(true);
    bubble_->setMargin(4);
    bubble_->setFrameStyle(QFrame::Box | QFrame::Plain);
    refresh();
}

void FieldHints::refresh()
{
    try {
        igate::ConfigTexts texts;
        for (std::size_t field = 0; field < texts.size(); ++field)
            texts[field] = BytesOf(edits_[field]);
        std::array<QString, igate::kFieldCount> hints;
        for (const igate::SettingHint &hint : igate::CheckSettings(texts))
            hints[hint.field] = Worded(hint.message);
        // The passcode box is masked: its hint shows no passcode.
        if (edits_[igate::AprsPasscode]->echoMode() != QLineEdit::Normal) {
            const auto masked
                = igate::CheckPasscodeMasked(texts[igate::AprsLogin], texts[igate::AprsPasscode]);
            hints[igate::AprsPasscode] = masked ? Worded(*masked) : QString();
        }
        for (std::size_t field = 0; field < hints.size(); ++field) {
            if (HoldsNonUtf8(edits_[field]))
                hints[field] = Worded(igate::KeptBytesHint());
            mark(field, hints[field]);
        }
    } catch (...) {
        // Out of memory at worst: the marks stay as they were.
    }
}

void FieldHints::mark(std::size_t field, const QString &hint)
{
    if (hint == hints_[field])
        return;
    hints_[field] = hint;
    applyLook(field);
    QLineEdit *edit = edits_[field];
    edit->setToolTip(hint.isEmpty() ? normalToolTips_[field] : hint);
    edit->setAccessibleDescription(hint); // tells a screen reader the hint changed
    if (edit->hasFocus())
        showHintOf(edit);
}

void FieldHints::applyLook(std::size_t field)
{
    QLineEdit *edit = edits_[field];
    const bool hinted = !hints_[field].isEmpty();
    edit->setPalette(QPalette()); // the window's colours again
    if (hinted) {
        const HintColors colors = HintColorsFor(edit->palette());
        QPalette palette = edit->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Text, colors.text);
            palette.setColor(group, QPalette::Base, colors.base);
        }
        edit->setPalette(palette);
    }
    if (QAction *mark = marks_[field]) {
        showMark(field);
        mark->setText(hints_[field]);
        mark->setToolTip(hints_[field]);
    } else {
        QFont font = edit->font();
        font.setUnderline(hinted);
        edit->setFont(font);
    }
}

void FieldHints::showMark(std::size_t field)
{
    if (QAction *mark = marks_[field]) {
        const QLineEdit *edit = edits_[field];
        mark->setIcon(hints_[field].isEmpty()
                          ? blank_
                          : WarningMark(edit->palette().color(QPalette::Active, QPalette::Text),
                                        edit->devicePixelRatioF()));
    }
}

void FieldHints::restyle()
{
    for (std::size_t field = 0; field < edits_.size(); ++field)
        applyLook(field);
}

void FieldHints::showHintOf(QLineEdit *edit)
{
    const auto field = std::size_t(std::find(edits_.begin(), edits_.end(), edit) - edits_.begin());
    if (field >= edits_.size() || hints_[field].isEmpty()) {
        bubble_->hide();
        return;
    }
    bubble_->setPalette(QToolTip::palette());
    bubble_->setFont(QToolTip::font());
    bubble_->setText(hints_[field]);
    const QWidget *window = edit->window();
    bubble_->setFixedWidth(window->width() - 16);
    bubble_->adjustSize();
    bubble_->move(QPoint(window->mapToGlobal(QPoint(8, 0)).x(),
                         edit->mapToGlobal(QPoint(0, edit->height() + 2)).y()));
    bubble_->show();
}

bool FieldHints::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (event->type() == QEvent::FocusIn)
            showHintOf(static_cast<QLineEdit *>(watched));
        else if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide)
            bubble_->hide();
    } catch (...) {
        // The hint stays in the tooltip and the description.
    }
    return QObject::eventFilter(watched, event);
}

QMenu *FieldHints::createPasscodeMenu() const
{
    QMenu *menu = edits_[igate::AprsPasscode]->createStandardContextMenu();
    menu->addSeparator();
    const igate::PasscodeOffer offer = igate::OfferPasscode(LoginOf(edits_).toStdString());
    QAction *use = menu->addAction(Worded(offer.label));
    use->setEnabled(offer.usable && !edits_[igate::AprsPasscode]->isReadOnly());
    connect(use, &QAction::triggered, this, &FieldHints::usePasscode);
    return menu;
}

void FieldHints::showPasscodeMenu(const QPoint &pos)
{
    try {
        QLineEdit *passcode = edits_[igate::AprsPasscode];
        const std::unique_ptr<QMenu> menu(createPasscodeMenu());
        menu->exec(passcode->mapToGlobal(pos));
    } catch (...) {
        // No menu this time.
    }
}

void FieldHints::usePasscode() const
{
    try {
        const igate::PasscodeOffer offer = igate::OfferPasscode(LoginOf(edits_).toStdString());
        if (offer.usable && !edits_[igate::AprsPasscode]->isReadOnly())
            edits_[igate::AprsPasscode]->setText(QString::fromStdString(offer.passcode));
    } catch (...) {
        // The box keeps its text.
    }
}
