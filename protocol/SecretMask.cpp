#include "protocol/SecretMask.h"

#include "protocol/ConfigRecord.h"

#include <algorithm>

namespace igate {

namespace {

bool IsSecretOffset(std::size_t offset)
{
    for (const ConfigField field : {WifiPassword, AprsPasscode}) {
        const FieldLayout &layout = kConfigLayout[field];
        if (offset >= layout.offset && offset < layout.offset + layout.width)
            return true;
    }
    return false;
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
        if (recent_.size() > marker_.size())
            recent_.erase(0, recent_.size() - marker_.size());
        if (recent_ == marker_)
            recordOffsets_.push_back(0);
    }
    return out;
}

} // namespace igate
