#pragma once

// The simulated iGate's behaviour, free of any I/O so that it can be tested
// on its own: the settings it holds, how it splits the received byte stream
// into messages, what it answers, and the file that keeps its settings.

#include "protocol/ConfigRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate::sim {

// Neutral settings the simulator starts with when it has no state file.
ConfigTexts DefaultSettings();

enum class MessageKind {
    PrintRequest,  // a line ending in "^PRINTCONFIGS^"
    WriteFrame,    // "^WRITECONFIGS^[" + 187 bytes + "]^WRITECONFIGS^"
    BadWriteFrame, // a line with the write marker that is not a whole frame
    Other,         // any other non-empty line
    Overlong,      // input without a line end beyond kMaxLineBytes, dropped
};

struct Message
{
    MessageKind kind = MessageKind::Other;
    std::string bytes;     // from the message's marker up to the line end (LF, CR LF)
    std::size_t noise = 0; // bytes on the same line before the marker
};

// Splits whatever arrives, in pieces of any size, into lines and classifies
// them. Any byte value is accepted; memory stays bounded.
class MessageReader
{
public:
    static constexpr std::size_t kMaxLineBytes = 1024;

    std::vector<Message> feed(std::string_view bytes);
    // Forgets a partly received line (the client went away).
    void reset();

private:
    std::string pending_;
    bool skipping_ = false; // inside an overlong line, until its end
};

// The eight settings a valid write frame carries, trimmed; nullopt when the
// frame is not exactly marker, record and end marker.
std::optional<ConfigTexts> DecodeWriteFrame(std::string_view frame);

// "^CONFIGS^[" + record + "]^".
std::string ConfigReply(const ConfigTexts &settings);

class SimDevice
{
public:
    explicit SimDevice(ConfigTexts settings = DefaultSettings());

    const ConfigTexts &settings() const { return settings_; }
    // Acts on one message; returns what the device writes back (maybe nothing).
    std::string answer(const Message &message);
    // What the device prints when the line is opened (it resets and boots):
    // garbage with zero bytes and invalid UTF-8, then a banner.
    static std::string BootNoise();

private:
    ConfigTexts settings_;
};

// What the firmware prints on its own, apart from its answers: a start-up log
// after each reset and a status line now and then.
struct ConsoleLine
{
    int atMs;         // after the reset ends
    std::string text; // with its line end, if it has one
};

enum class ResetCause {
    ResetPin, // the line pulse of a configuration tool, or the board's button
    Software, // the firmware restarts itself (after new settings)
};

// The start-up log after a reset: the ESP32 boot ROM's lines, then the
// firmware's own: joining the Wi-Fi network of the settings, its address,
// connecting to the APRS-IS server and port, the login line it sends (with
// its passcode, as many firmwares print it) and the server's answer
// (verified only when the passcode belongs to the login). Times increase.
std::vector<ConsoleLine> StartupLog(const ConfigTexts &settings, ResetCause cause);

// The count-th status line (1, 2, ...) at uptimeMs after the reset: packets
// heard on RF and gated since the start, counts that only grow.
std::string StatusLine(int count, long long uptimeMs);

// The settings file: one "key=value" line per setting; bytes below 32, DEL
// and backslash are escaped (\xHH, \\). Unknown keys and missing ones are
// left alone on load.
std::string FormatSettings(const ConfigTexts &settings);
// Applies the lines of text to settings; false (with the reason) on a line
// it cannot read, after applying the ones before it.
bool ParseSettings(std::string_view text, ConfigTexts &settings, std::string &error);

bool LoadSettingsFile(const std::string &path, ConfigTexts &settings, std::string &error);
// Writes a temporary file next to path and renames it over path.
bool SaveSettingsFile(const std::string &path, const ConfigTexts &settings, std::string &error);

} // namespace igate::sim
