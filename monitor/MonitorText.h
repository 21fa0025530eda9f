#pragma once

// The monitor's words: the labels of its line kinds, its counts, and the
// text form of a line for a log file or a terminal (no Qt).

#include "monitor/SerialMonitor.h"
#include "util/Message.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace igate::monitor {

// "print request", "settings reply", "write frame"; empty for other kinds.
Message KindLabel(LineKind kind);
// "1,234 earlier lines dropped": counted, its digits grouped as the front
// end's locale groups them.
Message DroppedLinesMessage(std::uint64_t count);
// "4,096 more bytes not shown", the note of a cut line.
Message CutMessage(std::uint64_t bytes);
// The DeviceLost line's text.
Message DeviceLostMessage();

// A front end's wording of a message (its language, its digit grouping).
using Wording = std::function<std::string(const Message &)>;

// A line as one line of plain text, without a line end: the time text and a
// space (when time is not empty), "> " for a line this program sent, the
// kind's label in brackets, the text, and the cut note in brackets.
std::string LogLine(const MonitorLine &line, std::string_view time, const Wording &word);

// The whole monitor as text, one line per line, each ending in LF: the
// dropped count first (when lines were dropped), the kept lines, then the
// lines under way. timeText gives each line's time text.
void WriteLog(const SerialMonitor &monitor,
              const std::function<std::string(std::int64_t timeMs)> &timeText, const Wording &word,
              const std::function<void(std::string_view)> &out);

} // namespace igate::monitor
