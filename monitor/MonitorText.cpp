#include "monitor/MonitorText.h"

namespace igate::monitor {

Message KindLabel(LineKind kind)
{
    switch (kind) {
    case LineKind::PrintRequest:
        return MakeMessage("Monitor", IGATE_TR("Monitor", "print request"));
    case LineKind::SettingsReply:
        return MakeMessage("Monitor", IGATE_TR("Monitor", "settings reply"));
    case LineKind::WriteFrame:
        return MakeMessage("Monitor", IGATE_TR("Monitor", "write frame"));
    case LineKind::Text:
    case LineKind::DeviceLost:
        break;
    }
    return {};
}

// Both languages of the catalogue take the singular for 1 only, and the counts
// here are never 0.
Message DroppedLinesMessage(std::uint64_t count)
{
    if (count == 1)
        return MakeMessage("Monitor", IGATE_TR("Monitor", "1 earlier line dropped"));
    return MakeMessage("Monitor", IGATE_TR("Monitor", "%1 earlier lines dropped"),
                       std::to_string(count));
}

Message CutMessage(std::uint64_t bytes)
{
    if (bytes == 1)
        return MakeMessage("Monitor", IGATE_TR("Monitor", "1 more byte not shown"));
    return MakeMessage("Monitor", IGATE_TR("Monitor", "%1 more bytes not shown"),
                       std::to_string(bytes));
}

Message DeviceLostMessage()
{
    return MakeMessage("Monitor", IGATE_TR("Monitor", "The device was disconnected."));
}

std::string LogLine(const MonitorLine &line, std::string_view time, const Wording &word)
{
    std::string out;
    if (!time.empty()) {
        out += time;
        out += ' ';
    }
    if (line.kind == LineKind::DeviceLost)
        return out + word(DeviceLostMessage());
    if (line.direction == Direction::Sent)
        out += "> ";
    if (const Message label = KindLabel(line.kind); !label.empty())
        out += "[" + word(label) + "] ";
    out += line.text;
    if (line.cutBytes > 0)
        out += " [" + word(CutMessage(line.cutBytes)) + "]";
    return out;
}

void WriteLog(const SerialMonitor &monitor,
              const std::function<std::string(std::int64_t timeMs)> &timeText, const Wording &word,
              const std::function<void(std::string_view)> &out)
{
    if (monitor.droppedLines() > 0)
        out(word(DroppedLinesMessage(monitor.droppedLines())) + "\n");
    for (std::size_t i = 0; i < monitor.lineCount(); ++i) {
        const MonitorLine &line = monitor.line(i);
        out(LogLine(line, timeText(line.timeMs), word) + "\n");
    }
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        if (const auto line = monitor.lineUnderWay(direction))
            out(LogLine(*line, timeText(line->timeMs), word) + "\n");
    }
}

} // namespace igate::monitor
