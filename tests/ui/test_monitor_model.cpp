// The device monitor's list model: rows as the view last saw them stay the
// same lines however many the monitor drops before the next sync (a flood
// while paused), and a sync brings the view to the monitor's lines.

#include "monitor/SerialMonitor.h"
#include "ui/MonitorModel.h"

#include <QTest>

#include <string>

using igate::monitor::SerialMonitor;

class MonitorModelTest : public QObject
{
    Q_OBJECT

private:
    static void feedLines(SerialMonitor &monitor, int from, int count)
    {
        std::string bytes;
        for (int i = from; i < from + count; ++i)
            bytes += "line " + std::to_string(i) + "\n";
        monitor.received(0, bytes);
    }
    static QString row(const MonitorModel &model, int r)
    {
        return model.data(model.index(r), Qt::DisplayRole).toString();
    }

private slots:
    void rowsKeepTheirLinesWhileTheMonitorDropsOlderOnes_data()
    {
        QTest::addColumn<int>("moreLines");
        QTest::newRow("a few more") << 10;
        QTest::newRow("half the limit") << int(SerialMonitor::kMaxLines / 2);
        QTest::newRow("more than the limit") << int(SerialMonitor::kMaxLines + 5);
    }
    void rowsKeepTheirLinesWhileTheMonitorDropsOlderOnes()
    {
        QFETCH(int, moreLines);
        SerialMonitor monitor;
        const int first = int(SerialMonitor::kMaxLines);
        feedLines(monitor, 0, first);
        MonitorModel model(monitor);
        QCOMPARE(model.rowCount(), first);
        const QString top = row(model, 0);
        const QString middle = row(model, first / 2);
        const QString last = row(model, first - 1);
        QVERIFY(top.endsWith(QLatin1String("line 0")));
        QVERIFY(last.endsWith(QLatin1String("line 9999")));

        feedLines(monitor, first, moreLines); // no sync: the view is paused
        QCOMPARE(model.rowCount(), first);
        // Each row still shows its own line, or says it was dropped.
        for (const auto &[r, before] :
             {std::pair{0, top}, {first / 2, middle}, {first - 1, last}}) {
            const QString now = row(model, r);
            if (r < moreLines)
                QCOMPARE(now, MonitorModel::tr("(line dropped while paused)"));
            else
                QCOMPARE(now, before);
        }

        model.sync();
        QCOMPARE(model.rowCount(), first);
        QVERIFY(
            row(model, first - 1).endsWith(QStringLiteral("line %1").arg(first + moreLines - 1)));
        QVERIFY(row(model, 0).endsWith(QStringLiteral("line %1").arg(moreLines)));
    }
};

QTEST_MAIN(MonitorModelTest)
#include "test_monitor_model.moc"
