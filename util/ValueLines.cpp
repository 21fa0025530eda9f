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
    if (lines.size() < count) {
        return {std::nullopt,
                MakeMessage("CommandLine",
                            IGATE_TR("CommandLine",
                                     "standard input ended after %1 of the %2 values given as "
                                     "KEY=-"),
                            std::to_string(lines.size()), std::to_string(count))};
    }
    if (lines.size() > count) {
        return {std::nullopt,
                MakeMessage("CommandLine",
                            IGATE_TR("CommandLine",
                                     "standard input holds %1 lines, but %2 values were given "
                                     "as KEY=- (one line each)"),
                            std::to_string(lines.size()), std::to_string(count))};
    }
    return {std::move(lines), {}};
}

} // namespace igate
