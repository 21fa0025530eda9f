#pragma once

#include "protocol/ConfigRecord.h"

#include <QIcon>
#include <QObject>
#include <QString>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;

// Hints on the window's settings (see checks/AprsChecks.h). A box whose value
// draws a hint shows it to every sense, and nothing moves: a warning mark
// inside the box, drawn in the hint's own text colour (a box too narrow for it
// underlines its text instead), warm colours taken from the palette (so that an empty box shows it
// too), the hint as tooltip and as accessible description (a screen reader hears it change), and
// the hint shown when the box gains the focus or when it appears in the focused box. They follow
// every change of the eight boxes: typing, a read, a file load. The passcode box's context menu
// (right click, Menu key, Shift+F10) also offers the passcode of the login. Nothing here changes
// what is written to the device.
class FieldHints : public QObject
{
    Q_OBJECT

public:
    // The eight edit boxes in record order (igate::ConfigField).
    using Edits = std::array<QLineEdit *, igate::kFieldCount>;

    explicit FieldHints(const Edits &edits, QObject *parent = nullptr);

    // The hint a box shows, empty for none.
    QString hint(std::size_t field) const { return hints_.at(field); }

    // The warning mark inside a box (nullptr for a narrow box).
    QAction *markAction(std::size_t field) const { return marks_.at(field); }

    // The passcode box's usual edit menu plus "Use the passcode for <CALL>: <N>"
    // (disabled when the login has no valid callsign). The caller owns the menu.
    QMenu *createPasscodeMenu() const;

    // The hint shown under the focused box (hidden when it has none). Unlike a
    // tooltip it stays while the user types or tabs.
    QLabel *bubble() const { return bubble_; }

    // Applies the marks again in the current palette (after a theme change).
    void restyle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void mark(std::size_t field, const QString &hint);
    void applyLook(std::size_t field);
    void showMark(std::size_t field);
    void showHintOf(QLineEdit *edit);
    void showPasscodeMenu(const QPoint &pos);
    void usePasscode() const;

    Edits edits_;
    std::array<QString, igate::kFieldCount> hints_;
    std::array<QString, igate::kFieldCount> normalToolTips_;
    std::array<QAction *, igate::kFieldCount> marks_{};
    QLabel *bubble_ = nullptr;
    QIcon blank_; // an unhinted box's mark: it keeps the room for the mark
};
