// The start-up steps: the application's names at once, its icon once the
// window has been painted; the scaling switch kept out of the environment;
// whether there is a display, and what is said when the one named does not
// answer.

#include "app/AppIcon.h"
#include "app/DisplayReach.h"
#include "app/Startup.h"
#include "util/AppTitle.h"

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
    void displaySettings_data();
    void displaySettings();
    void unreachableDisplayText_data();
    void unreachableDisplayText();
};

namespace {

// NAME=VALUE entries as the environment.
EnvironmentLookup Environment(const QStringList &entries)
{
    QMap<QByteArray, QByteArray> variables;
    for (const QString &entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        variables.insert(entry.left(equals).toUtf8(), entry.mid(equals + 1).toUtf8());
    }
    return [variables](const char *name) {
        return variables.value(name);
    };
}

} // namespace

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
    QCOMPARE(QApplication::windowIcon().availableSizes(), AppIcon().availableSizes());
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

    const EnvironmentLookup lookup = Environment(environment);
    QCOMPARE(HasDisplay(arguments, lookup), display);
    if (!display) {
        const QString text = NoDisplayText();
        QVERIFY(text.contains(QLatin1String("no display")));
        QVERIFY(text.contains(QLatin1String("--help")));
    }
}

// The settings that chose the display, as a message names them: every one
// that is set, values escaped and cut, nothing else from the environment.
void StartupTest::displaySettings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE
    QTest::addColumn<QString>("shown");

    const QString longName(300, QLatin1Char('x'));
    QTest::newRow("X11") << QStringList() << QStringList{"DISPLAY=:57"} << "DISPLAY=:57";
    QTest::newRow("SSH without forwarding")
        << QStringList() << QStringList{"DISPLAY=localhost:10.0"} << "DISPLAY=localhost:10.0";
    QTest::newRow("Wayland") << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-9"}
                             << "WAYLAND_DISPLAY=wayland-9";
    QTest::newRow("Wayland first, then X11")
        << QStringList() << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=/run/user/1000/w-1"}
        << "WAYLAND_DISPLAY=/run/user/1000/w-1, DISPLAY=:0";
    QTest::newRow("platform chosen")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:3", "HOME=/root"}
        << "QT_QPA_PLATFORM=xcb, DISPLAY=:3";
    QTest::newRow("-platform argument")
        << QStringList{"--port", "COM1", "-platform", "wayland"} << QStringList{"WAYLAND_DISPLAY=w"}
        << "-platform wayland, WAYLAND_DISPLAY=w";
    QTest::newRow("-platform without its value")
        << QStringList{"-platform"} << QStringList{"DISPLAY=:1"} << "DISPLAY=:1";
    QTest::newRow("empty values are not set")
        << QStringList() << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << "";
    QTest::newRow("line end and escape")
        << QStringList() << QStringList{"DISPLAY=:5\n7\x1b[2J"} << "DISPLAY=:5\\n7\\x1b[2J";
    QTest::newRow("tab in a platform argument")
        << QStringList{"-platform", "xcb\tx"} << QStringList() << "-platform xcb\\tx";
    QTest::newRow("very long value")
        << QStringList() << QStringList{"DISPLAY=" + longName}
        << "DISPLAY=" + longName.left(60) + QChar(0x2026) + longName.left(59);
}

void StartupTest::displaySettings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, shown);
    QCOMPARE(DisplaySettings(arguments, Environment(environment)), shown);
}

void StartupTest::unreachableDisplayText_data()
{
    QTest::addColumn<QString>("display"); // DISPLAY's value
    QTest::addColumn<bool>("sshHint");

    QTest::newRow("local X server") << ":57" << false;
    QTest::newRow("local, by socket") << "unix:0" << false;
    QTest::newRow("local, by path") << "/tmp/launch-x/org.xquartz:0" << false;
    QTest::newRow("SSH forwarding") << "localhost:10.0" << true;
    QTest::newRow("another computer") << "pi.local:0" << true;
    QTest::newRow("IPv6 host") << "::1:0" << true;
    QTest::newRow("no DISPLAY (Wayland)") << "" << false;
}

// Names the display, says why there is no window, points to the command
// line, and shows Qt's own report indented, one line per message.
void StartupTest::unreachableDisplayText()
{
    QFETCH(QString, display);
    QFETCH(bool, sshHint);

    const QString text
        = UnreachableDisplayText(QStringLiteral("DISPLAY=") + display, display,
                                 {"qt.qpa.xcb: could not connect to display \n:9", "second"});
    QVERIFY2(text.startsWith(QStringLiteral("igate-config: the display cannot be reached (DISPLAY=")
                             + display + QStringLiteral("), so the window cannot be shown.\n")),
             qPrintable(text));
    QCOMPARE(text.contains(QLatin1String("ssh -X")), sshHint);
    QVERIFY(text.contains(QLatin1String("igate-config --help")));
    QVERIFY(text.endsWith(QLatin1String("Qt reported:\n"
                                        "    qt.qpa.xcb: could not connect to display \\n:9\n"
                                        "    second\n")));
    QVERIFY(!text.contains(QLatin1String("Reinstalling")));
    QVERIFY(!UnreachableDisplayText("DISPLAY=:1", ":1", {}).contains(QLatin1String("Qt reported")));
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
