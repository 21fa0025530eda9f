#include "protocol/ConfigRecord.h"
#include "ui/FieldEdit.h"
#include "ui/FieldHints.h"
#include "ui/Main.h"
#include "ui/ThemeColors.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The hints on the APRS settings as the window shows them.
class FieldHintsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaults_data();
    void defaults();
    void typingLoginUpdatesPasscodeHint_data();
    void typingLoginUpdatesPasscodeHint();
    void programTextUpdatesTheMark_data();
    void programTextUpdatesTheMark();
    void markGoesAndNothingMoves();
    void passcodeHintShowsNoPasscode();
    void contextMenuFillsPasscode_data();
    void contextMenuFillsPasscode();

private:
    bool isMarked(QLineEdit *edit) const;
    // Opens the passcode box's context menu as a right click does and runs
    // examine on the open menu; returns once the menu has closed.
    void withPasscodeMenu(const std::function<void(QMenu *)> &examine);

    std::unique_ptr<TForm1> form;
};

void FieldHintsTest::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void FieldHintsTest::cleanup()
{
    form.reset();
}

bool FieldHintsTest::isMarked(QLineEdit *edit) const
{
    const HintColors colors = HintColorsFor(form->palette());
    return edit->palette().color(QPalette::Active, QPalette::Base) == colors.base
           && edit->palette().color(QPalette::Active, QPalette::Text) == colors.text;
}

void FieldHintsTest::withPasscodeMenu(const std::function<void(QMenu *)> &examine)
{
    bool examined = false;
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu) {
            examine(menu);
            menu->close();
        }
        examined = true;
    });
    QLineEdit *passcode = form->fieldEdit(igate::AprsPasscode);
    const QPoint pos = passcode->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, passcode->mapToGlobal(pos));
    QApplication::sendEvent(passcode, &event);
    QTRY_VERIFY(examined);
}

// Only the default passcode draws a hint: 60718 is not the passcode of PY0XYZ.
void FieldHintsTest::defaults_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("marked");

    QTest::newRow("Wifi SSID") << int(igate::WifiSsid) << false;
    QTest::newRow("Wifi password") << int(igate::WifiPassword) << false;
    QTest::newRow("server") << int(igate::AprsServer) << false;
    QTest::newRow("login") << int(igate::AprsLogin) << false;
    QTest::newRow("passcode") << int(igate::AprsPasscode) << true;
    QTest::newRow("filter") << int(igate::AprsFilter) << false;
    QTest::newRow("server port") << int(igate::AprsServerPort) << false;
    QTest::newRow("max packets") << int(igate::MaxPacketsPerMinute) << false;
}

void FieldHintsTest::defaults()
{
    QFETCH(int, field);
    QFETCH(bool, marked);
    QLineEdit *edit = form->fieldEdit(field);
    QCOMPARE(isMarked(edit), marked);
    QCOMPARE(edit->toolTip().isEmpty(), !marked);
    QCOMPARE(form->fieldHints()->hint(field), edit->toolTip());
    if (marked)
        QVERIFY(edit->toolTip().contains(QLatin1String("does not belong to PY0XYZ")));
}

void FieldHintsTest::typingLoginUpdatesPasscodeHint_data()
{
    QTest::addColumn<QString>("passcode");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("loginMarked");
    QTest::addColumn<bool>("passcodeMarked");
    QTest::addColumn<QString>("passcodeHint");

    QTest::newRow("right call, lower case") << "13023"
                                            << "n0call-10" << false << false << "";
    QTest::newRow("right call, other SSID") << "13023"
                                            << "N0CALL-5" << false << false << "";
    QTest::newRow("other call") << "13023"
                                << "w1aw" << false << true << "does not belong to W1AW";
    QTest::newRow("SSID 16") << "13023"
                             << "N0CALL-16" << true << false << "";
    QTest::newRow("empty login") << "13023"
                                 << "" << true << false << "";
    QTest::newRow("receive-only") << "-1"
                                  << "N0CALL" << false << true << "receive-only";
}

void FieldHintsTest::typingLoginUpdatesPasscodeHint()
{
    QFETCH(QString, passcode);
    QFETCH(QString, login);
    QFETCH(bool, loginMarked);
    QFETCH(bool, passcodeMarked);
    QFETCH(QString, passcodeHint);

    form->fieldEdit(igate::AprsPasscode)->setText(passcode);
    form->fieldEdit(igate::AprsLogin)->clear();
    form->fieldEdit(igate::AprsLogin)->setFocus();
    QTest::keyClicks(form->fieldEdit(igate::AprsLogin), login);
    QCOMPARE(form->fieldEdit(igate::AprsLogin)->text(), login);

    QCOMPARE(isMarked(form->fieldEdit(igate::AprsLogin)), loginMarked);
    QCOMPARE(isMarked(form->fieldEdit(igate::AprsPasscode)), passcodeMarked);
    QCOMPARE(form->fieldEdit(igate::AprsPasscode)->toolTip().isEmpty(), !passcodeMarked);
    QVERIFY2(form->fieldEdit(igate::AprsPasscode)->toolTip().contains(passcodeHint),
             qPrintable(form->fieldEdit(igate::AprsPasscode)->toolTip()));
}

