#include "tests/ui/TypeText.h"
#include "ui/FieldEdit.h"
#include "ui/TextLimit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>

// The edit box used for the settings: a limit in characters and the
// digits-only filter for typed text.
class FieldEditTest : public QObject
{
    Q_OBJECT

private slots:
    void cutToChars_data();
    void cutToChars();

    void typingIntoFullBoxChangesNothing();
    void pasteIsCutToTheRoomLeft_data();
    void pasteIsCutToTheRoomLeft();
    void programTextIsCutAtTheEnd();

    void typedKeysOnDigitsOnlyBox_data();
    void typedKeysOnDigitsOnlyBox();
    void shortcutsWorkOnDigitsOnlyBox();
    void pasteOnDigitsOnlyBoxIsUnfiltered();
    void inputMethodCommitOnDigitsOnlyBox_data();
    void inputMethodCommitOnDigitsOnlyBox();

    void eyeFollowsStateAndTextColour();
};

void FieldEditTest::cutToChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<int>("count");

    QTest::newRow("shorter") << "abc" << 5 << "abc" << 3;
    QTest::newRow("exact") << "abcde" << 5 << "abcde" << 5;
    QTest::newRow("longer") << "abcdefg" << 5 << "abcde" << 7;
    QTest::newRow("emoji inside the limit") << "abc" + kEmoji + "d" << 4 << "abc" + kEmoji << 5;
    QTest::newRow("emoji just past the limit") << "abc" + kEmoji << 3 << "abc" << 4;
    QTest::newRow("multi-byte letters")
        << QString::fromUtf8("ééééé") << 3 << QString::fromUtf8("ééé") << 5;
    QTest::newRow("unpaired surrogate counts as one")
        << QString(QChar(0xD83D)) + "ab" << 2 << QString(QChar(0xD83D)) + "a" << 3;
    QTest::newRow("zero") << "abc" << 0 << "" << 3;
}

void FieldEditTest::cutToChars()
{
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QString, cut);
    QFETCH(int, count);

    QCOMPARE(CutToChars(text, maxChars), cut);
    QCOMPARE(CharCount(text), count);
}

void FieldEditTest::typingIntoFullBoxChangesNothing()
{
    FieldEdit edit;
    edit.setMaxChars(5);
    edit.setText("abcde");
    edit.setCursorPosition(2);

    QTest::keyClicks(&edit, "X");
    QCOMPARE(edit.text(), QString("abcde")); // the typed key is refused, "e" is kept
    typeText(&edit, kEmoji);
    QCOMPARE(edit.text(), QString("abcde"));
    QCOMPARE(edit.cursorPosition(), 2);
}

void FieldEditTest::pasteIsCutToTheRoomLeft_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");

    QTest::newRow("at the end") << "abc" << 3 << "12345"
                                << "abc12";
    QTest::newRow("in the middle") << "abc" << 1 << "12345"
                                   << "a12bc";
    QTest::newRow("emoji fits") << "abc" << 3 << "x" + kEmoji + "y"
                                << "abcx" + kEmoji;
    QTest::newRow("emoji would not fit") << "abcd" << 4 << kEmoji + "y"
                                         << "abcd" + kEmoji;
    QTest::newRow("full box") << "abcde" << 5 << "12"
                              << "abcde";
}

void FieldEditTest::pasteIsCutToTheRoomLeft()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);

    FieldEdit edit;
    edit.setMaxChars(5);
    edit.setText(before);
    edit.setCursorPosition(cursor);
    edit.insert(pasted); // what paste() does with the clipboard text

    QCOMPARE(edit.text(), after);
    QVERIFY(edit.text().isValidUtf16());
}

void FieldEditTest::programTextIsCutAtTheEnd()
{
    FieldEdit edit;
    edit.setMaxChars(4);
    edit.setLimitedText("abc" + kEmoji + "def");
    QCOMPARE(edit.text(), "abc" + kEmoji);
    edit.setLimitedText("abcd" + kEmoji);
    QCOMPARE(edit.text(), QString("abcd"));

    FieldEdit unlimited;
    unlimited.setLimitedText(QString(300, 'x'));
    QCOMPARE(unlimited.text().size(), 300);
}

