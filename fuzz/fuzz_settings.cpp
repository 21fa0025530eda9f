// Settings files: any bytes given to the parser either come back as values
// the record can carry or as a one-line message naming what was wrong; taken values
// survive being written to a file and read again byte for byte, and a whole
// backup encodes to a record that holds no message marker.

#include "FuzzSupport.h"

#include "settings/SettingsJson.h"

#include <string_view>

using namespace igate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char *>(data), size);
    for (const MissingKeys missing : {MissingKeys::Allow, MissingKeys::Refuse}) {
        const SettingsJsonParse parse = ParseSettingsJson(json, missing);
        FUZZ_CHECK(parse.values.has_value() == parse.error.empty());
        if (!parse.values) {
            // One line in the program's own words: what the file holds is
            // shown escaped, and the JSON library's own report never passes.
            const std::string message = FormatMessage(parse.error);
            FUZZ_CHECK(!message.empty());
            FUZZ_CHECK(message.find('\n') == std::string::npos);
            for (const std::string_view library : {"exception", "syntax error", "overflow"}) {
                if (json.find(library) == std::string_view::npos)
                    FUZZ_CHECK(message.find(library) == std::string::npos);
            }
            continue;
        }
        ConfigTexts texts;
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            const std::optional<std::string> &value = (*parse.values)[i];
            FUZZ_CHECK(value || missing == MissingKeys::Allow);
            if (!value)
                continue;
            FUZZ_CHECK(!FindUnencodableValue(static_cast<ConfigField>(i), *value));
            texts[i] = *value;
        }
        if (missing == MissingKeys::Refuse) {
            // Nothing is lost or changed between the file and the record.
            FUZZ_CHECK(!FindUnencodableField(texts));
            const SettingsJsonParse again = ParseSettingsJson(FormatSettingsJson(texts), missing);
            FUZZ_CHECK(again.values && *again.values == *parse.values);
            const std::string frame = BuildWriteFrame(texts);
            FUZZ_CHECK(frame.find("]^") == 15 + kConfigRecordSize);
            FUZZ_CHECK(frame.find("^CONFIGS^[") == std::string::npos);
            FUZZ_CHECK(frame.find("^PRINTCONFIGS^") == std::string::npos);
        }
    }
    return 0;
}
