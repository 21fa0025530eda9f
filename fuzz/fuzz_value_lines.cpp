// The values set KEY=- takes from standard input: any bytes, any count. The
// lines are either exactly count, each free of LF, and give the text back
// when joined with their line ends; or a message says why not.

#include "FuzzSupport.h"

#include "util/ValueLines.h"

using namespace igate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t count = data[0] % 8;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const ValueLines split = SplitValueLines(text, count);
    if (!split.lines) {
        FUZZ_CHECK(!split.error.empty());
        FUZZ_CHECK(!FormatMessage(split.error).empty());
        return 0;
    }
    FUZZ_CHECK(split.lines->size() == count);
    // Rejoined: each line, then its line end as the text had it (LF or CR LF);
    // only the last may have had none.
    std::string rejoined;
    std::size_t at = 0;
    for (const std::string &line : *split.lines) {
        FUZZ_CHECK(line.find('\n') == std::string::npos);
        FUZZ_CHECK(text.substr(at, line.size()) == line);
        at += line.size();
        rejoined += line;
        if (text.substr(at, 2) == "\r\n") {
            rejoined += "\r\n";
            at += 2;
        } else if (text.substr(at, 1) == "\n") {
            rejoined += "\n";
            at += 1;
        } else {
            FUZZ_CHECK(at == text.size());
        }
    }
    FUZZ_CHECK(rejoined == text);
    return 0;
}
