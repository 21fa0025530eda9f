#include "protocol/ConfigRecord.h"
#include "tests/ui/TypeText.h"
#include "ui/FieldEdit.h"
#include "ui/LinkLabel.h"
#include "ui/Main.h"
#include "ui/SettingsFileActions.h"
#include "ui/TextLimit.h"
#include "ui/ThemeColors.h"
#include "ui/UpDown.h"
#include "util/AppTitle.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

// The window as the user first sees it and as the keyboard and mouse change it.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults_data();
    void defaults();
    void storedTextsAreShownDecoded();
    void geometry_data();
    void geometry();
    void windowIsFixedCentredAndTitled();
    void fonts_data();
    void fonts();
    void passwordBoxesAreMasked_data();
    void passwordBoxesAreMasked();
    void tabOrder();

    void typingStopsAtTheLimit_data();
    void typingStopsAtTheLimit();
    void emojiIsNeverCutInHalf_data();
    void emojiIsNeverCutInHalf();
    void freeBoxesTakeAnyText_data();
    void freeBoxesTakeAnyText();
    void digitsOnlyBoxes_data();
    void digitsOnlyBoxes();
    void maxPacketsBoxIsReadOnly();

    void arrowsStepAndStop();
    void arrowRepeatsWhileHeld();
    void keysStepMaxPackets_data();
    void keysStepMaxPackets();
    void wheelStepsMaxPackets();
    void stepAfterProgramText_data();
    void stepAfterProgramText();

    void setConfigTextCutsAtTheLimit_data();
    void setConfigTextCutsAtTheLimit();
    void configTextsInRecordOrder();
    void indicatorNamesTheStage_data();
    void indicatorNamesTheStage();
    void exchangeLocksTheWindowUntilItEnds();

private:
    FieldEdit *box(const QString &name) const;

    std::unique_ptr<TForm1> form;
};

void MainWindowTest::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void MainWindowTest::cleanup()
{
    form.reset();
}

FieldEdit *MainWindowTest::box(const QString &name) const
{
    auto *edit = form->findChild<FieldEdit *>(name);
    if (!edit)
        qFatal("no edit box %s", qPrintable(name));
    return edit;
}

void MainWindowTest::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("edtWifiSSID") << "edtWifiSSID"
                                 << "MyWIFI";
    QTest::newRow("edtWifiPASSWD") << "edtWifiPASSWD"
                                   << "978675645342";
    QTest::newRow("edtAPRSServer") << "edtAPRSServer"
                                   << "brazil.aprs2.net";
    QTest::newRow("EdtAPRSSVPort") << "EdtAPRSSVPort"
                                   << "14580";
    QTest::newRow("edtaprsLogin") << "edtaprsLogin"
                                  << "PY0XYZ-10";
    QTest::newRow("edtaprspasswd") << "edtaprspasswd"
                                   << "60718";
    QTest::newRow("edtFilter") << "edtFilter"
                               << "t/poim/PY0XYZ-10/80";
    QTest::newRow("edtmax") << "edtmax"
                            << "20";
    QTest::newRow("edtcom") << "edtcom"
                            << "COM1";
    QTest::newRow("Label2") << "Label2"
                            << "Wifi SSID:";
    QTest::newRow("Label3") << "Label3"
                            << "Wifi Password:";
    QTest::newRow("Label4") << "Label4"
                            << "APRS-IS Server:";
    QTest::newRow("Label5") << "Label5"
                            << "APRS-IS Server Port:";
    QTest::newRow("Label6") << "Label6"
                            << "APRS-IS Login:";
    QTest::newRow("Label7") << "Label7"
                            << "APRS-IS Password:";
    QTest::newRow("Label8") << "Label8"
                            << "iGate Internet > RF Filters";
    QTest::newRow("Label9") << "Label9"
                            << "APRS-IS Filter Command:";
    QTest::newRow("Label10") << "Label10"
                             << "Max Packets TX on Minute:";
    QTest::newRow("Label11") << "Label11"
                             << "Serial:";
    QTest::newRow("Label13") << "Label13"
                             << "reading";
    QTest::newRow("btWriteConfig") << "btWriteConfig"
                                   << "Write Config";
    QTest::newRow("btRead") << "btRead"
                            << "Read Config";
}

