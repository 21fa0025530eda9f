#include "tools/SimDevice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace igate::sim {

namespace {

constexpr std::string_view kPrintMarker = "^PRINTCONFIGS^";
constexpr std::string_view kWriteStart = "^WRITECONFIGS^[";
constexpr std::string_view kWriteEnd = "]^WRITECONFIGS^";
constexpr std::size_t kWriteFrameBytes = kWriteStart.size() + kConfigRecordSize + kWriteEnd.size();

constexpr std::string_view kReadyText = "iGate ready\r\n";
constexpr std::string_view kSavedText = "Config saved\r\n";

constexpr const char *kSettingKeys[kFieldCount]
    = {"ssid", "password", "server", "login", "passcode", "filter", "port", "max"};

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// substr that never throws: the part of [offset, offset + width) inside text.
std::string_view Slice(std::string_view text, std::size_t offset, std::size_t width)
{
    if (offset >= text.size())
        return {};
    return text.substr(offset, width);
}

Message Classify(std::string_view line)
{
    if (const std::size_t at = line.find(kWriteStart); at != std::string_view::npos) {
        const std::string_view frame = line.substr(at);
        const bool whole = frame.size() == kWriteFrameBytes && EndsWith(frame, kWriteEnd);
        return {whole ? MessageKind::WriteFrame : MessageKind::BadWriteFrame, std::string(frame),
                at};
    }
    if (EndsWith(line, kPrintMarker)) {
        return {MessageKind::PrintRequest, std::string(kPrintMarker),
                line.size() - kPrintMarker.size()};
    }
    return {MessageKind::Other, std::string(line), 0};
}

std::string Escape(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (byte < 32 || byte == 127) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            i += 1;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && DigitValue(text[i + 2]) >= 0
                   && DigitValue(text[i + 3]) >= 0) {
            out += static_cast<char>(DigitValue(text[i + 2]) * 16 + DigitValue(text[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

int KeyIndex(std::string_view key)
{
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (key == kSettingKeys[i])
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

ConfigTexts DefaultSettings()
{
    return {"HamShack",
            "correct-horse-battery",
            "rotate.aprs2.net",
            "N0CALL-10",
            "13023",
            "m/50",
            "14580",
            "12"};
}

std::vector<Message> MessageReader::feed(std::string_view bytes)
{
    std::vector<Message> messages;
    pending_.append(bytes);
    std::size_t start = 0;
    for (std::size_t end; (end = pending_.find('\n', start)) != std::string::npos;
         start = end + 1) {
        std::string_view line(pending_.data() + start, end - start);
        if (skipping_) {
            skipping_ = false;
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            messages.push_back(Classify(line));
    }
    pending_.erase(0, start);
    if (pending_.size() > kMaxLineBytes) {
        if (!skipping_)
            messages.push_back({MessageKind::Overlong, {}, pending_.size()});
        pending_.clear();
        skipping_ = true;
    }
    return messages;
}

void MessageReader::reset()
{
    pending_.clear();
    skipping_ = false;
}

std::optional<ConfigTexts> DecodeWriteFrame(std::string_view frame)
{
    if (frame.size() != kWriteFrameBytes || frame.substr(0, kWriteStart.size()) != kWriteStart
        || !EndsWith(frame, kWriteEnd)) {
        return std::nullopt;
    }
    const std::string_view record = frame.substr(kWriteStart.size(), kConfigRecordSize);
    ConfigTexts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldLayout &field = kConfigLayout[i];
        texts[i] = std::string(TrimControlAndSpace(Slice(record, field.offset, field.width)));
    }
    return texts;
}

std::string ConfigReply(const ConfigTexts &settings)
{
    return std::string(kReplyStart) + EncodeConfigRecord(settings) + std::string(kReplyEnd);
}

SimDevice::SimDevice(ConfigTexts settings)
    : settings_(std::move(settings))
{
}

std::string SimDevice::answer(const Message &message)
{
    switch (message.kind) {
    case MessageKind::PrintRequest:
        return std::string(kReadyText) + ConfigReply(settings_) + "\r\n";
    case MessageKind::WriteFrame:
        if (const auto texts = DecodeWriteFrame(message.bytes)) {
            settings_ = *texts;
            return std::string(kSavedText);
        }
        return {};
    case MessageKind::BadWriteFrame:
    case MessageKind::Other:
    case MessageKind::Overlong:
        break;
    }
    return {};
}

std::string SimDevice::BootNoise()
{
    // What a board sends while it resets: line noise at the wrong baud rate
    // (zero bytes, bytes that are no UTF-8), then its banner.
    static const char kGarbage[] = "\x00\xff\xfe\x00\x80\xc3\x28\xe2\x82\x00\xf8\x88\x10\x00";
    return std::string(kGarbage, sizeof kGarbage - 1)
           + "\r\nrst:0x1 (POWERON_RESET),boot:0x13\r\n"
             "Simulated iGate booting\r\n";
}

std::string FormatSettings(const ConfigTexts &settings)
{
    std::string text = "# igate-sim settings\n";
    for (std::size_t i = 0; i < kFieldCount; ++i)
        text += std::string(kSettingKeys[i]) + "=" + Escape(settings[i]) + "\n";
    return text;
}

bool ParseSettings(std::string_view text, ConfigTexts &settings, std::string &error)
{
    error.clear();
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        const int index = equals == std::string_view::npos ? -1 : KeyIndex(line.substr(0, equals));
        const auto value
            = equals == std::string_view::npos ? std::nullopt : Unescape(line.substr(equals + 1));
        if (equals != std::string_view::npos && index < 0)
            continue; // a key of a later version
        if (!value) {
            if (error.empty())
                error = "line " + std::to_string(number) + " is not key=value";
            continue;
        }
        settings[static_cast<std::size_t>(index)] = *value;
    }
    return error.empty();
}

bool LoadSettingsFile(const std::string &path, ConfigTexts &settings, std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ParseSettings(text.str(), settings, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SaveSettingsFile(const std::string &path, const ConfigTexts &settings, std::string &error)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << FormatSettings(settings);
        out.flush();
        if (!out) {
            error = temporary + ": cannot write";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace igate::sim
