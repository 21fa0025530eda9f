#pragma once

#include <QWidget>

// Placeholder: replaced by the real window.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
};
