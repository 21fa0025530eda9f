#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// One character that takes two UTF-16 units.
inline const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// Types text key by key, each character carried as the key's text (works for
// characters QTest::keyClicks cannot map to a key).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
}
