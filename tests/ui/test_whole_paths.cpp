// Paths in message boxes stay whole: no line of a box ends inside one, and
// nothing but invisible joiners is added to the text.

#include "ui/WholePaths.h"

#include <QFont>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <utility>

namespace {

using Range = std::pair<qsizetype, qsizetype>; // [first, end) in the original text

// Where each path sits in the original text.
QList<Range> RangesOf(const QString &text, const QStringList &paths)
{
    QList<Range> ranges;
    for (const QString &path : paths) {
        const qsizetype at = text.indexOf(path);
        if (at >= 0)
            ranges.append({at, at + path.size()});
    }
    return ranges;
}

// The original text's position of each position of the joined text.
QList<qsizetype> OriginalPositions(const QString &joined)
{
    QList<qsizetype> positions;
    qsizetype original = 0;
    for (const QChar c : joined) {
        positions.append(original);
        if (c != QChar(0x2060))
            ++original;
    }
    positions.append(original);
    return positions;
}

bool Inside(qsizetype position, const QList<Range> &ranges)
{
    for (const auto &[first, end] : ranges) {
        if (position > first && position < end)
            return true;
    }
    return false;
}

// The positions where the lines after the first start, laid out as a
// message box's label does (word wrap) at the given width.
QList<qsizetype> LineStarts(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<qsizetype> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.textStart() > 0)
            starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

// Messages as the window shows them, with the paths they hold.
void AddMessages()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("port at the end of a sentence")
        << "There is no serial port /dev/ttyUSB0." << QStringList{"/dev/ttyUSB0"};
    QTest::newRow("the simulator's link first")
        << "/tmp/igate-sim.Xq3kLp/igate exists, but no serial port answers there."
        << QStringList{"/tmp/igate-sim.Xq3kLp/igate"};
    QTest::newRow("in quotes")
        << "\"/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0\" names no serial port."
        << QStringList{"/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0"};
    QTest::newRow("in a command") << "For this session: sudo chmod a+rw /dev/ttyACM0"
                                  << QStringList{"/dev/ttyACM0"};
    QTest::newRow("a settings file and its fault")
        << "/home/ana/igate-settings.json: not valid JSON at byte 231"
        << QStringList{"/home/ana/igate-settings.json"};
    QTest::newRow("home folder") << "Saved to ~/igate/backup-2024-05-01.json, private."
                                 << QStringList{"~/igate/backup-2024-05-01.json"};
    QTest::newRow("list of ports")
        << "Serial ports found:\n    /dev/ttyS0\n    /dev/ttyUSB1 — CP2102 (10C4:EA60)"
        << QStringList{"/dev/ttyS0", "/dev/ttyUSB1"};
    QTest::newRow("a lock file")
        << "The lock file /run/lock/LCK..ttyUSB0 is left by a process that has ended."
        << QStringList{"/run/lock/LCK..ttyUSB0"};
}

} // namespace

class WholePathsTest : public QObject
{
    Q_OBJECT

private slots:
    void noBreakInsideAPath_data() { AddMessages(); }
    void noBreakInsideAPath();
    void otherTextStaysAsItIs_data();
    void otherTextStaysAsItIs();
    void noLineOfABoxEndsInsideAPath_data() { AddMessages(); }
    void noLineOfABoxEndsInsideAPath();
    void anyTextOnlyGainsJoiners();
};

// The text is the same but for joiners, and the line-breaking rules see no
// break opportunity inside any path.
void WholePathsTest::noBreakInsideAPath()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paths);

    const QString kept = KeepPathsWhole(text);
    QCOMPARE(WithoutPathJoiners(kept), text);
    const QList<Range> ranges = RangesOf(text, paths);
    QCOMPARE(ranges.size(), paths.size());
    const QList<qsizetype> original = OriginalPositions(kept);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, kept);
    for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary())
        QVERIFY2(!Inside(original.at(at), ranges), qPrintable(text.left(original.at(at))));
}

void WholePathsTest::otherTextStaysAsItIs_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("slashes inside words") << "and/or, 10/20 packets, a-b";
    QTest::newRow("a web address") << "See https://www.example.org/igate-config for more.";
    QTest::newRow("a path too long for a line") << "/dev/" + QString(200, QLatin1Char('x'));
    QTest::newRow("a tilde alone") << "~ and ~user";
    QTest::newRow("empty") << "";
}

void WholePathsTest::otherTextStaysAsItIs()
{
    QFETCH(QString, text);
    QCOMPARE(KeepPathsWhole(text), text);
}

// Laid out at every width a box might give its text, no line starts inside a
// path; without the joiners some width does break one (the layout is the
// one that wrapped "/dev/" away from "ttyUSB0").
void WholePathsTest::noLineOfABoxEndsInsideAPath()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paths);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    const QList<Range> ranges = RangesOf(text, paths);
    const QString kept = KeepPathsWhole(text);
    const QList<qsizetype> original = OriginalPositions(kept);
    const int widest = QFontMetrics(font).horizontalAdvance(text) + 10;
    bool plainTextBreaksOne = false;
    for (int width = 20; width <= widest; ++width) {
        for (const qsizetype start : LineStarts(kept, font, width))
            QVERIFY2(!Inside(original.at(start), ranges),
                     qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(text.mid(start))));
        for (const qsizetype start : LineStarts(text, font, width))
            plainTextBreaksOne = plainTextBreaksOne || Inside(start, ranges);
    }
    QVERIFY(plainTextBreaksOne);
}

// Texts of every shape (device bytes can end up in a message): only joiners
// are ever added, and a kept text is kept as it is.
void WholePathsTest::anyTextOnlyGainsJoiners()
{
    const QString alphabet = QStringLiteral("/~-._ :,\"(a0\n\t\u00e9\u2014\U0001F4E1");
    QRandomGenerator random(20240501); // the same texts on every run
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = random.bounded(0, 140);
        while (text.size() < length) {
            const qsizetype at = random.bounded(alphabet.size());
            // whole surrogate pairs only
            if (alphabet.at(at).isLowSurrogate())
                continue;
            text += alphabet.at(at);
            if (alphabet.at(at).isHighSurrogate())
                text += alphabet.at(at + 1);
        }
        const QString kept = KeepPathsWhole(text);
        QCOMPARE(WithoutPathJoiners(kept), text);
        QCOMPARE(KeepPathsWhole(kept), kept);
    }
}

QTEST_MAIN(WholePathsTest)
#include "test_whole_paths.moc"
