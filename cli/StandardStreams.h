#pragma once

// The command line's standard streams: every write to standard output is
// checked up to the final flush and close, a closed stream is noticed before
// the device is touched, and values asked for as KEY=- come from standard
// input (typed without echo on a terminal).

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate::cli {

// Runs before main() (and may be called again). A standard stream the
// program was started without (">&-") gets /dev/null opened read-only in its
// place, so that no file or port the program opens later takes its number,
// and every write to it fails.
void GuardStandardStreams();
// Standard output was closed when the program started.
bool StandardOutputClosed();

// Writes all bytes to standard output and flushes them; false with *error
// saying why when any of it did not get through.
bool WriteStandardOutput(std::string_view bytes, QString *error);
// Flushes and closes standard output; false with *error saying why when
// anything printed to it since the start did not get through.
bool FinishStandardOutput(QString *error);

// One value per key, in order. On a terminal each is asked for with the key
// as prompt and typed without echo; otherwise standard input is read to its
// end and must hold exactly one line per key (its line end, LF or CR LF,
// dropped). values on success; otherwise error says what was wrong.
struct ValuesRead
{
    std::optional<std::vector<std::string>> values;
    QString error;
};
ValuesRead ReadValuesFromStandardInput(const std::vector<std::string> &keys);

} // namespace igate::cli
