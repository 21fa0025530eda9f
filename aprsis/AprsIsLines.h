#pragma once

// The lines an APRS-IS server sends: CR LF text lines of at most 512 bytes
// (line end included); lines starting with '#' are the server's comments (its
// banner, the login response, keep-alives), every other line is a packet in
// TNC2 text, SOURCE>DEST,PATH:payload. Any byte value may come; nothing here
// assumes UTF-8. Standard library only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace igate::aprsis {

// The longest line, its CR LF included.
inline constexpr std::size_t kMaxLineBytes = 512;
// What is kept of a longer line: the bytes before where its CR LF would go.
inline constexpr std::size_t kMaxLineText = kMaxLineBytes - 2;

struct ServerLine
{
    std::string text; // without its line end; at most kMaxLineText bytes
    bool cut = false; // the line was longer: the rest was dropped
};

// Cuts a byte stream into lines. A line ends at LF; a CR right before the LF
// belongs to the line end (a lone LF is taken as a line end too, a CR
// elsewhere is part of the line). A line longer than kMaxLineBytes keeps its
// first kMaxLineText bytes and is marked cut; the rest up to its end is
// dropped, so memory never grows with what a server sends.
class LineReader
{
public:
    // The lines completed by bytes, in order.
    std::vector<ServerLine> feed(std::string_view bytes);
    // The unfinished last line when the stream ends (the server closed), if
    // any bytes of it came.
    std::optional<ServerLine> finish();

private:
    std::string pending_;
    bool cutting_ = false; // dropping the rest of a line that was too long
};

// "# aprsc 2.1.19-g730c5c0": the software's name and version. The first
// comment a server sends names them; a keep-alive repeats them with the date
// and the server's name after.
struct Banner
{
    std::string software;
    std::string version; // empty when the line names none
};
std::optional<Banner> ParseBanner(std::string_view line);

// "# logresp N0CALL-15 verified, server T2TEST" (more words may follow the
// server's name).
struct LoginResponse
{
    std::string login;
    bool verified = false;
    std::string server; // empty when the line names none
};
std::optional<LoginResponse> ParseLoginResponse(std::string_view line);

// SOURCE>DEST,PATH:payload. Source and destination are non-empty and hold
// no blank, comma, colon or '>'; the path may be empty; the payload may be
// empty and hold anything.
struct Packet
{
    std::string_view source;
    std::string_view destination;
    std::string_view path; // without the comma before it
    std::string_view payload;
};
std::optional<Packet> ParsePacket(std::string_view line);

enum class LineKind { Comment, Packet, Other };
LineKind KindOfLine(std::string_view line);

// A server's text made safe to show: a UTF-8 character stays when
// ShownAsItIs (util/ShownText.h) shows it; the bytes of any other (controls,
// line separators, the byte order mark, bidirectional controls) and every
// byte that is not UTF-8 become \xnn each. At most maxBytes of the result,
// cut between characters, "…" marking a cut.
std::string PrintableText(std::string_view text, std::size_t maxBytes = 120);

} // namespace igate::aprsis
