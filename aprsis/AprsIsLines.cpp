#include "aprsis/AprsIsLines.h"

#include "util/ShownText.h"
#include "util/Utf8.h"

#include <algorithm>

namespace igate::aprsis {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The words of text separated by blanks.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

bool IsCallChar(char c)
{
    return c != ' ' && c != ',' && c != ':' && c != '>' && c != '\t'
           && static_cast<unsigned char>(c) >= 0x20;
}

bool AllCallChars(std::string_view text)
{
    for (const char c : text) {
        if (!IsCallChar(c))
            return false;
    }
    return !text.empty();
}

} // namespace

std::vector<ServerLine> LineReader::feed(std::string_view bytes)
{
    std::vector<ServerLine> lines;
    for (const char c : bytes) {
        if (c == '\n') {
            ServerLine line{std::move(pending_), cutting_};
            if (!cutting_ && !line.text.empty() && line.text.back() == '\r')
                line.text.pop_back();
            if (line.text.size() > kMaxLineText) {
                line.text.resize(kMaxLineText);
                line.cut = true;
            }
            lines.push_back(std::move(line));
            pending_.clear();
            cutting_ = false;
            continue;
        }
        if (cutting_)
            continue;
        // One byte more than the text may hold is kept: it may be the CR of
        // the line end.
        if (pending_.size() == kMaxLineText + 1) {
            pending_.resize(kMaxLineText);
            cutting_ = true;
            continue;
        }
        pending_ += c;
    }
    return lines;
}

std::optional<ServerLine> LineReader::finish()
{
    if (pending_.empty() && !cutting_)
        return std::nullopt;
    const std::vector<ServerLine> last = feed("\n");
    return last.front();
}

std::optional<Banner> ParseBanner(std::string_view line)
{
    if (line.empty() || line.front() != '#')
        return std::nullopt;
    const std::vector<std::string_view> words = Words(line.substr(1));
    if (words.empty() || words.front() == "logresp")
        return std::nullopt;
    Banner banner{std::string(words[0]), {}};
    if (words.size() > 1)
        banner.version = std::string(words[1]);
    return banner;
}

std::optional<LoginResponse> ParseLoginResponse(std::string_view line)
{
    if (line.empty() || line.front() != '#')
        return std::nullopt;
    const std::vector<std::string_view> words = Words(line.substr(1));
    // logresp LOGIN verified, server NAME ...
    if (words.size() < 3 || words[0] != "logresp")
        return std::nullopt;
    LoginResponse response;
    response.login = std::string(words[1]);
    std::string_view status = words[2];
    if (!status.empty() && status.back() == ',')
        status.remove_suffix(1);
    if (status == "verified")
        response.verified = true;
    else if (status != "unverified")
        return std::nullopt;
    if (words.size() >= 5 && words[3] == "server")
        response.server = std::string(words[4]);
    return response;
}

std::optional<Packet> ParsePacket(std::string_view line)
{
    const std::size_t arrow = line.find('>');
    if (arrow == std::string_view::npos)
        return std::nullopt;
    const std::size_t colon = line.find(':', arrow);
    if (colon == std::string_view::npos)
        return std::nullopt;
    Packet packet;
    packet.source = line.substr(0, arrow);
    const std::string_view header = line.substr(arrow + 1, colon - arrow - 1);
    const std::size_t comma = header.find(',');
    packet.destination = header.substr(0, comma);
    if (comma != std::string_view::npos) {
        packet.path = header.substr(comma + 1);
        // Path elements are calls too, separated by commas.
        for (const char c : packet.path) {
            if (c != ',' && !IsCallChar(c))
                return std::nullopt;
        }
        if (packet.path.empty() || packet.path.back() == ','
            || packet.path.find(",,") != std::string_view::npos)
            return std::nullopt;
    }
    if (!AllCallChars(packet.source) || !AllCallChars(packet.destination))
        return std::nullopt;
    packet.payload = line.substr(colon + 1);
    return packet;
}

LineKind KindOfLine(std::string_view line)
{
    if (!line.empty() && line.front() == '#')
        return LineKind::Comment;
    return ParsePacket(line) ? LineKind::Packet : LineKind::Other;
}

std::string PrintableText(std::string_view text, std::size_t maxBytes)
{
    static constexpr std::string_view kEllipsis = "\xe2\x80\xa6";
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = Utf8CharLength(text, i);
        std::string piece;
        if (length > 0 && ShownAsItIs(Utf8CodePoint(text.substr(i, length)))) {
            piece = std::string(text.substr(i, length));
        } else {
            // A byte that is not UTF-8 on its own, the bytes of a character
            // that is not shown together.
            length = std::max<std::size_t>(length, 1);
            for (std::size_t k = i; k < i + length; ++k)
                piece += ByteEscape(static_cast<unsigned char>(text[k]));
        }
        if (out.size() + piece.size() > maxBytes) {
            out += kEllipsis;
            return out;
        }
        out += piece;
        i += length;
    }
    return out;
}

} // namespace igate::aprsis
