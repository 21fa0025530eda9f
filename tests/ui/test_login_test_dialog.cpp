#include "tools/AprsIsSim.h"
#include "ui/FieldEdit.h"
#include "ui/LoginTestAction.h"
#include "ui/LoginTestDialog.h"
#include "ui/Main.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

#include <memory>

// "Test APRS-IS login…": the window's boxes tried on our own APRS-IS server
// in a dialog that is not modal, while the window stays usable.
class LoginTestDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theContextMenuOffersItWithAKeyNoOneElseUses();
    void ctrlTInABoxTestsTheBoxesWhileTheWindowStaysUsable();
    void cancelEndsWithWhatWasLearnedAndEscapeCloses();
    void settingsThatCannotBeTriedSayWhy();
    void aSecondPressWhileRunningShowsTheSameTest();

private:
    LoginTestAction *loginTest() const { return form->findChild<LoginTestAction *>(); }
    void fillBoxes(const QString &server, const QString &passcode);
    LoginTestDialog *pressCtrlT();

    std::unique_ptr<igate::sim::AprsIsSim> server;
    std::unique_ptr<TForm1> form;
};

void LoginTestDialogTest::init()
{
    igate::sim::AprsIsSimBehaviour behaviour;
    behaviour.packetsPerMinute = 600;
    server = std::make_unique<igate::sim::AprsIsSim>(behaviour);
    QVERIFY(server->listen());
    form = std::make_unique<TForm1>();
    form->setMessagePresenter(
        [](const QString &message) { QFAIL(qPrintable("unexpected message box: " + message)); });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void LoginTestDialogTest::cleanup()
{
    form.reset();
    server.reset();
}

void LoginTestDialogTest::fillBoxes(const QString &host, const QString &passcode)
{
    form->fieldEdit(igate::AprsServer)->setText(host);
    form->fieldEdit(igate::AprsServerPort)->setText(QString::number(server->port()));
    form->fieldEdit(igate::AprsLogin)->setText(QStringLiteral("N0CALL-10"));
    form->fieldEdit(igate::AprsPasscode)->setText(passcode);
}

LoginTestDialog *LoginTestDialogTest::pressCtrlT()
{
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    form->fieldEdit(igate::AprsFilter)->setFocus();
    QTest::keyClick(form->fieldEdit(igate::AprsFilter), Qt::Key_T, Qt::ControlModifier);
    return loginTest() ? loginTest()->dialog() : nullptr;
}

void LoginTestDialogTest::theContextMenuOffersItWithAKeyNoOneElseUses()
{
    QAction *test = nullptr;
    for (QAction *action : form->actions()) {
        if (action->text() == QStringLiteral("Test APRS-IS login…"))
            test = action;
    }
    QVERIFY(test);
    QCOMPARE(form->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QKeySequence keys(Qt::CTRL | Qt::Key_T);
    QCOMPARE(test->shortcut(), keys);
    for (QAction *action : form->findChildren<QAction *>()) {
        if (action != test)
            QVERIFY2(action->shortcut() != keys, qPrintable(action->text()));
    }
    for (QShortcut *shortcut : form->findChildren<QShortcut *>())
        QVERIFY(shortcut->key() != keys);
}

void LoginTestDialogTest::ctrlTInABoxTestsTheBoxesWhileTheWindowStaysUsable()
{
    fillBoxes(QStringLiteral("127.0.0.1"), QStringLiteral("13023"));
    loginTest()->setCountSeconds(1);
    LoginTestDialog *dialog = pressCtrlT();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->isRunning());
    QCOMPARE(dialog->button()->text(), QStringLiteral("Cancel"));
    // The window takes typing and clicks meanwhile.
    form->fieldEdit(igate::WifiSsid)->setFocus();
    QTest::keyClicks(form->fieldEdit(igate::WifiSsid), QStringLiteral("X"));
    QCOMPARE(form->fieldEdit(igate::WifiSsid)->text(), QStringLiteral("MyWIFIX"));
    QVERIFY(form->btRead->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 15000);
    QCOMPARE(dialog->headline(), QStringLiteral("The server answered \"verified\"."));
    const QString facts = dialog->factsText();
    QVERIFY2(facts.contains("Logged in as N0CALL-15"), qPrintable(facts));
    QVERIFY2(facts.contains("verified (server T2SIM)"), qPrintable(facts));
    QVERIFY2(facts.contains("the iGate sends at most 20 a minute to RF."), qPrintable(facts));
    QVERIFY(!facts.contains("13023"));
    QVERIFY(!dialog->headline().contains("13023"));
    QCOMPARE(dialog->button()->text(), QStringLiteral("Close"));
    QCOMPARE(server->receivedLines().size(), 1);

    // Closed, then a wrong passcode tried in the same dialog.
    QTest::mouseClick(dialog->button(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    fillBoxes(QStringLiteral("127.0.0.1"), QStringLiteral("13024"));
    QCOMPARE(pressCtrlT(), dialog);
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 15000);
    QCOMPARE(dialog->headline(), QStringLiteral("The server answered \"unverified\"."));
    QVERIFY(dialog->factsText().contains("\"igate-config passcode N0CALL\""));
}

void LoginTestDialogTest::cancelEndsWithWhatWasLearnedAndEscapeCloses()
{
    fillBoxes(QStringLiteral("127.0.0.1"), QStringLiteral("13023"));
    LoginTestDialog *dialog = pressCtrlT(); // 30 s of counting
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->headline().startsWith("Counting packets"), 15000);
    // What is known so far shows while it counts; the count once it is over.
    QVERIFY(dialog->factsText().contains("verified (server T2SIM)"));
    QVERIFY(!dialog->factsText().contains("Packets counted"));
    QTest::keyClick(dialog, Qt::Key_Escape); // the same as Cancel while it runs
    QVERIFY(!dialog->isRunning());
    QTRY_VERIFY(dialog->headline().startsWith("Stopped before the end"));
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->factsText().contains("Packets counted: "));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
}

void LoginTestDialogTest::settingsThatCannotBeTriedSayWhy()
{
    fillBoxes(QString(), QStringLiteral("13023"));
    LoginTestDialog *dialog = pressCtrlT();
    QVERIFY(dialog);
    QVERIFY(!dialog->isRunning());
    QCOMPARE(dialog->headline(), QStringLiteral("These settings cannot be tried."));
    QCOMPARE(dialog->factsText(),
             QStringLiteral("APRS-IS Server is empty: there is no server to try."));
    QCOMPARE(server->connectionCount(), 0);
}

void LoginTestDialogTest::aSecondPressWhileRunningShowsTheSameTest()
{
    fillBoxes(QStringLiteral("127.0.0.1"), QStringLiteral("13023"));
    LoginTestDialog *dialog = pressCtrlT();
    QVERIFY(dialog && dialog->isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(server->connectionCount(), 1, 15000);
    loginTest()->action()->trigger(); // from the context menu, say
    QCOMPARE(loginTest()->dialog(), dialog);
    QVERIFY(dialog->isRunning());
    QTest::qWait(50);
    QCOMPARE(server->connectionCount(), 1);
}

QTEST_MAIN(LoginTestDialogTest)
#include "test_login_test_dialog.moc"
