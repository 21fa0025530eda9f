// Settings files: any bytes given to the parser either come back as values
// within the window's limits or as a message naming the file; taken values
// survive being written and read again.

#include "FuzzSupport.h"

#include "settings/SettingsFile.h"

using namespace igate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const QString source = QStringLiteral("fuzz.json");
    for (const MissingKeys missing : {MissingKeys::Allow, MissingKeys::Refuse}) {
        const SettingsParse parse = ParseSettings(json, source, missing);
        FUZZ_CHECK(parse.values.has_value() == parse.error.isEmpty());
        if (!parse.values) {
            FUZZ_CHECK(parse.error.startsWith(source + QStringLiteral(": ")));
            continue;
        }
        ConfigTexts texts;
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            const std::optional<std::string> &value = (*parse.values)[i];
            FUZZ_CHECK(value || missing == MissingKeys::Allow);
            if (!value)
                continue;
            FUZZ_CHECK(value->size() <= kConfigLayout[i].width);
            FUZZ_CHECK(
                CheckSettingValue(static_cast<ConfigField>(i), QString::fromStdString(*value))
                    .isEmpty());
            texts[i] = *value;
        }
        if (missing == MissingKeys::Refuse) {
            // Nothing is lost between the file and the record.
            FUZZ_CHECK(!FindOverflowingField(texts));
            const SettingsParse again = ParseSettings(FormatSettings(texts), source, missing);
            FUZZ_CHECK(again.values && *again.values == *parse.values);
        }
    }
    return 0;
}
