#include "monitor/LineBuilder.h"

#include "util/ShownText.h"
#include "util/Utf8.h"

namespace igate::monitor {

namespace {

enum class Utf8Start { Whole, Prefix, Invalid };

// Whether bytes (1 to 4, starting with a byte of 0x80 or more) are a whole
// well-formed character, the start of one, or neither. The library's rule
// decides: bytes are a start when one of the continuations that open every
// lead byte's range completes them.
Utf8Start ClassifyUtf8Start(std::string_view bytes)
{
    if (Utf8CharLength(bytes, 0) == bytes.size())
        return Utf8Start::Whole;
    if (bytes.size() >= 4)
        return Utf8Start::Invalid;
    for (const char second : {'\x80', '\x90', '\xA0'}) {
        char probe[4] = {'\x80', second, '\x80', '\x80'};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            probe[i] = bytes[i];
        if (Utf8CharLength(std::string_view(probe, 4), 0) > bytes.size())
            return Utf8Start::Prefix;
    }
    return Utf8Start::Invalid;
}

// The monitor keeps a tab, as a terminal does; everything else follows the
// one rule.
bool MonitorShows(char32_t code)
{
    return code == U'\t' || ShownAsItIs(code);
}

bool IsPlainAscii(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

} // namespace

void LineBuilder::feed(std::int64_t timeMs, std::string_view bytes, std::vector<BuiltLine> &done)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Most of what a device prints: printable ASCII appended at the end
        // of a line that is neither cut nor being overwritten.
        if (pending_.empty() && cut_ == 0 && cursor_ == cells_.size()
            && IsPlainAscii(static_cast<unsigned char>(bytes[i]))) {
            begin(timeMs);
            std::size_t end = i;
            const std::size_t room = kMaxLineBytes - textSize_;
            while (end < bytes.size() && end - i < room
                   && IsPlainAscii(static_cast<unsigned char>(bytes[end])))
                ++end;
            if (end > i) {
                for (std::size_t k = i; k < end; ++k)
                    cells_.push_back({{bytes[k]}, 1});
                textSize_ += end - i;
                cursor_ = cells_.size();
                i = end;
                continue;
            }
        }
        takeByte(timeMs, static_cast<unsigned char>(bytes[i]), done);
        ++i;
    }
}

void LineBuilder::feedMask(std::int64_t timeMs, std::size_t maskedBytes)
{
    flushPending(); // a mask never completes a character
    begin(timeMs);
    if (cut_ == 0 && cursor_ == cells_.size() && textSize_ + kMaskText.size() > kMaxLineBytes) {
        cut_ += maskedBytes;
        return;
    }
    const std::string_view bullet = kMaskText.substr(0, kMaskText.size() / 4);
    put(bullet, maskedBytes);
    for (int k = 1; k < 4; ++k)
        put(bullet, 0);
}

void LineBuilder::finish(std::vector<BuiltLine> &done)
{
    flushPending();
    if (started_)
        endLine(done);
}

std::string LineBuilder::lineText() const
{
    std::string text;
    text.reserve(textSize_);
    for (const Cell &cell : cells_)
        text.append(cell.bytes, cell.size);
    return text;
}

void LineBuilder::clearLine()
{
    textSize_ = 0;
    std::vector<Cell>().swap(cells_);
    cursor_ = 0;
    cut_ = 0;
    started_ = !pending_.empty(); // the unfinished character starts the next text
}

void LineBuilder::begin(std::int64_t timeMs)
{
    if (!started_) {
        started_ = true;
        time_ = timeMs;
    }
}

void LineBuilder::takeByte(std::int64_t timeMs, unsigned char byte, std::vector<BuiltLine> &done)
{
    begin(timeMs);
    if (cut_ > 0 && byte != '\n') {
        ++cut_;
        return;
    }
    if (!pending_.empty()) {
        pending_ += static_cast<char>(byte);
        switch (ClassifyUtf8Start(pending_)) {
        case Utf8Start::Whole: {
            const std::string character = std::move(pending_);
            pending_.clear();
            putCharacter(character);
            return;
        }
        case Utf8Start::Prefix:
            return;
        case Utf8Start::Invalid: {
            // The first byte is shown on its own; the others start afresh.
            const std::string rest = pending_.substr(1);
            putEscaped(static_cast<unsigned char>(pending_[0]));
            pending_.clear();
            for (const char c : rest)
                takeByte(timeMs, static_cast<unsigned char>(c), done);
            return;
        }
        }
    }
    if (byte == '\n') {
        endLine(done);
    } else if (byte == '\r') {
        cursor_ = 0;
    } else if (byte < 0x80) {
        const char c = static_cast<char>(byte);
        if (MonitorShows(byte))
            put(std::string_view(&c, 1), 1);
        else
            putEscaped(byte);
    } else {
        pending_ = static_cast<char>(byte);
        if (ClassifyUtf8Start(pending_) == Utf8Start::Invalid) {
            pending_.clear();
            putEscaped(byte);
        }
    }
}

void LineBuilder::putCharacter(std::string_view character)
{
    if (MonitorShows(Utf8CodePoint(character))) {
        put(character, character.size());
        return;
    }
    for (const char c : character)
        putEscaped(static_cast<unsigned char>(c));
}

void LineBuilder::putEscaped(unsigned char byte)
{
    put(ByteEscape(byte), 1);
}

void LineBuilder::put(std::string_view unit, std::size_t inputBytes)
{
    Cell cell{{}, static_cast<std::uint8_t>(unit.size())};
    for (std::size_t i = 0; i < unit.size(); ++i)
        cell.bytes[i] = unit[i];
    // Appended at the end, or overwriting a character after a CR.
    const std::size_t replaced = cursor_ < cells_.size() ? cells_[cursor_].size : 0;
    if (cut_ > 0 || textSize_ - replaced + unit.size() > kMaxLineBytes) {
        cut_ += inputBytes;
        return;
    }
    textSize_ = textSize_ - replaced + unit.size();
    if (cursor_ < cells_.size())
        cells_[cursor_] = cell;
    else
        cells_.push_back(cell);
    ++cursor_;
}

void LineBuilder::flushPending()
{
    const std::string bytes = std::move(pending_);
    pending_.clear();
    for (const char c : bytes)
        putEscaped(static_cast<unsigned char>(c));
}

void LineBuilder::endLine(std::vector<BuiltLine> &done)
{
    done.push_back({time_, lineText(), cut_});
    textSize_ = 0;
    cells_.clear();
    cursor_ = 0;
    cut_ = 0;
    started_ = false;
}

std::string ShownForm(std::string_view value)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return {};
    LineBuilder builder;
    std::vector<BuiltLine> lines;
    builder.feed(0, value, lines);
    builder.finish(lines);
    return lines.size() == 1 && lines.front().cutBytes == 0 ? lines.front().text : std::string();
}

} // namespace igate::monitor
