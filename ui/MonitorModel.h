#pragma once

#include "monitor/SerialMonitor.h"

#include <QAbstractListModel>

// The monitor's lines as a list for a view: the kept lines of a
// SerialMonitor, then its lines under way, read from the monitor itself (no
// second copy of a line). sync() tells the view what changed since the last
// one: rows dropped at the top, rows added at the end, or everything anew
// after a clear or a late mask.
class MonitorModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit MonitorModel(const igate::monitor::SerialMonitor &monitor, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Brings the rows up to the monitor's lines.
    void sync();
    // A line's text as shown and saved: its time, then the line.
    QString lineText(const igate::monitor::MonitorLine &line) const;
    // The time text of a line: hours to milliseconds, local time.
    static std::string TimeText(std::int64_t msSinceEpoch);

private:
    std::optional<igate::monitor::MonitorLine> underWay(int index) const;
    int underWayCount() const;

    const igate::monitor::SerialMonitor &monitor_;
    int keptRows_ = 0;  // kept lines the view knows of
    int underRows_ = 0; // lines under way the view knows of
    std::uint64_t dropped_ = 0;
    std::uint64_t rewrites_ = 0;
};
