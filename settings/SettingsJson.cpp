#include "settings/SettingsJson.h"

#include "util/Ascii.h"

#include "util/NearestName.h"
#include "util/ShownName.h"
#include "util/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace igate {

namespace {

constexpr char kContext[] = "SettingsFile";

constexpr std::array<SettingKey, kFieldCount> MakeSettingKeys()
{
    std::array<SettingKey, kFieldCount> keys{};
    for (std::size_t i = 0; i < kFieldCount; ++i)
        keys[i] = {RuleOf(kShownOrder[i]).key, kShownOrder[i]};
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

// "-123", "18446744073709551616": an optional minus and digits only.
bool IsWholeNumberText(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return IsAsciiDigits(text);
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

// "line 3, column 5" of a byte offset: lines counted from 1 at each LF,
// columns in characters from 1.
Message LineAndColumn(std::string_view json, std::size_t offset)
{
    offset = std::min(offset, json.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (json[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(json[i]) & 0xc0) != 0x80) {
            ++column;
        }
    }
    return Problem(IGATE_TR("SettingsFile", "line %1, column %2"), std::to_string(line),
                   std::to_string(column));
}

// What the parser found wrong, in the program's words, from the parts of
// its report that name it ("unexpected end of input", "invalid literal" ...);
// nothing when it says nothing more than where.
std::optional<Message> SyntaxProblem(std::string_view report)
{
    if (report.find("unexpected end of input") != std::string_view::npos)
        return Problem(IGATE_TR("SettingsFile", "the text ends too early"));
    if (report.find("control character") != std::string_view::npos)
        return Problem(IGATE_TR("SettingsFile", "a text in quotes holds a control character, "
                                                "which JSON writes as an escape such as \\n"));
    if (report.find("after backslash") != std::string_view::npos
        || report.find("\\u") != std::string_view::npos)
        return Problem(IGATE_TR("SettingsFile", "a backslash starts no escape that JSON knows"));
    if (report.find("invalid literal") != std::string_view::npos)
        return Problem(IGATE_TR("SettingsFile", "a word that is no JSON value (texts go in double "
                                                "quotes)"));
    if (report.find("invalid number") != std::string_view::npos)
        return Problem(IGATE_TR("SettingsFile", "a number JSON cannot read"));
    return std::nullopt;
}

// What the parser says it expected there, in the program's words.
std::optional<Message> SyntaxExpected(std::string_view report)
{
    const std::size_t at = report.rfind("; expected ");
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view token = report.substr(at + std::string_view("; expected ").size());
    // After a value inside braces or brackets a comma may come as well: the
    // parser names only the closing one, but a comma left out is the usual
    // mistake.
    const bool afterValue = report.find("while parsing object -") != std::string_view::npos
                            || report.find("while parsing array -") != std::string_view::npos;
    if (afterValue && (token == "'}'" || token == "']'"))
        return Problem(IGATE_TR("SettingsFile", "\"%1\" or \"%2\""), ",",
                       std::string(token.substr(1, 1)));
    for (const std::string_view punctuation : {"'}'", "']'", "':'", "','", "'{'", "'['"}) {
        if (token == punctuation)
            return Problem(IGATE_TR("SettingsFile", "\"%1\""), std::string(token.substr(1, 1)));
    }
    if (token == "string literal")
        return Problem(IGATE_TR("SettingsFile", "a key in double quotes"));
    if (token == "end of input")
        return Problem(IGATE_TR("SettingsFile", "the end of the text"));
    if (token.find("literal") != std::string_view::npos)
        return Problem(IGATE_TR("SettingsFile", "a value"));
    return std::nullopt;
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
    bool number_float(number_float_t value, const string_t &text) override
    {
        if (place_ != Place::Settings || !RuleOf(*field_).digitsOnly)
            return wrongType();
        // A whole number too large for 64 bits is written as it is: the
        // field's own rule then says how long it may be.
        if (IsWholeNumberText(text))
            return number(text);
        if (std::floor(value) != value)
            return fail(Problem(IGATE_TR("SettingsFile", "%1: must be a whole number"), keyName()));
        if (std::fabs(value) >= 1e15)
            return tooLarge(text);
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
    bool tooLarge(const std::string &text);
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

// A number no field can hold, by the rule of the field it was given for.
bool SettingsReader::tooLarge(const std::string &text)
{
    const FieldRule &rule = RuleOf(*field_);
    if (rule.isInteger) {
        FieldRefusal refusal;
        refusal.field = *field_;
        refusal.reason = RefusalReason::NotAnInteger;
        return fail(Problem(IGATE_TR("SettingsFile", "%1: %2 is not %3"), keyName(),
                            ShownName(text), DescribeRefusalRule(refusal)));
    }
    return fail(Problem(IGATE_TR("SettingsFile", "%1: the number %2 is too large: the device "
                                                 "keeps at most %3 digits"),
                        keyName(), ShownName(text), std::to_string(rule.width)));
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
    if (!field_) {
        if (const auto nearest = NearestName(name, SettingKeyNames()))
            return fail(Problem(IGATE_TR("SettingsFile",
                                         "\"%1\": unknown key; did you mean %2? (the keys are "
                                         "%3)"),
                                ShownName(name), *nearest, SettingKeyListText()));
        return fail(Problem(IGATE_TR("SettingsFile", "\"%1\": unknown key (the keys are %2)"),
                            ShownName(name), SettingKeyListText()));
    }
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

bool SettingsReader::parse_error(std::size_t position, const std::string &lastToken,
                                 const nlohmann::detail::exception &exception)
{
    const std::size_t invalid = FirstInvalidUtf8(json_);
    if (invalid != std::string_view::npos && invalid <= position) {
        if (awaitingValue_ && field_)
            return fail(Problem(IGATE_TR("SettingsFile",
                                         "%1: not valid UTF-8 text; write bytes that are not "
                                         "UTF-8 as {\"hex\": \"...\"}"),
                                keyName()));
        return fail(Problem(IGATE_TR("SettingsFile", "not valid UTF-8 text at %1"),
                            LineAndColumn(json_, invalid)));
    }
    // A number beyond what a double holds (1e400) is a value of the key
    // before it.
    constexpr int kNumberOverflow = 406;
    if (exception.id == kNumberOverflow) {
        if (place_ == Place::Settings && awaitingValue_ && field_ && RuleOf(*field_).digitsOnly)
            return tooLarge(lastToken);
        return wrongType();
    }
    // Where it went wrong: at the end for a text that ends too early, at the
    // start of a text in quotes or a number that cannot stand where it does
    // (the parser's last token then is that whole text or number), else at
    // the byte the parser stopped at (its position counts the bytes read).
    const std::string_view report = exception.what();
    std::size_t offset = position > 0 ? position - 1 : 0;
    if (report.find("unexpected end of input") != std::string_view::npos)
        offset = json_.size();
    else if ((report.find("unexpected string literal") != std::string_view::npos
              || report.find("unexpected number literal") != std::string_view::npos)
             && lastToken.size() <= position)
        offset = position - lastToken.size();
    const Message where = LineAndColumn(json_, offset);
    const std::optional<Message> problem = SyntaxProblem(report);
    const std::optional<Message> expected = SyntaxExpected(report);
    if (problem && expected)
        return fail(Problem(IGATE_TR("SettingsFile", "not valid JSON at %1: %2; expected %3"),
                            where, *problem, *expected));
    if (problem)
        return fail(Problem(IGATE_TR("SettingsFile", "not valid JSON at %1: %2"), where, *problem));
    if (expected)
        return fail(Problem(IGATE_TR("SettingsFile", "not valid JSON at %1: expected %2"), where,
                            *expected));
    return fail(Problem(IGATE_TR("SettingsFile", "not valid JSON at %1"), where));
}

} // namespace

const std::array<SettingKey, kFieldCount> kSettingKeys = MakeSettingKeys();

const char *SettingKeyForField(ConfigField field)
{
    return field < kFieldCount ? RuleOf(field).key : "";
}

std::vector<std::string_view> SettingKeyNames()
{
    std::vector<std::string_view> names;
    for (const SettingKey &key : kSettingKeys)
        names.emplace_back(key.key);
    return names;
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
