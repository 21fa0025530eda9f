#include "protocol/FieldRules.h"

#include <QTest>

// The stepping rule of the max-packets arrows (range 0 to 20).
class UpDownStepTest : public QObject
{
    Q_OBJECT

private slots:
    void step_data();
    void step();
};

void UpDownStepTest::step_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("changed");

    QTest::newRow("down from the start") << "20" << 20 << -1 << 19 << true;
    QTest::newRow("up stops at 20") << "20" << 20 << +1 << 20 << false;
    QTest::newRow("down stops at 0") << "0" << 0 << -1 << 0 << false;
    QTest::newRow("down to 0") << "1" << 20 << -1 << 0 << true;
    QTest::newRow("up from 0") << "0" << 20 << +1 << 1 << true;
    QTest::newRow("read 7, up shows 8") << "7" << 20 << +1 << 8 << true;
    QTest::newRow("read 7, down shows 6") << "7" << 20 << -1 << 6 << true;
    QTest::newRow("leading zeros") << "07" << 20 << +1 << 8 << true;
    QTest::newRow("surrounding blanks trimmed") << " 7\t" << 20 << +1 << 8 << true;
    QTest::newRow("no-break and ideographic spaces trimmed")
        << QString(QChar(0x00A0)) + "7" + QChar(0x3000) << 20 << +1 << 8 << true;
    QTest::newRow("line separator trimmed")
        << "7" + QString(QChar(0x2028)) << 20 << -1 << 6 << true;
    QTest::newRow("zero-width space is no blank")
        << "7" + QString(QChar(0x200B)) << 12 << +1 << 13 << true;

    // Not a plain digit string: the arrows step from where they were.
    QTest::newRow("negative number") << "-5" << 12 << +1 << 13 << true;
    QTest::newRow("letters") << "abc" << 12 << -1 << 11 << true;
    QTest::newRow("empty") << "" << 3 << -1 << 2 << true;
    QTest::newRow("plus sign") << "+5" << 12 << +1 << 13 << true;
    QTest::newRow("blank inside") << "1 2" << 12 << +1 << 13 << true;
    QTest::newRow("hex notation") << "$A" << 12 << +1 << 13 << true;
    QTest::newRow("non-ASCII digit") << QString(QChar(0x0667)) << 12 << +1 << 13 << true;
    QTest::newRow("negative, last at 20, up") << "-5" << 20 << +1 << 20 << false;

    // Digits beyond the range count as the nearest end of it.
    QTest::newRow("99 down") << "99" << 15 << -1 << 19 << true;
    QTest::newRow("99 up stays") << "99" << 15 << +1 << 20 << false;
    QTest::newRow("digits beyond any integer")
        << "123456789012345678901234567890" << 3 << -1 << 19 << true;
}

void UpDownStepTest::step()
{
    QFETCH(QString, shown);
    QFETCH(int, last);
    QFETCH(int, delta);
    QFETCH(int, position);
    QFETCH(bool, changed);

    const igate::ArrowStep result
        = igate::StepArrows(shown.toStdString(), last, delta, igate::kMaxPacketsWindowRange);
    QCOMPARE(result.position, position);
    QCOMPARE(result.changed, changed);
}

QTEST_MAIN(UpDownStepTest)
#include "test_updown_step.moc"
