#include "util/ValueLines.h"

namespace igate {

ValueLines SplitValueLines(std::string_view text, std::size_t count)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    const auto needed = static_cast<long long>(count);
    if (lines.size() < count) {
        return {std::nullopt,
                MakeCountedMessage("CommandLine",
                                   IGATE_TR_N("CommandLine",
                                              "standard input ended after %1 of the %n lines "
                                              "needed, one for each KEY=- value"),
                                   "standard input ended before the line needed for the KEY=- "
                                   "value",
                                   needed, std::to_string(lines.size()))};
    }
    if (lines.size() > count) {
        return {std::nullopt,
                MakeCountedMessage("CommandLine",
                                   IGATE_TR_N("CommandLine",
                                              "standard input must hold %n lines, one for each "
                                              "KEY=- value, but it holds %1"),
                                   "standard input must hold %n line, for the one KEY=- value, "
                                   "but it holds %1",
                                   needed, std::to_string(lines.size()))};
    }
    return {std::move(lines), {}};
}

} // namespace igate
