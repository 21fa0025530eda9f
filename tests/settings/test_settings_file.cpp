// Settings files through Qt: reading files, pipes and standard input, and
// writing files whole and private. What a file's contents may be is
// settings_json_tests'.

#include "settings/SettingsFile.h"
#include "tests/support/WindowDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// What the Qt wrapper adds to the rules of settings_json_tests: the bytes of
// a file reach the rules as they are, and a refusal names the file first.
TEST(SettingsParse, TakesTheBytesOfTheFileAsTheyAre)
{
    // The SSID as a JSON escape and as UTF-8 bytes.
    std::string json = FormatSettings(kWindowDefaults).toStdString();
    const std::size_t ssid = json.find("\"MyWIFI\"");
    ASSERT_NE(ssid, std::string::npos) << json;
    json.replace(ssid, 8, "\"Caf\\u00e9 \u00e9\"");
    const SettingsParse parse = ParseSettings(QByteArray::fromStdString(json),
                                              QStringLiteral("good.json"), MissingKeys::Refuse);
    ASSERT_TRUE(parse.values) << parse.error.toStdString();
    EXPECT_TRUE(parse.error.isEmpty());
    ConfigTexts expected = kWindowDefaults;
    expected[WifiSsid] = "Caf\u00e9 \u00e9";
    for (std::size_t i = 0; i < kFieldCount; ++i)
        EXPECT_EQ((*parse.values)[i], expected[i]) << kSettingKeys[i].key;
}

TEST(SettingsParse, RefusalNamesTheFileFirst)
{
    // Six two-byte letters: 12 bytes only if the UTF-8 reached the rules unchanged.
    const SettingsParse parse = ParseSettings(QByteArray(R"({"aprs_login": ")"
                                                         "\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9"
                                                         R"("})"),
                                              QStringLiteral("backup.json"), MissingKeys::Allow);
    EXPECT_FALSE(parse.values);
    EXPECT_EQ(parse.error.toStdString(), "backup.json: aprs_login: at most 10 bytes, not 12");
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

// Quotes, a backslash, UTF-8 and bytes that are not UTF-8 come back the same.
TEST_F(SavedFile, EveryTextLoadsBackUnchanged)
{
    ConfigTexts texts = kWindowDefaults;
    texts[WifiPassword] = "caf\xe9\xff";
    texts[WifiSsid] = "Caf\u00e9 \"Net\" p\\a/ss";
    texts[AprsPasscode] = "-1";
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