void MainWindowTest::defaults()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    QObject *control = form->findChild<QObject *>(name);
    QVERIFY2(control, qPrintable(name));
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        QCOMPARE(edit->text(), text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton *>(control)->text(), text);
}

void MainWindowTest::storedTextsAreShownDecoded()
{
    QCOMPARE(form->Label1->text(), QString("ESP32 APRS iGate"));
    QCOMPARE(form->Label12->text(), QString("WWW.EXAMPLE.ORG"));
}

void MainWindowTest::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("fitsText"); // a label may grow wider for its font

    const auto row = [](const char *name, QRect rect, bool fitsText = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << rect << fitsText;
    };
    row("Label1", {64, 8, 187, 24}, true);
    row("Label2", {8, 40, 50, 15}, true);
    row("edtWifiSSID", {8, 56, 136, 23});
    row("Label3", {160, 40, 77, 15}, true);
    row("edtWifiPASSWD", {160, 56, 136, 23});
    row("Label4", {8, 88, 80, 15}, true);
    row("edtAPRSServer", {8, 104, 136, 23});
    row("Label5", {160, 88, 105, 15}, true);
    row("EdtAPRSSVPort", {160, 104, 136, 23});
    row("Label6", {8, 136, 78, 15}, true);
    row("edtaprsLogin", {8, 152, 136, 23});
    row("Label7", {160, 136, 98, 15}, true);
    row("edtaprspasswd", {160, 152, 136, 23});
    row("Label8", {60, 184, 191, 19}, true);
    row("Label9", {8, 208, 134, 15}, true);
    row("edtFilter", {8, 224, 288, 23});
    row("Label10", {8, 256, 143, 15}, true);
    row("edtmax", {168, 253, 32, 23});
    row("UpDown1", {200, 253, 17, 23});
    row("btWriteConfig", {120, 294, 83, 25});
    row("btRead", {213, 294, 83, 25});
    row("Label11", {8, 280, 31, 15}, true);
    row("edtcom", {8, 296, 106, 23});
    row("Label12", {-16, 320, 315, 18});
    row("Label13", {224, 280, 64, 13}, true);
}

void MainWindowTest::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(bool, fitsText);

    auto *control = form->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->parentWidget(), form.get());
    if (!fitsText) {
        QCOMPARE(control->geometry(), rect);
        return;
    }
    QCOMPARE(control->pos(), rect.topLeft());
    QCOMPARE(control->height(), rect.height());
    QVERIFY(control->width() >= rect.width());
    auto *label = qobject_cast<QLabel *>(control);
    QVERIFY(label->width() >= label->sizeHint().width()); // the text is not clipped
}

void MainWindowTest::windowIsFixedCentredAndTitled()
{
    QCOMPARE(form->objectName(), QString("Form1"));
    QCOMPARE(form->windowTitle(), QString::fromUtf8(kApplicationTitle));
    QCOMPARE(form->size(), QSize(303, 340));
    QCOMPARE(form->minimumSize(), QSize(303, 340));
    QCOMPARE(form->maximumSize(), QSize(303, 340));
    form->resize(500, 500);
    QCOMPARE(form->size(), QSize(303, 340));

    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    const QPoint screenCentre = form->screen()->availableGeometry().center();
    QVERIFY((form->frameGeometry().center() - screenCentre).manhattanLength() <= 2);

    QVERIFY(form->Label1->isVisible());
    QVERIFY(form->Label12->isVisible());
    QVERIFY(!form->Label13->isVisible());
}

void MainWindowTest::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("color");

    QTest::newRow("title") << "Label1"
                           << "Arial" << 21 << false << QColor();
    QTest::newRow("filters heading") << "Label8"
                                     << "Arial" << 16 << false << QColor();
    QTest::newRow("footer link") << "Label12"
                                 << "Arial Black" << 13 << true << QColor(Qt::blue);
    QTest::newRow("reading indicator") << "Label13"
                                       << "Courier" << 13 << true << QColor(Qt::red);
}

