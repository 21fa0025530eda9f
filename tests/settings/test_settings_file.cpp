// Settings files: what is taken, what is refused and why, and how files are
// written.

#include "settings/SettingsFile.h"
#include "tests/support/WindowDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <csignal>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace igate;

using igate::test::kWindowDefaults;

// A whole file of the window's defaults with one key's JSON value replaced
// (or the key left out when value is empty).
std::string FileWith(const std::string &key, const std::string &value)
{
    const std::pair<const char *, const char *> entries[] = {
        {"wifi_ssid", "\"MyWIFI\""},
        {"wifi_password", "\"978675645342\""},
        {"aprs_server", "\"brazil.aprs2.net\""},
        {"aprs_port", "\"14580\""},
        {"aprs_login", "\"PY0XYZ-10\""},
        {"aprs_passcode", "\"60718\""},
        {"aprs_filter", "\"t/poim/PY0XYZ-10/80\""},
        {"max_packets", "\"20\""},
    };
    std::string json = "{";
    for (const auto &[name, defaultValue] : entries) {
        const bool replaced = key == name;
        if (replaced && value.empty())
            continue;
        if (json.size() > 1)
            json += ",";
        json += "\"" + std::string(name) + "\":" + (replaced ? value : defaultValue);
    }
    return json + "}";
}

struct GoodFile
{
    const char *name;
    std::string json;
    MissingKeys missing;
    ConfigField field;                   // the field to look at
    std::optional<std::string> expected; // its value (nullopt: not in the file)
};

// ctest and failures name the case.
void PrintTo(const GoodFile &c, std::ostream *out)
{
    *out << c.name;
}

class GoodFiles : public ::testing::TestWithParam<GoodFile>
{
};

