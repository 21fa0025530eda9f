#include "settings/SettingsJson.h"

#include "util/Utf8.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace igate {

namespace {

constexpr char kContext[] = "SettingsFile";

constexpr std::array<SettingKey, kFieldCount> MakeSettingKeys()
{
    std::array<SettingKey, kFieldCount> keys{};
    for (std::size_t i = 0; i < kFieldCount; ++i)
        keys[i] = {RuleOf(kFileKeyOrder[i]).key, kFileKeyOrder[i]};
    return keys;
}

template<typename... Args>
Message Problem(const char *text, Args &&...args)
{
    return MakeMessage(kContext, text, std::forward<Args>(args)...);
}

Message KeyRule(ConfigField field, const Message &rule)
{
    return Problem(IGATE_TR("SettingsFile", "%1: %2"), SettingKeyForField(field), rule);
}

std::optional<std::string> HexBytes(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = DigitValue(hex[i]);
        const int low = DigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string HexOf(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// nlohmann's description of a parse error without its prefix and position.
std::string ParseErrorText(const std::string &what)
{
    const std::size_t column = what.find("column ");
    const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// Walks the JSON events and collects the values; the first problem stops it.
class SettingsReader final : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit SettingsReader(std::string_view json)
        : json_(json)
    {
    }

    bool null() override { return wrongType(); }
    bool boolean(bool) override { return wrongType(); }
    bool number_integer(number_integer_t value) override { return number(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(std::to_string(value)); }
    bool number_float(number_float_t value, const string_t &) override
    {
        if (place_ != Place::Settings || !RuleOf(*field_).digitsOnly)
            return wrongType();
        if (std::floor(value) != value || std::fabs(value) >= 1e15)
            return fail(Problem(IGATE_TR("SettingsFile", "%1: must be a whole number"), keyName()));
        return number(std::to_string(static_cast<long long>(value)));
    }
    bool string(string_t &value) override;
    bool binary(binary_t &) override { return wrongType(); }
    bool start_object(std::size_t) override;
    bool key(string_t &name) override;
    bool end_object() override;
    bool start_array(std::size_t) override { return wrongType(); }
    bool end_array() override { return false; }
    bool parse_error(std::size_t position, const std::string &,
                     const nlohmann::detail::exception &error) override;

    SettingValues values;
    Message error;

private:
    enum class Place { Start, Settings, HexObject };

    const char *keyName() const { return field_ ? SettingKeyForField(*field_) : ""; }
    bool fail(Message message)
    {
        error = std::move(message);
        return false;
    }
    bool wrongType();
    bool number(std::string text);
    bool take(std::string bytes);

    std::string_view json_;
    Place place_ = Place::Start;
    std::optional<ConfigField> field_; // the key whose value comes next
    bool awaitingValue_ = false;
    std::optional<std::string> hex_; // the bytes of {"hex": ...} so far
};

bool SettingsReader::wrongType()
{
    if (place_ == Place::Start)
        return fail(Problem(IGATE_TR("SettingsFile", "must hold one JSON object of settings")));
    if (place_ == Place::HexObject)
        return fail(Problem(IGATE_TR("SettingsFile", "%1: \"hex\" must be a text of hex digits"),
                            keyName()));
    if (RuleOf(*field_).digitsOnly)
        return fail(Problem(
            IGATE_TR("SettingsFile", "%1: must be a text in quotes or a whole number"), keyName()));
    return fail(Problem(IGATE_TR("SettingsFile", "%1: must be a text in quotes"), keyName()));
}

bool SettingsReader::number(std::string text)
{
    if (place_ != Place::Settings || !RuleOf(*field_).digitsOnly)
        return wrongType();
    return take(std::move(text));
}

bool SettingsReader::string(string_t &value)
{
    if (place_ == Place::Start)
        return wrongType();
    if (place_ == Place::Settings)
        return take(std::move(value));
    hex_ = HexBytes(value);
    if (!hex_)
        return fail(Problem(
            IGATE_TR("SettingsFile", "%1: \"hex\" must hold pairs of hex digits (0-9, a-f)"),
            keyName()));
    awaitingValue_ = false;
    return true;
}

bool SettingsReader::take(std::string bytes)
{
    if (const auto rule = RefuseSettingValue(*field_, bytes))
        return fail(KeyRule(*field_, *rule));
    values[*field_] = std::move(bytes);
    awaitingValue_ = false;
    return true;
}

bool SettingsReader::start_object(std::size_t)
{
    if (place_ == Place::Start) {
        place_ = Place::Settings;
        return true;
    }
    if (place_ == Place::HexObject)
        return wrongType();
    place_ = Place::HexObject;
    hex_.reset();
    return true;
}

bool SettingsReader::key(string_t &name)
{
    awaitingValue_ = true;
    if (place_ == Place::HexObject) {
        if (name != "hex" || hex_)
            return fail(Problem(
                IGATE_TR("SettingsFile", "%1: a value in braces holds only \"hex\""), keyName()));
        return true;
    }
    field_ = FieldForKey(name);
    if (!field_)
        return fail(Problem(IGATE_TR("SettingsFile", "\"%1\": unknown key (the keys are %2)"), name,
                            SettingKeyListText()));
    if (values[*field_])
        return fail(Problem(IGATE_TR("SettingsFile", "%1: given twice"), keyName()));
    return true;
}

bool SettingsReader::end_object()
{
    if (place_ != Place::HexObject)
        return true;
    place_ = Place::Settings;
    if (!hex_)
        return fail(
            Problem(IGATE_TR("SettingsFile", "%1: a value in braces must be {\"hex\": \"...\"}"),
                    keyName()));
    awaitingValue_ = true;
    return take(*std::exchange(hex_, std::nullopt));
}

bool SettingsReader::parse_error(std::size_t position, const std::string &,
                                 const nlohmann::detail::exception &exception)
{
    const std::size_t invalid = FirstInvalidUtf8(json_);
    if (invalid != std::string_view::npos && invalid <= position) {
        if (awaitingValue_ && field_)
            return fail(Problem(IGATE_TR("SettingsFile",
                                         "%1: not valid UTF-8 text; write bytes that are not "
                                         "UTF-8 as {\"hex\": \"...\"}"),
                                keyName()));
        return fail(Problem(IGATE_TR("SettingsFile", "not valid UTF-8 text at byte %1"),
                            std::to_string(invalid)));
    }
    return fail(Problem(IGATE_TR("SettingsFile", "not valid JSON: %1 at byte %2"),
                        ParseErrorText(exception.what()), std::to_string(position)));
}

} // namespace

const std::array<SettingKey, kFieldCount> kSettingKeys = MakeSettingKeys();

const char *SettingKeyForField(ConfigField field)
{
    return field < kFieldCount ? RuleOf(field).key : "";
}

std::string SettingKeyListText()
{
    std::string list;
    for (const SettingKey &key : kSettingKeys)
        list += (list.empty() ? "" : ", ") + std::string(key.key);
    return list;
}

std::optional<Message> RefuseSettingValue(ConfigField field, std::string_view value)
{
    if (const auto refusal = FindUnencodableValue(field, value))
        return DescribeRefusalRule(*refusal);
    return std::nullopt;
}

SettingsJsonParse ParseSettingsJson(std::string_view json, MissingKeys missing)
{
    if (json.size() > kMaxSettingsJsonBytes)
        return {std::nullopt,
                Problem(IGATE_TR("SettingsFile", "larger than %1 bytes, not a settings file"),
                        std::to_string(kMaxSettingsJsonBytes))};
    SettingsReader reader(json);
    if (!nlohmann::json::sax_parse(json.begin(), json.end(), &reader))
        return {std::nullopt, reader.error};
    if (missing == MissingKeys::Allow)
        return {reader.values, {}};
    ConfigTexts texts;
    for (const SettingKey &key : kSettingKeys) {
        if (!reader.values[key.field])
            return {std::nullopt,
                    Problem(IGATE_TR("SettingsFile", "%1: missing (all eight keys are needed)"),
                            key.key)};
        texts[key.field] = *reader.values[key.field];
    }
    // A marker may also form across two fields once they stand side by side.
    if (const auto refusal = FindUnencodableField(texts))
        return {std::nullopt, KeyRule(refusal->field, DescribeRefusalRule(*refusal))};
    return {reader.values, {}};
}

std::string FormatSettingsJson(const ConfigTexts &texts)
{
    std::string json = "{\n";
    for (std::size_t i = 0; i < kSettingKeys.size(); ++i) {
        const SettingKey &key = kSettingKeys[i];
        const std::string &text = texts[key.field];
        json += "    \"" + std::string(key.key) + "\": ";
        json += IsValidUtf8(text) ? nlohmann::json(text).dump()
                                  : "{\"hex\": \"" + HexOf(text) + "\"}";
        json += i + 1 < kSettingKeys.size() ? ",\n" : "\n";
    }
    return json + "}\n";
}

} // namespace igate
