#include "ui/MonitorModel.h"

#include "i18n/Translate.h"
#include "monitor/MonitorText.h"

#include <QDateTime>

using igate::monitor::Direction;
using igate::monitor::MonitorLine;

MonitorModel::MonitorModel(const igate::monitor::SerialMonitor &monitor, QObject *parent)
    : QAbstractListModel(parent)
    , monitor_(monitor)
    , dropped_(monitor.droppedLines())
    , rewrites_(monitor.rewrites())
{
    keptRows_ = int(monitor_.lineCount());
    underRows_ = underWayCount();
}

int MonitorModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : keptRows_ + underRows_;
}

int MonitorModel::underWayCount() const
{
    return int(monitor_.lineUnderWay(Direction::Received).has_value())
           + int(monitor_.lineUnderWay(Direction::Sent).has_value());
}

std::optional<MonitorLine> MonitorModel::underWay(int index) const
{
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        if (auto line = monitor_.lineUnderWay(direction)) {
            if (index == 0)
                return line;
            --index;
        }
    }
    return std::nullopt;
}

std::string MonitorModel::TimeText(std::int64_t msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch)
        .toString(QStringLiteral("HH:mm:ss.zzz"))
        .toStdString();
}

QString MonitorModel::lineText(const MonitorLine &line) const
{
    return QString::fromStdString(
        igate::monitor::LogLine(line, TimeText(line.timeMs), [](const igate::Message &message) {
            return igate::Translate(message).toStdString();
        }));
}

QVariant MonitorModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    // The view's rows are as of the last sync(); lines the monitor dropped
    // since (a flood while paused) shift its lines up, so a row is looked up
    // by where its line is now. Lines under way then may have ended since:
    // they follow the kept lines in the order they ended.
    const std::uint64_t droppedSince
        = monitor_.droppedLines() >= dropped_ ? monitor_.droppedLines() - dropped_ : 0;
    const long long at = static_cast<long long>(index.row()) - static_cast<long long>(droppedSince);
    if (at < 0)
        return tr("(line dropped while paused)");
    const std::size_t kept = monitor_.lineCount();
    if (std::size_t(at) < kept)
        return lineText(monitor_.line(std::size_t(at)));
    if (const auto line = underWay(int(std::size_t(at) - kept)))
        return lineText(*line);
    return {};
}

void MonitorModel::sync()
{
    const int kept = int(monitor_.lineCount());
    const int under = underWayCount();
    const std::uint64_t newlyDropped = monitor_.droppedLines() - dropped_;
    if (monitor_.rewrites() != rewrites_ || monitor_.droppedLines() < dropped_
        || newlyDropped > std::uint64_t(keptRows_)) {
        beginResetModel();
        keptRows_ = kept;
        underRows_ = under;
        dropped_ = monitor_.droppedLines();
        rewrites_ = monitor_.rewrites();
        endResetModel();
        return;
    }
    if (newlyDropped > 0) {
        beginRemoveRows({}, 0, int(newlyDropped) - 1);
        keptRows_ -= int(newlyDropped);
        dropped_ = monitor_.droppedLines();
        endRemoveRows();
    }
    // The lines under way are shown anew at the end, after the lines that
    // ended meanwhile.
    if (underRows_ > 0) {
        beginRemoveRows({}, keptRows_, keptRows_ + underRows_ - 1);
        underRows_ = 0;
        endRemoveRows();
    }
    if (kept + under > keptRows_) {
        beginInsertRows({}, keptRows_, kept + under - 1);
        keptRows_ = kept;
        underRows_ = under;
        endInsertRows();
    }
}
