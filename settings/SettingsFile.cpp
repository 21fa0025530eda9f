#include "settings/SettingsFile.h"
#include "i18n/Translate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace igate {

namespace {

QString Text(const Message &message)
{
    return Translate(message);
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("SettingsFile", text);
}

SettingsParse Refuse(const QString &source, const QString &what)
{
    return {std::nullopt, source + QStringLiteral(": ") + what};
}

#if defined(Q_OS_UNIX)
QString KindOfMode(mode_t mode)
{
    if (S_ISFIFO(mode))
        return Tr(QT_TRANSLATE_NOOP("SettingsFile", "a named pipe"));
    if (S_ISDIR(mode))
        return Tr(QT_TRANSLATE_NOOP("SettingsFile", "a folder"));
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Tr(QT_TRANSLATE_NOOP("SettingsFile", "a device"));
    if (S_ISSOCK(mode))
        return Tr(QT_TRANSLATE_NOOP("SettingsFile", "a socket"));
    return Tr(QT_TRANSLATE_NOOP("SettingsFile", "a special file"));
}
#endif

} // namespace

std::optional<ConfigField> FieldForSettingKey(const QString &key)
{
    return FieldForKey(key.toStdString());
}

QString SettingKeyList()
{
    return QString::fromStdString(SettingKeyListText());
}

QString CheckSettingValue(ConfigField field, const QString &value)
{
    if (field >= kFieldCount)
        return Tr(QT_TRANSLATE_NOOP("SettingsFile", "not a setting"));
    const std::optional<Message> rule = RefuseSettingValue(field, value.toStdString());
    return rule ? Text(*rule) : QString();
}

SettingsParse ParseSettings(const QByteArray &json, const QString &source, MissingKeys missing)
{
    const SettingsJsonParse parse = ParseSettingsJson(
        std::string_view(json.constData(), static_cast<std::size_t>(json.size())), missing);
    if (!parse.values)
        return Refuse(source, Text(parse.error));
    return {parse.values, {}};
}

SettingsParse ReadSettingsStream(std::FILE *stream, const QString &source, MissingKeys missing)
{
    QByteArray json;
    char buffer[4096];
    // fread returns short only at the end or on an error, however the
    // writer's pieces arrive.
    while (json.size() <= static_cast<qsizetype>(kMaxSettingsJsonBytes)) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream);
        json.append(buffer, static_cast<qsizetype>(got));
        if (got < sizeof buffer)
            break;
    }
    if (std::ferror(stream))
        return Refuse(source, Tr(QT_TRANSLATE_NOOP("SettingsFile", "cannot be read: %1"))
                                  .arg(qt_error_string(errno)));
    return ParseSettings(json, source, missing);
}

namespace {

// "a named pipe", "a folder" ...: what a path is when it is no regular file.
QString KindOfFile(const QFileInfo &info)
{
    if (info.isDir())
        return Tr(QT_TRANSLATE_NOOP("SettingsFile", "a folder"));
#if defined(Q_OS_UNIX)
    struct stat status = {};
    if (::stat(QFile::encodeName(info.filePath()).constData(), &status) == 0)
        return KindOfMode(status.st_mode);
#endif
    return Tr(QT_TRANSLATE_NOOP("SettingsFile", "a special file"));
}

SettingsParse NotARegularFile(const QString &path, const QString &kind)
{
    return Refuse(ShownName(path),
                  Tr(QT_TRANSLATE_NOOP("SettingsFile", "%1, not a settings file: settings are read "
                                                       "from regular files (or from standard "
                                                       "input, given as -)"))
                      .arg(kind));
}

} // namespace

SettingsParse LoadSettingsFile(const QString &path, MissingKeys missing)
{
    if (path == QLatin1String("-"))
        return ReadSettingsStream(stdin, Tr(QT_TRANSLATE_NOOP("SettingsFile", "standard input")),
                                  missing);
    // A named pipe would wait for a writer for ever, a device would be
    // opened (a serial adapter resets its board): only a regular file is
    // opened at all.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return NotARegularFile(path, KindOfFile(info));
    QFile file(path);
#if defined(Q_OS_UNIX)
    // It may have been swapped since: opened without waiting, and looked at
    // again through the handle itself.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refuse(ShownName(path), Tr(QT_TRANSLATE_NOOP("SettingsFile", "cannot be read: %1"))
                                           .arg(qt_error_string(errno)));
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return NotARegularFile(path, KindOfMode(status.st_mode));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refuse(
            ShownName(path),
            Tr(QT_TRANSLATE_NOOP("SettingsFile", "cannot be read: %1")).arg(file.errorString()));
    }
#else
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(
            ShownName(path),
            Tr(QT_TRANSLATE_NOOP("SettingsFile", "cannot be read: %1")).arg(file.errorString()));
#endif
    const QByteArray json = file.read(static_cast<qint64>(kMaxSettingsJsonBytes) + 1);
    return ParseSettings(json, ShownName(path), missing);
}

QByteArray FormatSettings(const ConfigTexts &texts)
{
    return QByteArray::fromStdString(FormatSettingsJson(texts));
}

bool SavePrivateFile(const QString &path, const QByteArray &bytes, const QString &notAFile,
                     QString *error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString &why) {
        if (error)
            *error = ShownName(path) + QStringLiteral(": ") + why;
        file.cancelWriting();
        return false;
    };
    // A device or a pipe would be replaced by the renamed temporary file.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return fail(notAFile);
    if (!file.open(QIODevice::WriteOnly))
        return fail(
            Tr(QT_TRANSLATE_NOOP("SettingsFile", "cannot be written: %1")).arg(file.errorString()));
    // What it holds is for its owner only.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(Tr(QT_TRANSLATE_NOOP("SettingsFile", "cannot make it private: %1"))
                        .arg(file.errorString()));
    // commit() does not notice a failed flush of buffered bytes (a full disk,
    // the size limit): flush first, so a short file never replaces the old one.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(
            Tr(QT_TRANSLATE_NOOP("SettingsFile", "cannot be written: %1")).arg(file.errorString()));
    if (!file.commit())
        return fail(
            Tr(QT_TRANSLATE_NOOP("SettingsFile", "cannot be written: %1")).arg(file.errorString()));
    return true;
}

bool SaveSettingsFile(const QString &path, const ConfigTexts &texts, QString *error)
{
    // The file holds the Wi-Fi password and the passcode.
    return SavePrivateFile(
        path, FormatSettings(texts),
        Tr(QT_TRANSLATE_NOOP("SettingsFile",
                             "not a regular file; settings are only saved to files")),
        error);
}

} // namespace igate
