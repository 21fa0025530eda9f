// The built program started for its window where the display it is given
// does not answer: it names that display, points to the command line and
// exits 2 (never Qt's abort and its advice to reinstall).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

namespace {

constexpr int kRunMs = 30000; // a bound: a refused display answers at once

// Whether something accepts TCP connections on the loopback port.
bool Listening(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return true; // cannot tell: treat as taken
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected
        = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// An X display number nothing serves: no lock file, no socket, no TCP port.
std::optional<int> FreeDisplayNumber()
{
    for (int number = 57; number < 200; ++number) {
        const QString n = QString::number(number);
        if (!QFile::exists("/tmp/.X" + n + "-lock") && !QFile::exists("/tmp/.X11-unix/X" + n)
            && !Listening(quint16(6000 + number)))
            return number;
    }
    return std::nullopt;
}

struct Run
{
    int exitCode = -1;
    bool crashed = true;
    QString out;
    QString err;
};

Run RunProgram(const QStringList &set, const QStringList &arguments = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_ALL", "LANGUAGE"})
        environment.remove(QLatin1String(name));
    for (const QString &entry : set) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(IGATE_CONFIG), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(kRunMs)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), process.exitStatus() != QProcess::NormalExit,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class DisplayReachTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unreachableDisplayIsSaid_data();
    void unreachableDisplayIsSaid();

private:
    int freeDisplay = -1;
    QTemporaryDir runtimeDir; // a Wayland runtime folder with no compositor in it
};

void DisplayReachTest::initTestCase()
{
    const std::optional<int> number = FreeDisplayNumber();
    if (!number)
        QSKIP("every X display number from 57 to 199 is served here");
    freeDisplay = *number;
    QVERIFY(runtimeDir.isValid());
    QFile::setPermissions(runtimeDir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void DisplayReachTest::unreachableDisplayIsSaid_data()
{
    QTest::addColumn<QStringList>("set"); // NAME=VALUE; %1 the free display number
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // as the message names the display
    QTest::addColumn<bool>("sshHint");

    QTest::newRow("X server not there")
        << QStringList{"DISPLAY=:%1"} << QStringList() << "DISPLAY=:%1" << false;
    QTest::newRow("SSH login without forwarding")
        << QStringList{"DISPLAY=localhost:%1.0"} << QStringList() << "DISPLAY=localhost:%1.0"
        << true;
    QTest::newRow("no compositor")
        << QStringList{"WAYLAND_DISPLAY=igate-no-compositor"} << QStringList()
        << "WAYLAND_DISPLAY=igate-no-compositor" << false;
    QTest::newRow("neither answers")
        << QStringList{"WAYLAND_DISPLAY=igate-no-compositor", "DISPLAY=:%1"} << QStringList()
        << "WAYLAND_DISPLAY=igate-no-compositor, DISPLAY=:%1" << false;
    QTest::newRow("X11 chosen, not there")
        << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:%1"} << QStringList{"--port", "COM3"}
        << "QT_QPA_PLATFORM=xcb, DISPLAY=:%1" << false;
    QTest::newRow("-platform wayland, no compositor")
        << QStringList{"WAYLAND_DISPLAY=igate-no-compositor"} << QStringList{"-platform", "wayland"}
        << "-platform wayland, WAYLAND_DISPLAY=igate-no-compositor" << false;
    QTest::newRow("a line end in DISPLAY")
        << QStringList{"DISPLAY=:%1\nx"} << QStringList() << "DISPLAY=:%1\\x0ax" << false;
    QTest::newRow("a platform Qt does not have")
        << QStringList{"QT_QPA_PLATFORM=igate-no-such-platform"} << QStringList()
        << "QT_QPA_PLATFORM=igate-no-such-platform" << false;
}

void DisplayReachTest::unreachableDisplayIsSaid()
{
    QFETCH(QStringList, set);
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(bool, sshHint);

    const QString number = QString::number(freeDisplay);
    for (QString &entry : set)
        entry.replace(QLatin1String("%1"), number);
    set << "XDG_RUNTIME_DIR=" + runtimeDir.path();
    const Run run = RunProgram(set, arguments);

    QVERIFY2(!run.crashed, qPrintable(run.err));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    const QString headline = QStringLiteral("igate-config: the display cannot be reached (%1), so "
                                            "the window cannot be shown.\n")
                                 .arg(named.replace(QLatin1String("%1"), number));
    QVERIFY2(run.err.startsWith(headline), qPrintable(run.err));
    QCOMPARE(run.err.contains(QLatin1String("ssh -X")), sshHint);
    QVERIFY2(run.err.contains(QLatin1String("igate-config --help")), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QLatin1String("Reinstalling")), qPrintable(run.err));
    // The message's own lines, and Qt's report indented under them: nothing
    // from the settings starts a line of its own.
    for (const QString &line : run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(headline.startsWith(line) || line.contains(QLatin1String("ssh -X"))
                     || line.contains(QLatin1String("igate-config --help"))
                     || line == QLatin1String("Qt reported:")
                     || line.startsWith(QLatin1String("    ")),
                 qPrintable(line));
}

QTEST_MAIN(DisplayReachTest)
#include "test_display_reach.moc"
