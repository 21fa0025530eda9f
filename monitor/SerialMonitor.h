#pragma once

// The serial monitor's lines: what the device prints and what this program
// sends it, as lines to show and save, with the secrets hidden (no Qt). The
// window, the command line and the browser page each feed one SerialMonitor
// with the bytes of their port and read its lines; they word the lines'
// kinds and counts (MonitorText.h) and choose how times are shown.

#include "monitor/LineBuilder.h"
#include "monitor/ValueMask.h"
#include "protocol/SecretMask.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate::monitor {

enum class Direction : std::uint8_t {
    Received, // from the device
    Sent,     // by this program (the configuration exchanges)
};

enum class LineKind : std::uint8_t {
    Text,          // anything else the device printed, or this program sent
    PrintRequest,  // this program asked for the settings
    SettingsReply, // a line with the device's settings record, its secrets masked
    WriteFrame,    // this program sent settings, their secrets masked
    DeviceLost,    // the device went away (no text)
};

struct MonitorLine
{
    std::int64_t timeMs = 0; // when its first byte arrived, on the front end's clock
    Direction direction = Direction::Received;
    LineKind kind = LineKind::Text;
    std::string text;           // valid UTF-8, ready to show (see LineBuilder)
    std::uint64_t cutBytes = 0; // bytes beyond the line's length limit, not shown
};

// Keeps the last kMaxLines lines of both directions, in the order they ended
// (each direction has its own line under way), and counts the older ones
// dropped.
//
// Secrets are hidden in two ways, in this order, before a byte becomes text:
// - by position: the Wi-Fi password and passcode of every record that
//   follows "^CONFIGS^[" or "^WRITECONFIGS^[", in either direction, become
//   '*', whatever the record holds (protocol/SecretMask);
// - by value: every occurrence of a secret the front end knows (the Wi-Fi
//   password and the passcode, when at least 4 bytes long) becomes "••••",
//   also when it comes split across reads or runs over a line end, and
//   where a line shows one whole (put together by a CR, or kept from
//   before the value was known).
// A line under way therefore shows what has come so far except a tail that
// could still be the start of a secret value (shown once the next bytes rule
// it out, at the latest when the line ends) and the start of a UTF-8
// character still coming.
class SerialMonitor
{
public:
    static constexpr std::size_t kMaxLines = 10000;

    SerialMonitor();

    // Bytes read from the device, or sent to it, at timeMs.
    void received(std::int64_t timeMs, std::string_view bytes);
    void sent(std::int64_t timeMs, std::string_view bytes);
    // The device went away: the lines under way end as they are (bytes held
    // back included), then a DeviceLost line stamped timeMs.
    void deviceLost(std::int64_t timeMs);
    // The monitor stops: the lines under way end as they are.
    void finish();

    // The secret values to hide from now on (shorter ones are ignored). Lines
    // already kept are masked too where they show a value whole; rewrites()
    // then counts up.
    void setSecrets(const std::vector<std::string> &values);

    // Drops every line and the dropped count, and the lines under way; what
    // is held back and the masks' state stay, so nothing comes out unmasked.
    void clear();

    std::size_t lineCount() const { return lines_.size(); }
    // Kept lines, oldest first.
    const MonitorLine &line(std::size_t index) const { return lines_[index]; }
    // Lines dropped to keep kMaxLines, since the last clear.
    std::uint64_t droppedLines() const { return dropped_; }
    // Lines finished since the last clear (kept and dropped): a front end
    // that saw n lines has totalLines() - n new ones at the end.
    std::uint64_t totalLines() const { return dropped_ + lines_.size(); }
    // Counts changes to lines a front end may already show (a secret
    // masked afterwards, a clear): it shows them all again.
    std::uint64_t rewrites() const { return rewrites_; }
    // The line under way in one direction, if a byte of it came in.
    std::optional<MonitorLine> lineUnderWay(Direction direction) const;
    // The bytes of text the monitor holds (kept lines and lines under way).
    std::size_t textBytes() const;

private:
    struct Stream
    {
        Direction direction;
        SecretMask records;
        ValueMask values;
        LineBuilder builder;
        explicit Stream(Direction d);
    };

    void feed(Stream &stream, std::int64_t timeMs, std::string_view bytes);
    void take(Stream &stream, std::vector<MaskedPiece> &pieces);
    void end(Stream &stream);
    void addBuilt(Stream &stream);
    void add(MonitorLine line);

    Stream received_;
    Stream sent_;
    std::vector<std::string> shownSecrets_; // the secret values as they look once shown
    std::deque<MonitorLine> lines_;
    std::uint64_t dropped_ = 0;
    std::uint64_t rewrites_ = 0;
    std::size_t keptTextBytes_ = 0;
    std::vector<BuiltLine> built_; // scratch
};

// What a line is, from its direction and what it shows.
LineKind KindOf(Direction direction, std::string_view text);

} // namespace igate::monitor
