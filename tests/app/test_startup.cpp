// The start-up steps: the application's names at once, its icon once the
// window has been painted; the scaling switch kept out of the environment;
// whether there is a display.

#include "app/Startup.h"
#include "ui/AppTitle.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMap>
#include <QSettings>
#include <QTest>
#include <QToolTip>
#include <QWidget>

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesAreSetAtOnce();
    void scalingSwitchStaysInsideTheProgram();
    void fontsAreInWindowPixels();
    void iconFollowsTheFirstPaint();
    void display_data();
    void display();
};

void StartupTest::initTestCase()
{
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    PrepareApplication();
    QCOMPARE(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), QByteArray("0"));
    SetUpApplication();
}

void StartupTest::namesAreSetAtOnce()
{
    QCOMPARE(QApplication::organizationName(), QStringLiteral("igate-config"));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("igate-config"));
    QCOMPARE(QApplication::desktopFileName(), QStringLiteral("org.example.IgateConfig"));
    QCOMPARE(QApplication::applicationDisplayName(), QString::fromUtf8(kApplicationTitle));
    // The file dialogs' folder and the remembered port share one file.
    const QSettings plain;
    const QSettings port(QSettings::NativeFormat, QSettings::UserScope,
                         QStringLiteral("igate-config"), QStringLiteral("igate-config"));
    QCOMPARE(plain.fileName(), port.fileName());
    QVERIFY(plain.fileName().endsWith(QLatin1String("igate-config/igate-config.conf")));
}

// Programs started later (the browser of the footer link) inherit the
// environment as the user had it.
void StartupTest::scalingSwitchStaysInsideTheProgram()
{
    QVERIFY(!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"));

    // A value the user set is the user's: kept as it is.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
    PrepareApplication();
    SetUpApplication();
    QCOMPARE(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), QByteArray("1"));
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
}

// Message boxes, menus, popups and tooltips use the application's fonts:
// given in pixels, they keep the window's scale on a dense screen.
void StartupTest::fontsAreInWindowPixels()
{
    QVERIFY(QApplication::font().pixelSize() > 0);
    QVERIFY(QToolTip::font().pixelSize() > 0);
}

// The first window's first frame does without the icon; the icon comes right
// after it, for that window and every later one.
void StartupTest::iconFollowsTheFirstPaint()
{
    QWidget first;
    first.resize(100, 60);
    SetIconAfterFirstPaint(first);
    QCoreApplication::processEvents();
    QVERIFY(QApplication::windowIcon().isNull());
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    QCOMPARE(first.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QWidget later;
    QCOMPARE(later.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

void StartupTest::display_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE
    QTest::addColumn<bool>("display");

    QTest::newRow("nothing set") << QStringList() << QStringList() << false;
    QTest::newRow("empty DISPLAY") << QStringList() << QStringList{"DISPLAY="} << false;
    QTest::newRow("X11") << QStringList() << QStringList{"DISPLAY=:0"} << true;
    QTest::newRow("Wayland") << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("platform chosen")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    QTest::newRow("-platform argument")
        << QStringList{"-platform", "offscreen"} << QStringList() << true;
    QTest::newRow("other arguments only")
        << QStringList{"--port", "COM1"} << QStringList() << false;
}

void StartupTest::display()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, display);

    QMap<QByteArray, QByteArray> variables;
    for (const QString &entry : environment) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        variables.insert(entry.left(equals).toUtf8(), entry.mid(equals + 1).toUtf8());
    }
    const auto lookup = [&](const char *name) {
        return variables.value(name);
    };
    QCOMPARE(HasDisplay(arguments, lookup), display);
    if (!display) {
        const QString text = NoDisplayText();
        QVERIFY(text.contains(QLatin1String("no display")));
        QVERIFY(text.contains(QLatin1String("--help")));
    }
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