void MainWindowTest::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, underline);
    QFETCH(QColor, color);

    auto *label = form->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->font().family(), family);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().underline(), underline);
    // The design's colour, made readable on the window's colour where it is not.
    if (color.isValid())
        QCOMPARE(label->palette().color(QPalette::WindowText),
                 ReadableOn(color, form->palette().color(QPalette::Window)));
    if (color == QColor(Qt::blue))
        QCOMPARE(label->palette().color(QPalette::WindowText), color); // readable as designed
}

void MainWindowTest::passwordBoxesAreMasked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("echoMode");

    QTest::newRow("Wi-Fi password") << "edtWifiPASSWD" << int(QLineEdit::Password);
    QTest::newRow("APRS-IS password") << "edtaprspasswd" << int(QLineEdit::Password);
    QTest::newRow("Wi-Fi name") << "edtWifiSSID" << int(QLineEdit::Normal);
    QTest::newRow("login") << "edtaprsLogin" << int(QLineEdit::Normal);
    QTest::newRow("port name") << "edtcom" << int(QLineEdit::Normal);
}

void MainWindowTest::passwordBoxesAreMasked()
{
    QFETCH(QString, name);
    QFETCH(int, echoMode);

    QCOMPARE(int(box(name)->echoMode()), echoMode);
}

void MainWindowTest::tabOrder()
{
    const QList<QWidget *> expected = {form->fieldEdit(igate::WifiPassword),
                                       form->fieldEdit(igate::AprsServer),
                                       form->fieldEdit(igate::AprsServerPort),
                                       form->fieldEdit(igate::AprsLogin),
                                       form->fieldEdit(igate::AprsPasscode),
                                       form->fieldEdit(igate::AprsFilter),
                                       form->fieldEdit(igate::MaxPacketsPerMinute),
                                       form->btWriteConfig,
                                       form->btRead,
                                       form->edtcom,
                                       form->Label12,
                                       form->fieldEdit(igate::WifiSsid)};
    QCOMPARE(QApplication::focusWidget(), form->fieldEdit(igate::WifiSsid));
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QCOMPARE(form->UpDown1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->UpDown1->upButton()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->UpDown1->downButton()->focusPolicy(), Qt::NoFocus);
}

void MainWindowTest::typingStopsAtTheLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QChar>("key");

    QTest::newRow("Wi-Fi name") << "edtWifiSSID" << 30 << QChar('s');
    QTest::newRow("Wi-Fi password") << "edtWifiPASSWD" << 50 << QChar('p');
    QTest::newRow("server") << "edtAPRSServer" << 30 << QChar('h');
    QTest::newRow("port") << "EdtAPRSSVPort" << 5 << QChar('1');
    QTest::newRow("login") << "edtaprsLogin" << 10 << QChar('L');
    QTest::newRow("APRS-IS password") << "edtaprspasswd" << 10 << QChar('9');
    QTest::newRow("filter") << "edtFilter" << 50 << QChar('f');
}

void MainWindowTest::typingStopsAtTheLimit()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(QChar, key);

    FieldEdit *edit = box(name);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString(limit + 3, key));
    QCOMPARE(edit->text(), QString(limit, key));
}

void MainWindowTest::emojiIsNeverCutInHalf_data()
{
    typingStopsAtTheLimit_data();
}

void MainWindowTest::emojiIsNeverCutInHalf()
{
    QFETCH(QString, name);
    QFETCH(int, limit);

    FieldEdit *edit = box(name);
    edit->setFocus();
    edit->clear();
    if (edit->digitsOnly()) { // typed emoji never get in; pasted ones do
        edit->insert(QString(limit - 1, '1') + kEmoji + kEmoji);
        QCOMPARE(edit->text(), QString(limit - 1, '1') + kEmoji);
        return;
    }
    typeText(edit, QString(limit - 1, QChar(0xE9))); // é: one character, two UTF-8 bytes
    typeText(edit, kEmoji);
    typeText(edit, kEmoji + "x");
    QCOMPARE(edit->text(), QString(limit - 1, QChar(0xE9)) + kEmoji);
    QCOMPARE(CharCount(edit->text()), limit);
    QVERIFY(edit->text().isValidUtf16());
}

