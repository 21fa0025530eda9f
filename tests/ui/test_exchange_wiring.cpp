#include "exchange/qt/QtExchangeAdapters.h"
#include "protocol/ConfigRecord.h"
#include "serial/SerialLine.h"
#include "tests/ui/MessageBoxWatch.h"
#include "ui/FieldEdit.h"
#include "ui/LinkLabel.h"
#include "ui/Main.h"
#include "util/AppTitle.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include "tests/support/Pty.h"
#endif

namespace {

constexpr char kMissingPort[] = "/dev/igate-test-no-such-port";

// Stands in for the browser: receives what the footer link asks to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// The window's buttons, timers and serial port reach the exchanges, and the
// exchanges' messages reach the user.
class ExchangeWiringTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void timersAreSetUp_data();
    void timersAreSetUp();
    void enablingARunningTimerKeepsItsTickDue();
    void stepTimerFiresOnceAfterItsDuration();
    void timerTicksReachTheExchanges();
    void badDataLeavesEveryFieldAsItWas();

    void writeToMissingPortReportsPortError();
    void readFromMissingPortReportsPortError();
    void portNameIsUsedAsTyped();
    void fieldTooLongInBytesBlocksTheWrite();

    void messageBox_data();
    void messageBox();
    void footerLinkOpensTheMakersPage();
    void closingStopsTheExchangeTimers();
    void outcomeBoxIsOpenedWithoutWaitingInIt();
    void closingTheWindowInterruptsAWrite();

private:
    std::unique_ptr<TForm1> form;
    QStringList messages;
};

void ExchangeWiringTest::init()
{
    messages.clear();
    form = std::make_unique<TForm1>();
    form->setMessagePresenter([this](const QString &message) { messages.append(message); });
    form->edtcom->setText(kMissingPort);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void ExchangeWiringTest::cleanup()
{
    form.reset();
}

void ExchangeWiringTest::timersAreSetUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("interval");

    QTest::newRow("parse timer") << "Timer1" << 1000;
    QTest::newRow("poll timer") << "Timer2" << 500;
}

void ExchangeWiringTest::timersAreSetUp()
{
    QFETCH(QString, name);
    QFETCH(int, interval);

    auto *timer = form->findChild<QTimer *>(name);
    QVERIFY(timer);
    QCOMPARE(timer->interval(), interval);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QVERIFY(!timer->isActive());
}

void ExchangeWiringTest::enablingARunningTimerKeepsItsTickDue()
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10000);
    QtExchangeTimer seam(timer);

    seam.enable();
    QVERIFY(seam.isEnabled());
    QTest::qWait(50);
    const int remaining = timer.remainingTime();
    QVERIFY(remaining < 10000);
    seam.enable(); // must not restart the interval
    QVERIFY(timer.remainingTime() <= remaining);
    seam.disable();
    QVERIFY(!seam.isEnabled());
    QVERIFY(!timer.isActive());
}

// A new start replaces the running one; a stop drops its tick.
void ExchangeWiringTest::stepTimerFiresOnceAfterItsDuration()
{
    QTimer timer;
    QtStepTimer seam(timer);
    int ticks = 0;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });

    seam.start(10000);
    seam.start(20);
    QVERIFY(seam.isRunning());
    QTRY_COMPARE(ticks, 1);
    QVERIFY(!seam.isRunning());
    QTest::qWait(60);
    QCOMPARE(ticks, 1);

    seam.start(20);
    seam.stop();
    QTest::qWait(60);
    QCOMPARE(ticks, 1);
}

void ExchangeWiringTest::timerTicksReachTheExchanges()
{
#ifdef Q_OS_UNIX
    igate::test::Pty pty;
    QVERIFY2(pty.isValid(), pty.error().c_str());
    form->edtcom->setText(QString::fromStdString(pty.slavePath()));
    QTest::mouseClick(form->btRead, Qt::LeftButton);
    QVERIFY(form->isReading());
    QTRY_VERIFY(form->Timer2->isActive()); // after the line pulse
    form->Timer2->stop();                  // the ticks come from the test

    // A poll tick sends a request and re-arms the poll timer.
    QVERIFY(QMetaObject::invokeMethod(form->Timer2, "timeout"));
    QCOMPARE(form->exchanges().readAttempts(), 1);
    QVERIFY(form->Timer2->isActive());
    std::string sent; // the port writes from the event loop
    QTRY_COMPARE((sent += pty.readAvailable(1)), std::string("^PRINTCONFIGS^\n"));
    form->Timer2->stop();

    // A parse tick with nothing received reports the vanished reply.
    QVERIFY(QMetaObject::invokeMethod(form->Timer1, "timeout"));
    QCOMPARE(messages, QStringList{"Serial data error. Please try again."});
    QVERIFY(!form->Timer1->isActive());
    QVERIFY(!form->isReading());
    QVERIFY(!form->LazSerial1->isOpen());
#else
    QSKIP("needs a pseudo-terminal");
#endif
}