// A read and a file load put their texts in with setConfigText.
void FieldHintsTest::programTextUpdatesTheMark_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");

    QTest::newRow("empty filter") << int(igate::AprsFilter) << ""
                                  << "nothing from the Internet to RF";
    QTest::newRow("bad filter term") << int(igate::AprsFilter) << "m/50 r/91/0/5"
                                     << "\"r/91/0/5\"";
    QTest::newRow("server with scheme") << int(igate::AprsServer) << "http://aprs2.net"
                                        << "http://";
    QTest::newRow("other port") << int(igate::AprsServerPort) << "10152"
                                << "14580";
    QTest::newRow("no packets") << int(igate::MaxPacketsPerMinute) << "0"
                                << "never transmits";
    QTest::newRow("right passcode") << int(igate::AprsPasscode) << "19129"
                                    << "";
}

void FieldHintsTest::programTextUpdatesTheMark()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, hint);

    form->setConfigText(field, text.toStdString());
    QLineEdit *edit = form->fieldEdit(field);
    QCOMPARE(isMarked(edit), !hint.isEmpty());
    QVERIFY2(edit->toolTip().contains(hint), qPrintable(edit->toolTip()));
    QCOMPARE(edit->toolTip().isEmpty(), hint.isEmpty());
}

// A mark changes colours only, and its going gives the box its own look back.
void FieldHintsTest::markGoesAndNothingMoves()
{
    QLineEdit *filter = form->fieldEdit(igate::AprsFilter);
    const QRect geometry = filter->geometry();
    const QPalette normal = filter->palette();
    const QSize windowSize = form->size();

    filter->setText(QStringLiteral("x/1"));
    QVERIFY(isMarked(filter));
    QCOMPARE(filter->geometry(), geometry);
    QCOMPARE(form->size(), windowSize);

    filter->setText(QStringLiteral("m/50"));
    QVERIFY(!isMarked(filter));
    QVERIFY(filter->toolTip().isEmpty());
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(filter->palette().color(group, QPalette::Text),
                 normal.color(group, QPalette::Text));
        QCOMPARE(filter->palette().color(group, QPalette::Base),
                 normal.color(group, QPalette::Base));
    }
}

// The passcode box is masked: neither its text nor the right passcode appears in its tooltip.
void FieldHintsTest::passcodeHintShowsNoPasscode()
{
    form->fieldEdit(igate::AprsPasscode)->setText(QStringLiteral("13023"));
    QVERIFY(isMarked(form->fieldEdit(igate::AprsPasscode)));
    const QString tip = form->fieldEdit(igate::AprsPasscode)->toolTip();
    QVERIFY(!tip.contains(QLatin1String("13023")));
    QVERIFY(!tip.contains(QLatin1String("19129")));
    QVERIFY(tip.contains(QLatin1String("right-click")));
}

void FieldHintsTest::contextMenuFillsPasscode_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<QString>("passcode"); // empty: the action is disabled

    QTest::newRow("window default") << "PY0XYZ-10"
                                    << "Use the passcode for PY0XYZ: 19129"
                                    << "19129";
    QTest::newRow("lower case") << "w1aw-7"
                                << "Use the passcode for W1AW: 25988"
                                << "25988";
    QTest::newRow("wrong SSID") << "N0CALL-16"
                                << "Use the passcode for N0CALL: 13023"
                                << "13023";
    QTest::newRow("not a callsign") << "K1"
                                    << "Use the passcode for the login (it is not a callsign)"
                                    << "";
}

void FieldHintsTest::contextMenuFillsPasscode()
{
    QFETCH(QString, login);
    QFETCH(QString, actionText);
    QFETCH(QString, passcode);

    form->fieldEdit(igate::AprsLogin)->setText(login);
    bool found = false;
    bool enabled = false;
    bool hasEditActions = false;
    withPasscodeMenu([&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            hasEditActions = hasEditActions || action->text().contains(QLatin1String("Paste"));
            if (action->text() != actionText)
                continue;
            found = true;
            enabled = action->isEnabled();
            if (enabled)
                action->trigger();
        }
    });
    QVERIFY(found);
    QVERIFY(hasEditActions);
    QCOMPARE(enabled, !passcode.isEmpty());
    if (!passcode.isEmpty()) {
        QCOMPARE(form->fieldEdit(igate::AprsPasscode)->text(), passcode);
        QVERIFY(!isMarked(form->fieldEdit(igate::AprsPasscode)));
    } else {
        QCOMPARE(form->fieldEdit(igate::AprsPasscode)->text(), QStringLiteral("60718"));
    }
}

QTEST_MAIN(FieldHintsTest)
#include "test_field_hints.moc"
