#include "tools/SimDevice.h"
#include "protocol/FieldRules.h"
#include "protocol/Frames.h"

#include "checks/AprsChecks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace igate::sim {

namespace {

constexpr std::size_t kWriteFrameBytes
    = kWriteFrameStart.size() + kConfigRecordSize + kWriteFrameEnd.size();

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
    if (const std::size_t at = line.find(kWriteFrameStart); at != std::string_view::npos) {
        const std::string_view frame = line.substr(at);
        const bool whole = frame.size() == kWriteFrameBytes && EndsWith(frame, kWriteFrameEnd);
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
    if (frame.size() != kWriteFrameBytes
        || frame.substr(0, kWriteFrameStart.size()) != kWriteFrameStart
        || !EndsWith(frame, kWriteFrameEnd)) {
        return std::nullopt;
    }
    const std::string_view record = frame.substr(kWriteFrameStart.size(), kConfigRecordSize);
    ConfigTexts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const FieldRule &field = kFieldRules[i];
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

std::vector<ConsoleLine> StartupLog(const ConfigTexts &settings, ResetCause cause)
{
    // The boot ROM's lines, as an ESP32 prints them before the firmware runs.
    const std::string reset = cause == ResetCause::Software
                                  ? "rst:0xc (SW_CPU_RESET),boot:0x13 (SPI_FAST_FLASH_BOOT)\r\n"
                                  : "rst:0x1 (POWERON_RESET),boot:0x13 (SPI_FAST_FLASH_BOOT)\r\n";
    std::vector<ConsoleLine> log = {
        {0, "ets Jun  8 2016 00:22:57\r\n\r\n" + reset},
        {2, "configsip: 0, SPIWP:0xee\r\n"
            "clk_drv:0x00,q_drv:0x00,d_drv:0x00,cs0_drv:0x00,hd_drv:0x00,wp_drv:0x00\r\n"
            "mode:DIO, clock div:1\r\n"},
        {5, "load:0x3fff0030,len:1184\r\nload:0x40078000,len:13232\r\n"
            "load:0x40080400,len:3028\r\nentry 0x400805e4\r\n"},
    };
    const std::string &ssid = settings[WifiSsid];
    const std::string &server = settings[AprsServer];
    const std::string &port = settings[AprsServerPort];
    const std::string &login = settings[AprsLogin];
    const std::string &passcode = settings[AprsPasscode];
    const std::string &filter = settings[AprsFilter];
    log.push_back({350, "\r\nESP32 APRS iGate 1.0\r\n"});
    // The dots come one by one on the same line while the network is joined.
    log.push_back({400, "Connecting to Wi-Fi \"" + ssid + "\" "});
    for (int dot = 0; dot < 4; ++dot)
        log.push_back({900 + dot * 300, "."});
    log.push_back({2100, "\r\nWi-Fi connected, IP address 192.168.1.57, signal -61 dBm\r\n"});
    log.push_back({2300, "Connecting to APRS-IS " + server + ":" + port + "\r\n"});
    log.push_back({2700, "APRS-IS: # aprsc 2.1.14-g5e22b37\r\n"});
    std::string loginLine
        = "APRS-IS login: user " + login + " pass " + passcode + " vers ESP32-iGate 1.0";
    if (!filter.empty())
        loginLine += " filter " + filter;
    log.push_back({2750, loginLine + "\r\n"});
    const bool verified = ParseDeviceInteger(passcode) == AprsPasscodeOf(login);
    log.push_back({3100, "APRS-IS: # logresp " + login + (verified ? " verified" : " unverified")
                             + ", server T2SIM\r\n"});
    if (!verified)
        log.push_back({3110, "Warning: APRS-IS did not verify the passcode; nothing will be "
                             "gated to APRS-IS\r\n"});
    log.push_back({3150, "iGate running, at most " + settings[MaxPacketsPerMinute]
                             + " packets per minute to RF\r\n"});
    return log;
}

std::string StatusLine(int count, long long uptimeMs)
{
    // Made-up traffic that only grows: a few packets a period, most gated.
    long long heard = 0;
    long long gated = 0;
    long long toRf = 0;
    for (int i = 1; i <= count; ++i) {
        const int more = (i * 7) % 5 + 1;
        heard += more;
        gated += more - (i % 3 == 0 ? 1 : 0);
        toRf += i % 4 == 0 ? 1 : 0;
    }
    const long long seconds = uptimeMs / 1000;
    char uptime[32];
    std::snprintf(uptime, sizeof uptime, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return "Status: up " + std::string(uptime) + ", heard " + std::to_string(heard)
           + " packets on RF, gated " + std::to_string(gated) + " to APRS-IS, sent "
           + std::to_string(toRf) + " to RF\r\n";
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