// A reply that is not a whole record changes no field, not even the ones
// before the fault, and says why under the message.
void ExchangeWiringTest::badDataLeavesEveryFieldAsItWas()
{
#ifdef Q_OS_UNIX
    igate::test::Pty pty;
    QVERIFY2(pty.isValid(), pty.error().c_str());
    QStringList details;
    form->setDetailedMessagePresenter([&](const QString &message, const QString &detail) {
        messages.append(message);
        details.append(detail);
    });
    form->edtcom->setText(QString::fromStdString(pty.slavePath()));
    const igate::ConfigTexts before = form->configTexts();

    QTest::mouseClick(form->btRead, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(form->exchanges().readAttempts(), 1, 3000);
    QCOMPARE(pty.readUntil("^PRINTCONFIGS^\n", 1000), std::string("^PRINTCONFIGS^\n"));
    igate::ConfigTexts other{"Other", "pw", "host", "N0CALL", "1", "m/1", "1", "3"};
    QVERIFY(pty.write("^CONFIGS^[" + igate::EncodeConfigRecord(other) + " ]^"));
    QTRY_VERIFY_WITH_TIMEOUT(!form->isReading(), 5000);

    QCOMPARE(messages, QStringList{"Bad data! Load new settings."});
    QCOMPARE(details, QStringList{"The reply did not hold a valid settings record: 188 bytes "
                                  "where the record has 187."});
    QVERIFY(form->configTexts() == before);
    QVERIFY(!form->LazSerial1->isOpen());
#else
    QSKIP("needs a pseudo-terminal");
#endif
}

void ExchangeWiringTest::writeToMissingPortReportsPortError()
{
    QTest::mouseClick(form->btWriteConfig, Qt::LeftButton);

    QCOMPARE(messages, QStringList{"Serial Port Error!"});
    QVERIFY(!form->LazSerial1->isOpen());
    QVERIFY(form->btWriteConfig->isEnabled());
    QVERIFY(form->btRead->isEnabled());
    QVERIFY(!form->Label13->isVisible());
}

void ExchangeWiringTest::readFromMissingPortReportsPortError()
{
    QSignalSpy indicator(form.get(), &TForm1::readingIndicatorChanged);
    bool indicatorShownDuringMessage = false;
    bool buttonsDisabledDuringMessage = false;
    form->setMessagePresenter([&](const QString &message) {
        messages.append(message);
        indicatorShownDuringMessage = form->Label13->isVisible();
        buttonsDisabledDuringMessage = !form->btRead->isEnabled();
    });
    QCOMPARE(QApplication::focusWidget(), form->fieldEdit(igate::WifiSsid));

    QTest::mouseClick(form->btRead, Qt::LeftButton);

    QCOMPARE(messages, QStringList{"Serial Port Error!"});
    QVERIFY(indicatorShownDuringMessage);
    QVERIFY(buttonsDisabledDuringMessage);
    QCOMPARE(QApplication::focusWidget(), form->edtcom);
    QVERIFY(!form->Label13->isVisible());
    QVERIFY(form->btWriteConfig->isEnabled());
    QVERIFY(form->btRead->isEnabled());
    QVERIFY(!form->isReading());
    QVERIFY(!form->Timer1->isActive());
    QVERIFY(!form->Timer2->isActive());
    QCOMPARE(indicator.count(), 2);
    QCOMPARE(indicator.last().at(0).toBool(), false);
}

void ExchangeWiringTest::portNameIsUsedAsTyped()
{
    form->edtcom->setText(" com99 ");
    QTest::mouseClick(form->btRead, Qt::LeftButton);
    QCOMPARE(form->LazSerial1->device(), std::string(" com99 "));

    form->edtcom->setText(QString::fromUtf8("/dev/tty\xC3\xA9"));
    QTest::mouseClick(form->btWriteConfig, Qt::LeftButton);
    QCOMPARE(form->LazSerial1->device(), std::string("/dev/tty\xC3\xA9"));
}

void ExchangeWiringTest::fieldTooLongInBytesBlocksTheWrite()
{
    form->fieldEdit(igate::WifiSsid)
        ->setText(QString(30, QChar(0xE9))); // 30 characters, 60 UTF-8 bytes
    QTest::mouseClick(form->btWriteConfig, Qt::LeftButton);

    const std::string expected = igate::FormatMessage(
        igate::DescribeRefusal({igate::WifiSsid, igate::RefusalReason::TooLong, 60, {}}));
    QVERIFY(!expected.empty());
    QCOMPARE(messages, QStringList{QString::fromStdString(expected)});
    QCOMPARE(form->LazSerial1->device(), std::string("COM1")); // the port was not touched
}

void ExchangeWiringTest::messageBox_data()
{
    QTest::addColumn<int>("dismissKey");

    QTest::newRow("Enter presses OK") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void ExchangeWiringTest::messageBox()
{
    QFETCH(int, dismissKey);

    form->setMessagePresenter({}); // back to the real box
    QString title, text;
    int buttonCount = -1;
    bool okIsDefaultAndEscape = false;
    QMessageBox::Icon icon = QMessageBox::Critical;
    const MessageBoxWatch watch([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = int(box->buttons().size());
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        okIsDefaultAndEscape = ok && box->defaultButton() == ok && box->escapeButton() == ok;
        QTest::keyClick(box, Qt::Key(dismissKey));
    });

    form->showMessage(QStringLiteral("Config uploaded!")); // returns at once
    QTRY_VERIFY(buttonCount != -1);

    QCOMPARE(title, QString::fromUtf8(kApplicationTitle));
    QCOMPARE(text, QString("Config uploaded!"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttonCount, 1);
    QVERIFY(okIsDefaultAndEscape);
}

void ExchangeWiringTest::footerLinkOpensTheMakersPage()
{
    UrlRecorder browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    const igate::ConfigTexts before = form->configTexts();
    const QString caption = form->Label12->text();

    QCOMPARE(form->Label12->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(form->Label12, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");

    QCOMPARE(browser.urls, QList<QUrl>{QUrl("https://www.example.org/")});
    QCOMPARE(form->configTexts(), before);
    QCOMPARE(form->Label12->text(), caption);
    QVERIFY(messages.isEmpty());
}

void ExchangeWiringTest::closingStopsTheExchangeTimers()
{
    form->Timer1->start();
    form->Timer2->start();
    form->StepTimer->start();
    form->close();
    QVERIFY(!form->Timer1->isActive());
    QVERIFY(!form->Timer2->isActive());
    QVERIFY(!form->StepTimer->isActive());
    QVERIFY(!form->LazSerial1->isOpen());
}

// The outcome box opens without a loop of its own: the click returns with
// the box open, the window stays locked until it is dismissed, and only
// then is the exchange over (the focus in "Serial:" for a read's port error).
void ExchangeWiringTest::outcomeBoxIsOpenedWithoutWaitingInIt()
{
    form->setMessagePresenter({}); // the real box
    QTest::mouseClick(form->btRead, Qt::LeftButton);

    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QVERIFY(box);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(box->text(), QString("Serial Port Error!"));
    QVERIFY(form->isLocked());
    QVERIFY(form->exchanges().isBusy());
    QVERIFY(!form->btRead->isEnabled());
    QVERIFY(form->edtcom->isReadOnly());

    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_VERIFY(!form->isLocked());
    QVERIFY(!form->exchanges().isBusy());
    QVERIFY(form->btRead->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), form->edtcom);
}

// Closing the window during an exchange ends it through the exchanges at
// once, without a question: no box, the port closed, the timers stopped.
void ExchangeWiringTest::closingTheWindowInterruptsAWrite()
{
#ifdef Q_OS_UNIX
    igate::test::Pty pty;
    QVERIFY2(pty.isValid(), pty.error().c_str());
    form->edtcom->setText(QString::fromStdString(pty.slavePath()));
    QTest::mouseClick(form->btWriteConfig, Qt::LeftButton);
    QTRY_VERIFY(form->exchanges().state() == igate::ExchangeState::SettlingBeforeFrame);

    form->close();
    QVERIFY(!form->exchanges().isBusy());
    QVERIFY(!form->LazSerial1->isOpen());
    QVERIFY(!form->StepTimer->isActive());
    QCOMPARE(form->exchanges().lastOutcome().kind, igate::OutcomeKind::Interrupted);
    QCOMPARE(form->exchanges().lastOutcome().interrupted, igate::InterruptPoint::NothingSent);
    QVERIFY(messages.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(pty.readAvailable(200), std::string()); // no frame went out
#else
    QSKIP("needs a pseudo-terminal");
#endif
}

QTEST_MAIN(ExchangeWiringTest)
#include "test_exchange_wiring.moc"