void MainWindowTest::freeBoxesTakeAnyText_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("Wi-Fi password") << "edtWifiPASSWD";
    QTest::newRow("port name") << "edtcom";
    QTest::newRow("filter") << "edtFilter";
}

void MainWindowTest::freeBoxesTakeAnyText()
{
    QFETCH(QString, name);

    FieldEdit *edit = box(name);
    edit->setFocus();
    edit->clear();
    const QString text = QString::fromUtf8("aZ 9-/!é") + kEmoji;
    typeText(edit, text);
    QCOMPARE(edit->text(), text);
}

void MainWindowTest::digitsOnlyBoxes_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("port") << "EdtAPRSSVPort";
    QTest::newRow("APRS-IS password") << "edtaprspasswd";
}

void MainWindowTest::digitsOnlyBoxes()
{
    QFETCH(QString, name);

    FieldEdit *edit = box(name);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, "a1 -x2");
    QCOMPARE(edit->text(), QString("12"));

    QGuiApplication::clipboard()->setText("ab");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString("12ab"));
}

void MainWindowTest::maxPacketsBoxIsReadOnly()
{
    FieldEdit *edit = form->fieldEdit(igate::MaxPacketsPerMinute);
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);

    QTest::keyClicks(edit, "5a");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QGuiApplication::clipboard()->setText("7");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QString("20"));

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("20"));
}

void MainWindowTest::arrowsStepAndStop()
{
    QToolButton *up = form->UpDown1->upButton();
    QToolButton *down = form->UpDown1->downButton();

    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QString("20"));
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QString("19"));
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QString("20"));

    form->setConfigText(igate::MaxPacketsPerMinute, "1");
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QString("0"));
    QCOMPARE(form->UpDown1->position(), 0);
}

void MainWindowTest::arrowRepeatsWhileHeld()
{
    QToolButton *down = form->UpDown1->downButton();
    QTest::mousePress(down, Qt::LeftButton);
    QTRY_VERIFY(form->fieldEdit(igate::MaxPacketsPerMinute)->text().toInt() <= 17);
    QTest::mouseRelease(down, Qt::LeftButton);
    const QString released = form->fieldEdit(igate::MaxPacketsPerMinute)->text();
    QTest::qWait(2 * down->autoRepeatInterval() + down->autoRepeatDelay());
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), released);
}

void MainWindowTest::keysStepMaxPackets_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");

    QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier) << "11";
    QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << "9";
    QTest::newRow("keypad Up") << int(Qt::Key_Up) << int(Qt::KeypadModifier) << "11";
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << int(Qt::ShiftModifier) << "10";
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << int(Qt::ControlModifier) << "10";
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier) << "10";
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << int(Qt::NoModifier) << "10";
}

void MainWindowTest::keysStepMaxPackets()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);

    form->setConfigText(igate::MaxPacketsPerMinute, "10");
    form->fieldEdit(igate::MaxPacketsPerMinute)->setFocus();
    QTest::keyClick(form->fieldEdit(igate::MaxPacketsPerMinute), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), after);
}

void MainWindowTest::wheelStepsMaxPackets()
{
    const auto turn = [this](int angle) {
        const QPointF at(form->fieldEdit(igate::MaxPacketsPerMinute)->rect().center());
        QWheelEvent wheel(at, form->fieldEdit(igate::MaxPacketsPerMinute)->mapToGlobal(at),
                          QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->fieldEdit(igate::MaxPacketsPerMinute), &wheel);
    };
    form->setConfigText(igate::MaxPacketsPerMinute, "10");
    turn(120);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QString("11"));
    turn(-240);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QString("9"));
    turn(60); // half a notch (touchpad): no step yet
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QString("9"));
    turn(60);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QString("10"));
}

void MainWindowTest::stepAfterProgramText_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("after");

    // The arrows are at 18 (two steps down from the start) when the text is set.
    QTest::newRow("read 7, up") << "7" << +1 << "8";
    QTest::newRow("read 0, down") << "0" << -1 << "0";
    QTest::newRow("read -5, down") << "-5" << -1 << "17";
    QTest::newRow("read -5, up") << "-5" << +1 << "19";
    QTest::newRow("read abc, down") << "abc" << -1 << "17";
    QTest::newRow("read 99, down") << "99" << -1 << "19";
}

