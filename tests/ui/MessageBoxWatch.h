#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Watches for the next modal message box (the window opens its boxes without
// waiting in them): hands the box to examine (which must dismiss it) and
// stops watching.
class MessageBoxWatch
{
public:
    explicit MessageBoxWatch(std::function<void(QMessageBox *)> examine)
    {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this, examine = std::move(examine)] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll_.stop();
            examine(box);
        });
        poll_.start();
    }

private:
    QTimer poll_;
};
