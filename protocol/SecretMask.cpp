#include "protocol/SecretMask.h"

#include "protocol/ConfigRecord.h"
#include "protocol/FieldRules.h"

#include <algorithm>

namespace igate {

namespace {

constexpr std::size_t kLongestMarker = std::max(kReplyStart.size(), kWriteFrameStart.size());

bool IsSecretOffset(std::size_t offset)
{
    for (const FieldRule &rule : kFieldRules) {
        if (rule.secret && offset >= rule.offset && offset < rule.offset + rule.width)
            return true;
    }
    return false;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

std::string SecretMask::apply(std::string_view bytes)
{
    std::string out(bytes);
    for (char &c : out) {
        if (c == '\0')
            continue;
        const char original = c;
        bool secret = false;
        for (long &offset : recordOffsets_) {
            secret = secret || IsSecretOffset(static_cast<std::size_t>(offset));
            ++offset;
        }
        if (secret)
            c = '*';
        recordOffsets_.erase(std::remove(recordOffsets_.begin(), recordOffsets_.end(),
                                         static_cast<long>(kConfigRecordSize)),
                             recordOffsets_.end());
        recent_ += original;
        if (recent_.size() > kLongestMarker)
            recent_.erase(0, recent_.size() - kLongestMarker);
        // The two markers cannot end at the same byte: "^CONFIGS^[" is no
        // tail of "^WRITECONFIGS^[".
        if (EndsWith(recent_, kReplyStart) || EndsWith(recent_, kWriteFrameStart))
            recordOffsets_.push_back(0);
    }
    return out;
}

std::string MaskSecrets(std::string_view stream)
{
    return SecretMask().apply(stream);
}

} // namespace igate
