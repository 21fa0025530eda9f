#pragma once

// One direction's bytes turned into lines to show, the way a terminal shows
// them (standard library only).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace igate::monitor {

// A finished line: when its first byte arrived, what to show, and how many of
// its bytes were not shown because the line grew too long.
struct BuiltLine
{
    std::int64_t timeMs = 0;
    std::string text;
    std::uint64_t cutBytes = 0;
};

// Turns a byte stream into lines of valid, printable UTF-8:
// - LF ends a line, so CR LF is one line end. A lone CR returns to the start
//   of the line: what follows overwrites the line from its start, one shown
//   character for one, and the rest of the line stays ("12345\rab" shows
//   "ab345"), as on a terminal.
// - A byte that is not part of a printable UTF-8 character is shown as \xnn
//   (util/ShownText.h), one shown character that a later CR may overwrite:
//   every byte of a character ShownAsItIs does not show, but TAB (controls,
//   NUL included, DEL, the C1 controls, the line and paragraph separators
//   U+2028/U+2029, the byte order mark and the bidirectional formatting
//   controls, which would reorder what is shown).
//   A character may come split across several feeds; a sequence that turns
//   out invalid shows each of its bytes.
// - A line's shown text holds at most kMaxLineBytes bytes: the line is cut
//   there, and the rest of it up to its LF (CRs included) is counted, not
//   shown.
// - A mask (a secret value that was recognised) shows as four bullets.
// Each line is stamped with the time of its first byte's feed.
class LineBuilder
{
public:
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::string_view kMaskText = "\u2022\u2022\u2022\u2022";

    // Bytes that arrived at timeMs; each line they finish is appended to done.
    void feed(std::int64_t timeMs, std::string_view bytes, std::vector<BuiltLine> &done);
    // A masked secret value of maskedBytes bytes, in its place in the stream.
    void feedMask(std::int64_t timeMs, std::size_t maskedBytes);
    // Ends the input: the start of an unfinished character shows as \xnn, and
    // a line under way is finished as it is.
    void finish(std::vector<BuiltLine> &done);

    // The line under way: started once a byte of it came in. Its text leaves
    // out the start of a character whose other bytes have not come yet.
    bool lineStarted() const { return started_; }
    std::int64_t lineTime() const { return time_; }
    std::string lineText() const;
    std::size_t lineTextSize() const { return textSize_; }
    std::uint64_t lineCutBytes() const { return cut_; }
    // Forgets what the line under way shows so far; the line goes on from
    // the next byte, stamped anew.
    void clearLine();

private:
    void takeByte(std::int64_t timeMs, unsigned char byte, std::vector<BuiltLine> &done);
    void begin(std::int64_t timeMs);
    void put(std::string_view unit, std::size_t inputBytes);
    void putEscaped(unsigned char byte);
    void putCharacter(std::string_view character);
    void flushPending();
    void endLine(std::vector<BuiltLine> &done);

    // One shown character: a UTF-8 character, an escape or a bullet.
    struct Cell
    {
        char bytes[4];
        std::uint8_t size;
    };

    std::vector<Cell> cells_;
    std::size_t textSize_ = 0; // bytes of the cells together
    std::size_t cursor_ = 0;   // the cell the next character goes into
    bool started_ = false;
    std::int64_t time_ = 0;
    std::uint64_t cut_ = 0;
    std::string pending_; // the first bytes of a character still coming
};

// What the bytes of value look like once shown, when they stay on one line
// (they hold no LF or CR); empty otherwise.
std::string ShownForm(std::string_view value);

} // namespace igate::monitor