void FieldEditTest::typedKeysOnDigitsOnlyBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");

    QTest::newRow("digit") << int(Qt::Key_7) << "7" << int(Qt::NoModifier) << "127";
    QTest::newRow("keypad digit") << int(Qt::Key_7) << "7" << int(Qt::KeypadModifier) << "127";
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << int(Qt::NoModifier) << "12";
    QTest::newRow("shifted letter") << int(Qt::Key_A) << "A" << int(Qt::ShiftModifier) << "12";
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << int(Qt::NoModifier) << "12";
    QTest::newRow("space") << int(Qt::Key_Space) << " " << int(Qt::NoModifier) << "12";
    QTest::newRow("AltGr character")
        << int(Qt::Key_At) << "@" << int(Qt::ControlModifier | Qt::AltModifier) << "12";
    QTest::newRow("non-ASCII digit")
        << int(Qt::Key_unknown) << QString(QChar(0x0663)) << int(Qt::NoModifier) << "12";
    QTest::newRow("emoji") << int(Qt::Key_unknown) << kEmoji << int(Qt::NoModifier) << "12";
    QTest::newRow("text mixing digits and letters")
        << int(Qt::Key_unknown) << "a3b" << int(Qt::NoModifier) << "123";
}

void FieldEditTest::typedKeysOnDigitsOnlyBox()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, after);

    FieldEdit edit;
    edit.setDigitsOnly(true);
    edit.setText("12");
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit.text(), after);
}

void FieldEditTest::shortcutsWorkOnDigitsOnlyBox()
{
    FieldEdit edit;
    edit.setDigitsOnly(true);
    edit.setText("1234");

    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("124"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit.selectedText(), QString("124"));
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("124"));
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), QString());
}

void FieldEditTest::pasteOnDigitsOnlyBoxIsUnfiltered()
{
    FieldEdit edit;
    edit.setDigitsOnly(true);
    edit.setMaxChars(5);
    edit.setText("1");
    QGuiApplication::clipboard()->setText("ab-cdef");

    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QString("1ab-c"));
}

void FieldEditTest::inputMethodCommitOnDigitsOnlyBox_data()
{
    QTest::addColumn<bool>("digitsOnly");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("after");

    QTest::newRow("digits") << true << "34"
                            << "1234";
    QTest::newRow("letters and digits") << true << "a3b4"
                                        << "1234";
    QTest::newRow("letters only") << true << "ab"
                                  << "12";
    QTest::newRow("free box") << false << "a3b4"
                              << "12a3b4";
}

void FieldEditTest::inputMethodCommitOnDigitsOnlyBox()
{
    QFETCH(bool, digitsOnly);
    QFETCH(QString, commit);
    QFETCH(QString, after);

    FieldEdit edit;
    edit.setDigitsOnly(digitsOnly);
    edit.setText("12");
    QInputMethodEvent event;
    event.setCommitString(commit);
    QCoreApplication::sendEvent(&edit, &event);
    QCOMPARE(edit.text(), after);
}

// The show/hide button's eye: struck through while the text is hidden, in
// the box's text colour, whatever changed last.
void FieldEditTest::eyeFollowsStateAndTextColour()
{
    FieldEdit edit;
    edit.setSecret(true);
    const auto eye = [&edit] {
        return edit.revealAction()
            ->icon()
            .pixmap(QSize(32, 32))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const QPoint pupil(16, 16);
    const QPoint strokeEnd(7, 26); // on the stroke, outside the eye
    QCOMPARE(eye().pixelColor(pupil), edit.palette().color(QPalette::Text));
    QVERIFY(eye().pixelColor(strokeEnd).alpha() > 0);

    edit.revealAction()->trigger();
    QCOMPARE(edit.echoMode(), QLineEdit::Normal);
    QCOMPARE(eye().pixelColor(strokeEnd).alpha(), 0);

    QPalette red = edit.palette();
    red.setColor(QPalette::Text, QColor(0xc0, 0x10, 0x10));
    edit.setPalette(red);
    QCOMPARE(eye().pixelColor(pupil), QColor(0xc0, 0x10, 0x10));
    QCOMPARE(eye().pixelColor(strokeEnd).alpha(), 0);

    edit.revealAction()->trigger();
    QCOMPARE(eye().pixelColor(pupil), QColor(0xc0, 0x10, 0x10));
    QVERIFY(eye().pixelColor(strokeEnd).alpha() > 0);
}

QTEST_MAIN(FieldEditTest)
#include "test_field_edit.moc"
