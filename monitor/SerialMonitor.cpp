#include "monitor/SerialMonitor.h"

#include "protocol/ConfigRecord.h"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace igate::monitor {

namespace {

std::string_view Chomp(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return line;
}

// Replaces each occurrence of the forms (longest first) in text by the mask.
bool MaskShown(std::string &text, const std::vector<std::string> &forms)
{
    bool changed = false;
    for (const std::string &form : forms) {
        for (std::size_t at = text.find(form); at != std::string::npos;
             at = text.find(form, at + LineBuilder::kMaskText.size())) {
            text.replace(at, form.size(), LineBuilder::kMaskText);
            changed = true;
        }
    }
    return changed;
}

} // namespace

LineKind KindOf(Direction direction, std::string_view text)
{
    if (direction == Direction::Sent) {
        if (text == Chomp(PrintRequest()))
            return LineKind::PrintRequest;
        if (text.find(kWriteFrameStart) != std::string_view::npos)
            return LineKind::WriteFrame;
    } else if (text.find(kReplyStart) != std::string_view::npos) {
        return LineKind::SettingsReply;
    }
    return LineKind::Text;
}

SerialMonitor::Stream::Stream(Direction d)
    : direction(d)
{
}

SerialMonitor::SerialMonitor()
    : received_(Direction::Received)
    , sent_(Direction::Sent)
{
}

void SerialMonitor::received(std::int64_t timeMs, std::string_view bytes)
{
    feed(received_, timeMs, bytes);
}

void SerialMonitor::sent(std::int64_t timeMs, std::string_view bytes)
{
    feed(sent_, timeMs, bytes);
}

void SerialMonitor::feed(Stream &stream, std::int64_t timeMs, std::string_view bytes)
{
    // A large read (a front end that fell behind) goes through in slices, so
    // that the copies made on the way stay small.
    constexpr std::size_t kSlice = 64 * 1024;
    std::vector<MaskedPiece> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
        const std::string_view slice = bytes.substr(at, kSlice);
        const std::string masked = stream.records.apply(slice);
        pieces.clear();
        stream.values.feed(timeMs, masked, pieces);
        take(stream, pieces);
    }
}

void SerialMonitor::take(Stream &stream, std::vector<MaskedPiece> &pieces)
{
    built_.clear();
    for (const MaskedPiece &piece : pieces) {
        if (piece.maskedBytes > 0)
            stream.builder.feedMask(piece.timeMs, piece.maskedBytes);
        else
            stream.builder.feed(piece.timeMs, piece.bytes, built_);
    }
    addBuilt(stream);
}

void SerialMonitor::end(Stream &stream)
{
    std::vector<MaskedPiece> pieces;
    stream.values.flush(pieces);
    take(stream, pieces);
    stream.builder.finish(built_);
    addBuilt(stream);
}

void SerialMonitor::addBuilt(Stream &stream)
{
    for (BuiltLine &line : built_) {
        // A value put together on screen (a CR, then the rest of it) is
        // masked as well.
        MaskShown(line.text, shownSecrets_);
        const LineKind kind = KindOf(stream.direction, line.text);
        add({line.timeMs, stream.direction, kind, std::move(line.text), line.cutBytes});
    }
    built_.clear();
}

void SerialMonitor::deviceLost(std::int64_t timeMs)
{
    finish();
    add({timeMs, Direction::Received, LineKind::DeviceLost, {}, 0});
}

void SerialMonitor::finish()
{
    end(received_);
    end(sent_);
}

void SerialMonitor::add(MonitorLine line)
{
    keptTextBytes_ += line.text.size();
    lines_.push_back(std::move(line));
    while (lines_.size() > kMaxLines) {
        keptTextBytes_ -= lines_.front().text.size();
        lines_.pop_front();
        ++dropped_;
    }
}

void SerialMonitor::setSecrets(const std::vector<std::string> &values)
{
    for (Stream *stream : {&received_, &sent_}) {
        std::vector<MaskedPiece> pieces;
        stream->values.setValues(values, pieces);
        take(*stream, pieces);
    }
    std::vector<std::string> shown;
    for (const std::string &value : received_.values.values()) {
        std::string form = ShownForm(value);
        if (!form.empty())
            shown.push_back(std::move(form));
    }
    // The longest first, so that a value inside another is not masked on
    // its own first.
    std::sort(shown.begin(), shown.end(),
              [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    // Lines shown before a value was known.
    std::vector<std::string> added;
    for (const std::string &form : shown) {
        if (std::find(shownSecrets_.begin(), shownSecrets_.end(), form) == shownSecrets_.end())
            added.push_back(form);
    }
    shownSecrets_ = std::move(shown);
    bool changed = false;
    for (MonitorLine &line : lines_) {
        const std::size_t before = line.text.size();
        if (MaskShown(line.text, added)) {
            changed = true;
            keptTextBytes_ = keptTextBytes_ - before + line.text.size();
        }
    }
    if (changed)
        ++rewrites_;
}

void SerialMonitor::clear()
{
    std::deque<MonitorLine>().swap(lines_);
    dropped_ = 0;
    keptTextBytes_ = 0;
    received_.builder.clearLine();
    sent_.builder.clearLine();
    ++rewrites_;
#if defined(__GLIBC__)
    // The lines were many small blocks: give the memory back to the system.
    ::malloc_trim(0);
#endif
}

std::optional<MonitorLine> SerialMonitor::lineUnderWay(Direction direction) const
{
    const Stream &stream = direction == Direction::Received ? received_ : sent_;
    const LineBuilder &builder = stream.builder;
    if (!builder.lineStarted())
        return std::nullopt;
    MonitorLine line{builder.lineTime(), direction, LineKind::Text, builder.lineText(),
                     builder.lineCutBytes()};
    MaskShown(line.text, shownSecrets_);
    line.kind = KindOf(direction, line.text);
    return line;
}

std::size_t SerialMonitor::textBytes() const
{
    return keptTextBytes_ + received_.builder.lineText().size() + sent_.builder.lineText().size();
}

} // namespace igate::monitor
