#pragma once

#include "protocol/ConfigRecord.h"

#include <QObject>
#include <QPalette>
#include <QString>

#include <array>

class QLineEdit;
class QMenu;
class QPoint;

// Hints on the window's APRS settings (see checks/AprsChecks.h): a box whose
// value draws a hint gets warning colours (text and background, so that an
// empty box shows it too; nothing moves) and the hint as its tooltip. They
// follow every change of the eight boxes: typing, a read, a file load. The
// passcode box's context menu also offers the passcode of the login. Nothing
// here changes what is written to the device.
class FieldHints : public QObject
{
    Q_OBJECT

public:
    // The eight edit boxes in record order (igate::ConfigField).
    using Edits = std::array<QLineEdit *, igate::kFieldCount>;

    explicit FieldHints(const Edits &edits, QObject *parent = nullptr);

    // The hint a box shows, empty for none.
    QString hint(std::size_t field) const { return hints_.at(field); }

    // The passcode box's usual edit menu plus "Use the passcode for <CALL>: <N>"
    // (disabled when the login has no valid callsign). The caller owns the menu.
    QMenu *createPasscodeMenu() const;

    static QColor warningText() { return QColor(0x9C, 0x00, 0x06); }
    static QColor warningBase() { return QColor(0xFF, 0xE7, 0xBA); }

private:
    void refresh();
    void mark(std::size_t field, const QString &hint);
    void showPasscodeMenu(const QPoint &pos);
    void usePasscode() const;

    Edits edits_;
    std::array<QString, igate::kFieldCount> hints_;
    std::array<QString, igate::kFieldCount> normalToolTips_;
    std::array<QPalette, igate::kFieldCount> normalPalettes_;
};
