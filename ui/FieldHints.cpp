#include "ui/FieldHints.h"

#include "checks/AprsChecks.h"

#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace {

constexpr QPalette::ColorGroup kGroups[]
    = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

QString LoginOf(const FieldHints::Edits &edits)
{
    return edits[igate::AprsLogin]->text();
}

QString Worded(const igate::Message &message)
{
    return QString::fromStdString(igate::FormatMessage(message));
}

} // namespace

FieldHints::FieldHints(const Edits &edits, QObject *parent)
    : QObject(parent)
    , edits_(edits)
{
    for (std::size_t field = 0; field < edits_.size(); ++field) {
        normalToolTips_[field] = edits_[field]->toolTip();
        normalPalettes_[field] = edits_[field]->palette();
        connect(edits_[field], &QLineEdit::textChanged, this, &FieldHints::refresh);
    }
    QLineEdit *passcode = edits_[igate::AprsPasscode];
    passcode->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(passcode, &QLineEdit::customContextMenuRequested, this, &FieldHints::showPasscodeMenu);
    refresh();
}

void FieldHints::refresh()
{
    try {
        igate::ConfigTexts texts;
        for (std::size_t field = 0; field < texts.size(); ++field)
            texts[field] = edits_[field]->text().toStdString();
        std::array<QString, igate::kFieldCount> hints;
        for (const igate::SettingHint &hint : igate::CheckSettings(texts))
            hints[hint.field] = Worded(hint.message);
        // The passcode box is masked: its hint shows no passcode.
        if (edits_[igate::AprsPasscode]->echoMode() != QLineEdit::Normal) {
            const auto masked
                = igate::CheckPasscodeMasked(texts[igate::AprsLogin], texts[igate::AprsPasscode]);
            hints[igate::AprsPasscode] = masked ? Worded(*masked) : QString();
        }
        for (std::size_t field = 0; field < hints.size(); ++field)
            mark(field, hints[field]);
    } catch (...) {
        // Out of memory at worst: the marks stay as they were.
    }
}

void FieldHints::mark(std::size_t field, const QString &hint)
{
    if (hint == hints_[field])
        return;
    hints_[field] = hint;
    QLineEdit *edit = edits_[field];
    QPalette palette = edit->palette();
    for (const QPalette::ColorGroup group : kGroups) {
        const QPalette &normal = normalPalettes_[field];
        palette.setColor(group, QPalette::Text,
                         hint.isEmpty() ? normal.color(group, QPalette::Text) : warningText());
        palette.setColor(group, QPalette::Base,
                         hint.isEmpty() ? normal.color(group, QPalette::Base) : warningBase());
    }
    edit->setPalette(palette);
    edit->setToolTip(hint.isEmpty() ? normalToolTips_[field] : hint);
}

QMenu *FieldHints::createPasscodeMenu() const
{
    QMenu *menu = edits_[igate::AprsPasscode]->createStandardContextMenu();
    menu->addSeparator();
    const std::string login = LoginOf(edits_).toStdString();
    QAction *use = menu->addAction(QString());
    if (igate::CheckLogin(igate::BaseCallsign(login))) {
        use->setText(tr("Use the passcode for the login (it is not a callsign)"));
        use->setEnabled(false);
    } else {
        use->setText(tr("Use the passcode for %1: %2")
                         .arg(QString::fromStdString(igate::BaseCallsign(login)))
                         .arg(igate::AprsPasscodeOf(login)));
    }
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
        const std::string login = LoginOf(edits_).toStdString();
        edits_[igate::AprsPasscode]->setText(QString::number(igate::AprsPasscodeOf(login)));
    } catch (...) {
        // The box keeps its text.
    }
}
