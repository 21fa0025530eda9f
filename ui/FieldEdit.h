#pragma once

#include <QLineEdit>

// An edit box of the main window: an optional limit in characters (what the
// user types or pastes, and what the program puts in) and an optional
// digits-only filter for typed text.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int maxChars_ = 0;
    bool digitsOnly_ = false;
};
