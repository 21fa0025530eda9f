#pragma once

// Known secret values found in a byte stream, wherever the stream is cut
// (standard library only).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace igate::monitor {

// A stretch of the stream: bytes to show as they are, or one masked value.
struct MaskedPiece
{
    std::int64_t timeMs = 0;     // when its first byte arrived
    std::string bytes;           // empty for a masked value
    std::size_t maskedBytes = 0; // the masked value's length, or 0
};

// Finds every occurrence of the given values in a stream fed in pieces and
// puts a mask in its place. Where occurrences overlap, the leftmost wins,
// then the longest. A tail that could still be the start of a value is held
// back until the next bytes decide it (so at most the longest value's length
// less one byte), or until flush(). Values shorter than kMinValueBytes are
// ignored: they would mask ordinary text.
class ValueMask
{
public:
    static constexpr std::size_t kMinValueBytes = 4;

    // The values to mask from now on; what is held back is decided again
    // under them, and what that releases is appended to out.
    void setValues(const std::vector<std::string> &values, std::vector<MaskedPiece> &out);
    const std::vector<std::string> &values() const { return values_; }

    void feed(std::int64_t timeMs, std::string_view bytes, std::vector<MaskedPiece> &out);
    // Releases what is held back, values in it masked (the stream ended or
    // stopped).
    void flush(std::vector<MaskedPiece> &out);
    std::size_t heldBytes() const { return held_.size(); }

private:
    // atEnd: no byte follows these, so nothing is held back.
    void scan(std::int64_t timeMs, std::string_view bytes, std::vector<MaskedPiece> &out,
              bool atEnd);

    std::vector<std::string> values_;
    std::string held_;
    std::vector<std::int64_t> heldTimes_; // arrival of each held byte
};

} // namespace igate::monitor
