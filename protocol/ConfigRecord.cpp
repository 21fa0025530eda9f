#include "protocol/ConfigRecord.h"

// Placeholder: replaced by the real implementation.
namespace igate {
const std::array<FieldLayout, kFieldCount> kConfigLayout{};
std::vector<std::string> SplitText(std::string_view, std::string_view, int)
{
    return {};
}
std::string EncodeConfigRecord(const ConfigTexts &)
{
    return {};
}
std::optional<FieldOverflow> FindOverflowingField(const ConfigTexts &)
{
    return std::nullopt;
}
std::string DescribeOverflow(const FieldOverflow &)
{
    return {};
}
std::string BuildWriteFrame(const ConfigTexts &)
{
    return {};
}
std::string_view PrintRequest()
{
    return "^PRINTCONFIGS^\n";
}
bool HasConfigReply(std::string_view)
{
    return false;
}
ReplyExtraction ExtractConfigReply(std::string_view)
{
    return {};
}
DecodeStatus DecodeConfigRecord(std::string_view, ConfigTarget &)
{
    return DecodeStatus::BadData;
}
std::optional<long long> ParseDeviceInteger(std::string_view)
{
    return std::nullopt;
}
std::string_view TrimControlAndSpace(std::string_view text)
{
    return text;
}
} // namespace igate
