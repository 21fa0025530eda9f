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

Message DroppedLinesMessage(std::uint64_t count)
{
    return MakeCountedMessage("Monitor", IGATE_TR_N("Monitor", "%Ln earlier lines dropped"),
                              "%Ln earlier line dropped", static_cast<long long>(count));
}

Message CutMessage(std::uint64_t bytes)
{
    return MakeCountedMessage("Monitor", IGATE_TR_N("Monitor", "%Ln more bytes not shown"),
                              "%Ln more byte not shown", static_cast<long long>(bytes));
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
