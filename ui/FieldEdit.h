#pragma once

#include <QColor>
#include <QKeySequence>
#include <QLineEdit>
#include <QList>

#include <optional>
#include <string>

class QAction;

// An edit box of the main window: an optional limit in characters (what the
// user types or pastes, and what the program puts in) and an optional
// digits-only filter for typed text.
//
// After a read or a file load the box keeps the exact bytes it was given:
// bytes() returns them, not the text on screen (which cannot show bytes that
// are not UTF-8), for as long as the text is not changed.
class FieldEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FieldEdit(QWidget *parent = nullptr);

    // 0 means no limit.
    void setMaxChars(int maxChars);
    int maxChars() const { return maxChars_; }

    // Typed characters other than 0-9 are refused; pasted or dropped text and
    // text set by the program are taken as they are.
    void setDigitsOnly(bool digitsOnly) { digitsOnly_ = digitsOnly; }
    bool digitsOnly() const { return digitsOnly_; }

    // Sets the text, cut to the limit.
    void setLimitedText(const QString &text);

    // Shows bytes from the device or a file (cut to the limit) and keeps them.
    void setBytes(const std::string &bytes);
    // The kept bytes while the text is the one they showed; else the text as UTF-8.
    std::string bytes() const;
    // True while bytes() returns kept bytes that are not UTF-8 text.
    bool holdsNonUtf8Bytes() const;

    // A masked box for a secret, with a show/hide button inside it. Escape,
    // Tab and focus changes never empty it.
    void setSecret(bool secret);
    QAction *revealAction() const { return reveal_; }

    // Keys the window's shortcuts own even while the box has the focus (on
    // X11 and Wayland a line edit takes Ctrl+U to delete the line).
    void reserveShortcut(const QKeySequence &keys) { reserved_.append(keys); }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setRevealed(bool revealed);
    void showEye();

    int maxChars_ = 0;
    bool digitsOnly_ = false;
    std::optional<std::string> keptBytes_;
    QString keptText_; // the text keptBytes_ showed as
    QAction *reveal_ = nullptr;
    QRgb eyeColor_ = 0; // what the eye was last drawn in, and whether struck
    bool eyeStruck_ = false;
    QList<QKeySequence> reserved_;
};
