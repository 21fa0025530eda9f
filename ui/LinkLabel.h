#pragma once

#include <QLabel>

// A label that works as a link: a left click (press and release over it), or
// Enter or Space while it has the focus, reports clicked(). It takes the
// focus by Tab and shows it with a focus frame.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget *parent = nullptr);

    // As a click (also the accessible press action).
    void activate() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool pressed_ = false;
};
