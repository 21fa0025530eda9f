#include "monitor/ValueMask.h"

#include <algorithm>

namespace igate::monitor {

void ValueMask::setValues(const std::vector<std::string> &values, std::vector<MaskedPiece> &out)
{
    values_.clear();
    for (const std::string &value : values) {
        if (value.size() >= kMinValueBytes
            && std::find(values_.begin(), values_.end(), value) == values_.end())
            values_.push_back(value);
    }
    // Decide the held tail again, byte by byte with its own times.
    const std::string held = std::move(held_);
    const std::vector<std::int64_t> times = std::move(heldTimes_);
    held_.clear();
    heldTimes_.clear();
    for (std::size_t i = 0; i < held.size(); ++i)
        feed(times[i], std::string_view(held).substr(i, 1), out);
}

void ValueMask::feed(std::int64_t timeMs, std::string_view bytes, std::vector<MaskedPiece> &out)
{
    if (bytes.empty())
        return;
    if (values_.empty() && held_.empty()) {
        out.push_back({timeMs, std::string(bytes), 0});
        return;
    }
    scan(timeMs, bytes, out, false);
}

void ValueMask::flush(std::vector<MaskedPiece> &out)
{
    // No byte follows: the held tail is decided as it stands.
    const std::string held = std::move(held_);
    const std::vector<std::int64_t> times = std::move(heldTimes_);
    held_.clear();
    heldTimes_.clear();
    for (std::size_t i = 0; i < held.size(); ++i)
        scan(times[i], std::string_view(held).substr(i, 1), out, i + 1 == held.size());
}

void ValueMask::scan(std::int64_t timeMs, std::string_view bytes, std::vector<MaskedPiece> &out,
                     bool atEnd)
{
    const std::string work = held_ + std::string(bytes);
    const std::size_t heldCount = held_.size();
    const auto timeAt = [&](std::size_t i) {
        return i < heldCount ? heldTimes_[i] : timeMs;
    };
    // Bytes [from, to) shown as they are, one piece per arrival time.
    const auto emit = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to;) {
            std::size_t end = i + 1;
            if (i < heldCount) {
                while (end < to && end < heldCount && heldTimes_[end] == heldTimes_[i])
                    ++end;
            } else {
                end = to;
            }
            if (!out.empty() && out.back().maskedBytes == 0 && out.back().timeMs == timeAt(i))
                out.back().bytes.append(work, i, end - i);
            else
                out.push_back({timeAt(i), work.substr(i, end - i), 0});
            i = end;
        }
    };

    std::size_t shownFrom = 0;
    std::size_t p = 0;
    std::size_t holdFrom = work.size();
    while (p < work.size()) {
        std::size_t longest = 0;
        bool mayGrow = false; // a longer value could still match here
        for (const std::string &value : values_) {
            if (work[p] != value[0])
                continue;
            const std::size_t n = std::min(value.size(), work.size() - p);
            if (work.compare(p, n, value, 0, n) != 0)
                continue;
            if (n == value.size())
                longest = std::max(longest, n);
            else if (!atEnd)
                mayGrow = true;
        }
        if (mayGrow) {
            holdFrom = p;
            break;
        }
        if (longest > 0) {
            emit(shownFrom, p);
            out.push_back({timeAt(p), {}, longest});
            p += longest;
            shownFrom = p;
        } else {
            ++p;
        }
    }
    emit(shownFrom, std::min(holdFrom, work.size()));

    std::vector<std::int64_t> times;
    for (std::size_t i = holdFrom; i < work.size(); ++i)
        times.push_back(timeAt(i));
    held_ = holdFrom < work.size() ? work.substr(holdFrom) : std::string();
    heldTimes_ = std::move(times);
}

} // namespace igate::monitor
