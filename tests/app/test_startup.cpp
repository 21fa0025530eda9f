// The start-up steps: the application's names at once, its icon only once the
// first window has been painted, and then at every size it is drawn at.

#include "app/Startup.h"
#include "ui/AppTitle.h"

#include <QApplication>
#include <QIcon>
#include <QTest>
#include <QWidget>

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesAreSetAtOnce();
    void iconWaitsForTheFirstPaint();
};

void StartupTest::initTestCase()
{
    SetUpApplication();
}

void StartupTest::namesAreSetAtOnce()
{
    QCOMPARE(QApplication::applicationName(), QStringLiteral("igate-config"));
    QCOMPARE(QApplication::applicationDisplayName(), QString::fromUtf8(kApplicationTitle));
}

void StartupTest::iconWaitsForTheFirstPaint()
{
    // Events before any window is painted leave the icon alone.
    QCoreApplication::processEvents();
    QVERIFY(QApplication::windowIcon().isNull());

    QWidget window;
    window.resize(303, 340);
    QTest::qWait(20);
    QVERIFY(QApplication::windowIcon().isNull());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