void MainWindowTest::stepAfterProgramText()
{
    QFETCH(QString, shown);
    QFETCH(int, delta);
    QFETCH(QString, after);

    QToolButton *down = form->UpDown1->downButton();
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    form->setConfigText(igate::MaxPacketsPerMinute, shown.toStdString());
    QTest::mouseClick(delta > 0 ? form->UpDown1->upButton() : down, Qt::LeftButton);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), after);
}

void MainWindowTest::setConfigTextCutsAtTheLimit_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString e = QString(QChar(0xE9));
    QTest::newRow("SSID fits") << int(igate::WifiSsid) << QString(30, 's') << QString(30, 's');
    QTest::newRow("SSID too long") << int(igate::WifiSsid) << QString(35, 's') << QString(30, 's');
    QTest::newRow("SSID counted in characters")
        << int(igate::WifiSsid) << QString(31, QChar(0xE9)) << QString(30, QChar(0xE9));
    QTest::newRow("SSID emoji at the edge")
        << int(igate::WifiSsid) << QString(29, 'a') + kEmoji + "b" << QString(29, 'a') + kEmoji;
    QTest::newRow("Wi-Fi password")
        << int(igate::WifiPassword) << QString(55, 'p') << QString(50, 'p');
    QTest::newRow("server") << int(igate::AprsServer) << QString(31, 'h') << QString(30, 'h');
    QTest::newRow("login") << int(igate::AprsLogin) << "PY0XYZ-10AB"
                           << "PY0XYZ-10A";
    QTest::newRow("passcode") << int(igate::AprsPasscode) << "12345678901"
                              << "1234567890";
    QTest::newRow("filter") << int(igate::AprsFilter) << QString(51, 'f') << QString(50, 'f');
    QTest::newRow("port") << int(igate::AprsServerPort) << "1458099"
                          << "14580";
    QTest::newRow("port with letters") << int(igate::AprsServerPort) << "ab"
                                       << "ab";
    QTest::newRow("max packets negative") << int(igate::MaxPacketsPerMinute) << "-5"
                                          << "-5";
    QTest::newRow("max packets large") << int(igate::MaxPacketsPerMinute) << "12345"
                                       << "12345";
    QTest::newRow("empty") << int(igate::AprsFilter) << ""
                           << "";
}

void MainWindowTest::setConfigTextCutsAtTheLimit()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    form->setConfigText(std::size_t(field), text.toStdString());
    QCOMPARE(form->fieldEdit(std::size_t(field))->text(), shown);
}

void MainWindowTest::configTextsInRecordOrder()
{
    form->fieldEdit(igate::WifiSsid)->setText(QString::fromUtf8("Caf\xC3\xA9"));
    form->fieldEdit(igate::WifiPassword)->setText("pw");
    form->fieldEdit(igate::AprsServer)->setText("host");
    form->fieldEdit(igate::AprsLogin)->setText("py0abc-1");
    form->fieldEdit(igate::AprsPasscode)->setText("123");
    form->fieldEdit(igate::AprsFilter)->setText(" r/1/2/3 ");
    form->fieldEdit(igate::AprsServerPort)->setText("10152");
    form->setConfigText(igate::MaxPacketsPerMinute, "7");

    const igate::ConfigTexts expected
        = {"Caf\xC3\xA9", "pw", "host", "py0abc-1", "123", " r/1/2/3 ", "10152", "7"};
    QCOMPARE(form->configTexts(), expected);

    form->edtcom->setText(" com3 ");
    QCOMPARE(form->portName(), std::string(" com3 "));
}

// The indicator names the stage in the design's place, height and font, and
// grows to fit its word: a font wider than the designed 64 pixels must still
// not clip it, and with the design's font every word stays inside the window.
void MainWindowTest::indicatorNamesTheStage_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("word");

    QTest::newRow("read") << int(igate::ExchangeStage::Reading) << "reading";
    QTest::newRow("write") << int(igate::ExchangeStage::Writing) << "writing";
    QTest::newRow("read-back") << int(igate::ExchangeStage::Checking) << "checking";
}