TEST_P(GoodFiles, AreTakenWithTheirValues)
{
    const GoodFile &file = GetParam();
    const SettingsParse parse = ParseSettings(QByteArray::fromStdString(file.json),
                                              QStringLiteral("good.json"), file.missing);
    ASSERT_TRUE(parse.values) << parse.error.toStdString();
    EXPECT_TRUE(parse.error.isEmpty());
    EXPECT_EQ((*parse.values)[file.field], file.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GoodFiles,
    ::testing::Values(
        GoodFile{"defaults", FileWith("", ""), MissingKeys::Refuse, AprsFilter,
                 "t/poim/PY0XYZ-10/80"},
        GoodFile{"port_as_number", FileWith("aprs_port", "14580"), MissingKeys::Refuse,
                 AprsServerPort, "14580"},
        GoodFile{"passcode_as_number", FileWith("aprs_passcode", "60718"), MissingKeys::Refuse,
                 AprsPasscode, "60718"},
        GoodFile{"receive_only_passcode", FileWith("aprs_passcode", "\"-1\""), MissingKeys::Refuse,
                 AprsPasscode, "-1"},
        GoodFile{"receive_only_passcode_number", FileWith("aprs_passcode", "-1"),
                 MissingKeys::Refuse, AprsPasscode, "-1"},
        GoodFile{"max_packets_zero", FileWith("max_packets", "0"), MissingKeys::Refuse,
                 MaxPacketsPerMinute, "0"},
        GoodFile{"max_packets_twenty", FileWith("max_packets", "\"20\""), MissingKeys::Refuse,
                 MaxPacketsPerMinute, "20"},
        GoodFile{"empty_password", FileWith("wifi_password", "\"\""), MissingKeys::Refuse,
                 WifiPassword, ""},
        GoodFile{"ssid_full_width", FileWith("wifi_ssid", "\"" + std::string(30, 'S') + "\""),
                 MissingKeys::Refuse, WifiSsid, std::string(30, 'S')},
        GoodFile{"multibyte_within_bytes", FileWith("wifi_ssid", "\"Caf\\u00e9 \u00e9\""),
                 MissingKeys::Refuse, WifiSsid, "Caf\u00e9 \u00e9"},
        GoodFile{"one_key_for_set", R"({"aprs_filter": "m/50"})", MissingKeys::Allow, AprsFilter,
                 "m/50"},
        GoodFile{"absent_key_for_set", R"({"aprs_filter": "m/50"})", MissingKeys::Allow,
                 WifiPassword, std::nullopt},
        GoodFile{"empty_object_for_set", "{}", MissingKeys::Allow, WifiSsid, std::nullopt},
        // What a device may hold is taken as it is; the checks give hints on it.
        GoodFile{"letters_in_port", FileWith("aprs_port", "\"14a80\""), MissingKeys::Refuse,
                 AprsServerPort, "14a80"},
        GoodFile{"negative_passcode", FileWith("aprs_passcode", "-2"), MissingKeys::Refuse,
                 AprsPasscode, "-2"},
        GoodFile{"max_packets_above_arrows", FileWith("max_packets", "99"), MissingKeys::Refuse,
                 MaxPacketsPerMinute, "99"},
        GoodFile{"max_packets_negative", FileWith("max_packets", "\"-9\""), MissingKeys::Refuse,
                 MaxPacketsPerMinute, "-9"},
        GoodFile{"tab_in_value", FileWith("aprs_filter", "\"m/50\\tx\""), MissingKeys::Refuse,
                 AprsFilter, "m/50\tx"},
        GoodFile{"bytes_as_hex", FileWith("wifi_password", R"({"hex": "E9746531"})"),
                 MissingKeys::Refuse, WifiPassword, "\xe9te1"}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadFile
{
    const char *name;
    std::string json;
    MissingKeys missing;
    const char *key;  // the key the message must name ("" for none)
    const char *rule; // a part of the message that gives the rule
};

// ctest and failures name the case.
void PrintTo(const BadFile &c, std::ostream *out)
{
    *out << c.name;
}

class BadFiles : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(BadFiles, AreRefusedNamingFileKeyAndRule)
{
    const BadFile &file = GetParam();
    const SettingsParse parse = ParseSettings(QByteArray::fromStdString(file.json),
                                              QStringLiteral("backup.json"), file.missing);
    EXPECT_FALSE(parse.values);
    const std::string message = parse.error.toStdString();
    EXPECT_EQ(message.rfind("backup.json: ", 0), 0U) << message;
    EXPECT_NE(message.find(file.key), std::string::npos) << message;
    EXPECT_NE(message.find(file.rule), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BadFiles,
    ::testing::Values(
        BadFile{"not_json", "wifi_ssid=MyWIFI", MissingKeys::Allow, "", "not valid JSON"},
        BadFile{"truncated", R"({"wifi_ssid": "MyWIFI")", MissingKeys::Allow, "", "not valid JSON"},
        BadFile{"array", R"(["MyWIFI"])", MissingKeys::Allow, "", "one JSON object"},
        BadFile{"unknown_key", FileWith("", "").insert(1, "\"wifi_sid\":\"x\","),
                MissingKeys::Refuse, "\"wifi_sid\"", "unknown key"},
        BadFile{"missing_key", FileWith("aprs_filter", ""), MissingKeys::Refuse, "aprs_filter",
                "missing"},
        BadFile{"number_for_text", FileWith("wifi_ssid", "12"), MissingKeys::Refuse, "wifi_ssid",
                "text in quotes"},
        BadFile{"bool_for_number", FileWith("aprs_port", "true"), MissingKeys::Refuse, "aprs_port",
                "whole number"},
        BadFile{"null_value", R"({"aprs_login": null})", MissingKeys::Allow, "aprs_login",
                "text in quotes"},
        BadFile{"fraction", FileWith("max_packets", "2.5"), MissingKeys::Refuse, "max_packets",
                "whole number"},
        BadFile{"too_many_characters", FileWith("aprs_server", "\"" + std::string(31, 's') + "\""),
                MissingKeys::Refuse, "aprs_server", "at most 30 bytes"},
        BadFile{"too_many_bytes",
                FileWith("aprs_login", "\"\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\""),
                MissingKeys::Refuse, "aprs_login", "at most 10 bytes"},
        BadFile{"max_packets_above", FileWith("max_packets", "100"), MissingKeys::Refuse,
                "max_packets", "from -9 to 99"},
        BadFile{"max_packets_empty", FileWith("max_packets", "\"\""), MissingKeys::Refuse,
                "max_packets", "from -9 to 99"},
        BadFile{"line_break", FileWith("aprs_filter", "\"m/50\\nr/1/2/3\""), MissingKeys::Refuse,
                "aprs_filter", "line end"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SettingsFile, FormatsKeysInFileOrderIndentedWithFinalNewline)
{
    EXPECT_EQ(FormatSettings(kWindowDefaults).toStdString(),
              "{\n"
              "    \"wifi_ssid\": \"MyWIFI\",\n"
              "    \"wifi_password\": \"978675645342\",\n"
              "    \"aprs_server\": \"brazil.aprs2.net\",\n"
              "    \"aprs_port\": \"14580\",\n"
              "    \"aprs_login\": \"PY0XYZ-10\",\n"
              "    \"aprs_passcode\": \"60718\",\n"
              "    \"aprs_filter\": \"t/poim/PY0XYZ-10/80\",\n"
              "    \"max_packets\": \"20\"\n"
              "}\n");
}

TEST(SettingsFile, RoundTripKeepsEveryText)
{
    const ConfigTexts texts{"Caf\u00e9 \"Net\"",
                            "p\\a/ss w\u00f6rd",
                            "rotate.aprs2.net",
                            "PY0XYZ-10",
                            "-1",
                            "m/50 b/PY*",
                            "10152",
                            "7"};
    const QString path = QDir::temp().filePath(QStringLiteral("unused.json"));
    const SettingsParse parse = ParseSettings(FormatSettings(texts), path, MissingKeys::Refuse);
    ASSERT_TRUE(parse.values) << parse.error.toStdString();
    for (std::size_t i = 0; i < kFieldCount; ++i)
        EXPECT_EQ((*parse.values)[i], texts[i]) << kSettingKeys[i].key;
}

class SavedFile : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir_.filePath(QLatin1String(name)); }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

TEST_F(SavedFile, IsPrivateAndLoadsBack)
{
    const QString file = path("backup.json");
    QString error;
    ASSERT_TRUE(SaveSettingsFile(file, kWindowDefaults, &error)) << error.toStdString();
    struct stat status
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    const SettingsParse parse = LoadSettingsFile(file, MissingKeys::Refuse);
    ASSERT_TRUE(parse.values) << parse.error.toStdString();
    EXPECT_EQ((*parse.values)[AprsPasscode], std::optional<std::string>("60718"));
}

// A write that fails half-way (here the file size limit) leaves the old file
// as it was and no temporary file behind.
TEST_F(SavedFile, FailedWriteKeepsTheOldFile)
{
    const QString file = path("backup.json");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
    }
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool saved_ok = SaveSettingsFile(file, kWindowDefaults, &error);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(saved_ok);
    EXPECT_TRUE(error.startsWith(file)) << error.toStdString();
    EXPECT_EQ(contents(file), QByteArray("old\n"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("backup.json")});
}

// A pipe (or a device) is never replaced by a settings file.
TEST_F(SavedFile, NonRegularTargetIsRefusedAndKept)
{
    const QString pipe = path("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    QString error;
    EXPECT_FALSE(SaveSettingsFile(pipe, kWindowDefaults, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a regular file"))) << error.toStdString();
    struct stat status
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0644U);
}

TEST_F(SavedFile, UnreadableAndOversizedFilesAreRefusedByName)
{
    const QString missing = path("missing.json");
    const SettingsParse none = LoadSettingsFile(missing, MissingKeys::Allow);
    EXPECT_FALSE(none.values);
    EXPECT_TRUE(none.error.startsWith(missing + QStringLiteral(": cannot be read")))
        << none.error.toStdString();

    const QString large = path("large.json");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100 * 1024, ' ') + "{}");
    }
    const SettingsParse big = LoadSettingsFile(large, MissingKeys::Allow);
    EXPECT_FALSE(big.values);
    EXPECT_TRUE(big.error.contains(QStringLiteral("larger than"))) << big.error.toStdString();
}

// What is no regular file is refused at once, naming the path and what it
// is: a named pipe nobody writes to would be waited on for ever, and a
// device is never opened (a serial adapter would reset its board).
TEST_F(SavedFile, WhatIsNoRegularFileIsRefusedAtOnce)
{
    const QString pipe = path("pipe.json");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socketPath = path("socket.json");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(static_cast<std::size_t>(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(),
                static_cast<std::size_t>(socketName.size()));
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const QString linkToPipe = path("link.json");
    ASSERT_TRUE(QFile::link(pipe, linkToPipe));

    const std::pair<QString, QString> cases[] = {
        {pipe, pipe + QStringLiteral(": a named pipe, not a settings file")},
        {linkToPipe, linkToPipe + QStringLiteral(": a named pipe, not a settings file")},
        {dir_.path(), dir_.path() + QStringLiteral(": a folder, not a settings file")},
        {QStringLiteral("/dev/null"), QStringLiteral("/dev/null: a device, not a settings file")},
        {socketPath, socketPath + QStringLiteral(": a socket, not a settings file")},
    };
    for (const auto &[file, error] : cases) {
        const SettingsParse parse = LoadSettingsFile(file, MissingKeys::Refuse);
        EXPECT_FALSE(parse.values) << file.toStdString();
        EXPECT_TRUE(parse.error.startsWith(error)) << parse.error.toStdString();
        EXPECT_TRUE(parse.error.contains(QStringLiteral("standard input, given as -")))
            << parse.error.toStdString();
    }
    close(listener);
}

// A pipe that delivers the file in two pieces, the second only once the
// reader has taken the first (as over ssh): the whole text is parsed.
TEST(SettingsStream, SlowPipeIsReadToItsEnd)
{
    const std::string json = FormatSettings(kWindowDefaults).toStdString();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread writer([&] {
        const std::size_t half = json.size() / 2;
        EXPECT_EQ(write(fds[1], json.data(), half), static_cast<ssize_t>(half));
        for (int waiting = 1; waiting > 0;) {
            ioctl(fds[0], FIONREAD, &waiting);
            std::this_thread::yield();
        }
        EXPECT_EQ(write(fds[1], json.data() + half, json.size() - half),
                  static_cast<ssize_t>(json.size() - half));
        close(fds[1]);
    });
    std::FILE *stream = fdopen(fds[0], "rb");
    ASSERT_NE(stream, nullptr);
    const SettingsParse parse
        = ReadSettingsStream(stream, QStringLiteral("standard input"), MissingKeys::Refuse);
    writer.join();
    std::fclose(stream);
    ASSERT_TRUE(parse.values) << parse.error.toStdString();
    EXPECT_EQ((*parse.values)[AprsFilter], kWindowDefaults[AprsFilter]);
}

TEST_F(SavedFile, BytesThatAreNotUtf8LoadBackUnchanged)
{
    ConfigTexts texts = kWindowDefaults;
    texts[WifiPassword] = "caf\xe9\xff";
    texts[WifiSsid] = "Caf\u00e9";
    const QString file = path("odd.json");
    QString error;
    ASSERT_TRUE(SaveSettingsFile(file, texts, &error)) << error.toStdString();
    EXPECT_TRUE(contents(file).contains(R"("wifi_password": {"hex": "636166e9ff"})"));
    const SettingsParse parse = LoadSettingsFile(file, MissingKeys::Refuse);
    ASSERT_TRUE(parse.values) << parse.error.toStdString();
    for (std::size_t i = 0; i < kFieldCount; ++i)
        EXPECT_EQ((*parse.values)[i], texts[i]) << kFieldRules[i].key;
}

} // namespace