void MainWindowTest::indicatorNamesTheStage()
{
    QFETCH(int, stage);
    QFETCH(QString, word);

    const QFont design = form->Label13->font();
    QSignalSpy indicator(form.get(), &TForm1::readingIndicatorChanged);
    form->stageChanged(igate::ExchangeStage(stage));
    QVERIFY(form->Label13->isVisible());
    QCOMPARE(form->Label13->text(), word);
    QCOMPARE(form->Label13->font(), design);
    QCOMPARE(form->Label13->pos(), QPoint(224, 280));
    QCOMPARE(form->Label13->height(), 13);
    QVERIFY(form->Label13->width() >= form->Label13->sizeHint().width());
    QVERIFY2(form->Label13->geometry().right() < form->width(),
             qPrintable(QString::number(form->Label13->geometry().right())));

    QFont wide = design;
    wide.setPixelSize(40);
    form->Label13->setFont(wide);
    form->stageChanged(igate::ExchangeStage(stage));
    QVERIFY(form->Label13->width() >= form->Label13->sizeHint().width());

    form->stageChanged(igate::ExchangeStage::Idle);
    QVERIFY(!form->Label13->isVisible());
    QCOMPARE(indicator.count(), 2);
    QCOMPARE(indicator.at(0).at(0).toBool(), true);
    QCOMPARE(indicator.at(1).at(0).toBool(), false);
}

// From an exchange's start to its end the eight boxes and "Serial:" are
// read-only (their text still selectable, their look unchanged), the arrows,
// both buttons and loading a settings file are off; then all is as before
// (the packets box stays read-only, as designed). Where the focus goes at the
// end follows the outcome.
void MainWindowTest::exchangeLocksTheWindowUntilItEnds()
{
    const QPalette look = form->fieldEdit(igate::WifiSsid)->palette();
    form->started(igate::ExchangeKind::Write);
    QVERIFY(form->isLocked());
    for (std::size_t field = 0; field < igate::kFieldCount; ++field)
        QVERIFY(form->fieldEdit(field)->isReadOnly());
    QVERIFY(form->edtcom->isReadOnly());
    QVERIFY(form->fieldEdit(igate::WifiSsid)->isEnabled());
    QCOMPARE(form->fieldEdit(igate::WifiSsid)->palette(), look);
    QVERIFY(!form->btWriteConfig->isEnabled());
    QVERIFY(!form->btRead->isEnabled());
    QVERIFY(!form->UpDown1->isEnabled());
    QVERIFY(!form->settingsFileActions()->loadAction()->isEnabled());
    QVERIFY(form->settingsFileActions()->saveAction()->isEnabled());
    form->fieldEdit(igate::AprsFilter)->selectAll();
    QCOMPARE(form->fieldEdit(igate::AprsFilter)->selectedText(),
             form->fieldEdit(igate::AprsFilter)->text());

    igate::ExchangeOutcome loaded;
    loaded.kind = igate::OutcomeKind::Loaded;
    form->ended(loaded);
    QVERIFY(!form->isLocked());
    for (std::size_t field = 0; field < igate::kFieldCount; ++field)
        QCOMPARE(form->fieldEdit(field)->isReadOnly(), field == igate::MaxPacketsPerMinute);
    QVERIFY(!form->edtcom->isReadOnly());
    QVERIFY(form->btWriteConfig->isEnabled());
    QVERIFY(form->btRead->isEnabled());
    QVERIFY(form->UpDown1->isEnabled());
    QVERIFY(form->settingsFileActions()->loadAction()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), form->fieldEdit(igate::WifiSsid));

    igate::ExchangeOutcome noPort;
    noPort.kind = igate::OutcomeKind::PortError;
    noPort.exchange = igate::ExchangeKind::Read;
    form->started(igate::ExchangeKind::Read);
    form->ended(noPort);
    QCOMPARE(QApplication::focusWidget(), form->edtcom);
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
