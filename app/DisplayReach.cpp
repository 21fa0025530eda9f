#include "app/DisplayReach.h"

#include "cli/Commands.h"
#include "i18n/Translate.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Longer values are cut: a message names a display, it does not echo a file.
constexpr int kLongestShownValue = 80;
constexpr int kLongestQtLine = 240;

// Text as a message shows it: each control character as \xNN (a line end
// never splits the message), cut after limit characters.
QString Shown(const QString &text, int limit)
{
    QString shown;
    int kept = 0;
    for (const QChar c : text) {
        if (kept == limit) {
            shown += QChar(0x2026); // …
            break;
        }
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
        ++kept;
    }
    return shown;
}

// The display's host: "localhost" in "localhost:10.0"; empty for a local
// display (":0", "unix:0", a socket path).
QByteArray DisplayHost(const QByteArray &display)
{
    if (display.startsWith('/'))
        return {};
    const qsizetype colon = display.lastIndexOf(':');
    const QByteArray host = colon < 0 ? QByteArray() : display.left(colon);
    return host == "unix" ? QByteArray() : host;
}

// What the guard holds while the QApplication is made. Qt's message handler
// is one function for the whole process, so this is one too.
struct HeldMessage
{
    QtMsgType type;
    std::string category;
    QString text;
};

struct GuardState
{
    std::mutex mutex;
    bool active = false;
    bool ending = false; // the fatal message is being answered
    QtMessageHandler previous = nullptr;
    QString settings;
    QByteArray display;
    std::vector<HeldMessage> held;
};

GuardState &State()
{
    static GuardState state;
    return state;
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    GuardState &state = State();
    std::unique_lock lock(state.mutex);
    if (!state.active || (type != QtFatalMsg && state.ending)) {
        const QtMessageHandler previous = state.previous;
        lock.unlock();
        if (previous)
            previous(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        state.held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    // No window system could be started: say so and end here, as Qt would
    // have (nothing of the program has started yet), with the usage status.
    state.ending = true;
    QStringList qtSaid;
    for (const HeldMessage &message : state.held) {
        const bool named = !message.category.empty() && message.category != "default";
        qtSaid << (named ? QString::fromStdString(message.category) + QStringLiteral(": ")
                         : QString())
                      + message.text;
    }
    const QString settings = state.settings;
    const QString display = QString::fromUtf8(state.display);
    lock.unlock(); // wording the text may log (the catalogue's lookup)
    const QString said = UnreachableDisplayText(settings, display, qtSaid);
    std::fputs(said.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(igate::cli::kExitUsage);
}

} // namespace

QString DisplaySettings(const QStringList &arguments, const EnvironmentLookup &environment)
{
    QStringList settings;
    const qsizetype platformArgument = arguments.indexOf(QLatin1String("-platform"));
    if (platformArgument >= 0 && platformArgument + 1 < arguments.size())
        settings << QStringLiteral("-platform ")
                        + Shown(arguments.at(platformArgument + 1), kLongestShownValue);
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const QByteArray value = environment(name);
        if (!value.isEmpty())
            settings << QLatin1String(name) + QLatin1Char('=')
                            + Shown(QString::fromUtf8(value), kLongestShownValue);
    }
    return settings.join(QStringLiteral(", "));
}

QString UnreachableDisplayText(const QString &settings, const QString &displayVariable,
                               const QStringList &qtSaid)
{
    using igate::TranslateEarly;
    QString text
        = TranslateEarly("Startup", QT_TRANSLATE_NOOP("Startup", "igate-config: the display "
                                                                 "cannot be reached (%1), so the "
                                                                 "window cannot be shown."))
              .arg(settings.isEmpty() ? QStringLiteral("?") : settings)
          + QLatin1Char('\n');
    if (!DisplayHost(displayVariable.toUtf8()).isEmpty())
        text += TranslateEarly("Startup",
                               QT_TRANSLATE_NOOP("Startup", "DISPLAY names a display on another "
                                                            "computer or through SSH: is X "
                                                            "forwarding on (ssh -X) and an X "
                                                            "server running at the other end?"))
                + QLatin1Char('\n');
    text += CommandLineHintText();
    if (!qtSaid.isEmpty()) {
        text += TranslateEarly("Startup", QT_TRANSLATE_NOOP("Startup", "Qt reported:"))
                + QLatin1Char('\n');
        for (const QString &line : qtSaid)
            text += QStringLiteral("    ") + Shown(line, kLongestQtLine) + QLatin1Char('\n');
    }
    return text;
}

UnreachableDisplayGuard::UnreachableDisplayGuard(const QStringList &arguments,
                                                 const EnvironmentLookup &environment)
{
    GuardState &state = State();
    const std::lock_guard lock(state.mutex);
    state.settings = DisplaySettings(arguments, environment);
    state.display = environment("DISPLAY");
    state.held.clear();
    state.active = true;
    state.previous = qInstallMessageHandler(HoldOrEnd);
}

// The QApplication was made: what Qt said meanwhile goes out as it would have.
UnreachableDisplayGuard::~UnreachableDisplayGuard()
{
    GuardState &state = State();
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(state.mutex);
        state.active = false;
        held.swap(state.held);
        previous = state.previous;
    }
    qInstallMessageHandler(previous);
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(
            nullptr, 0, nullptr, message.category.empty() ? nullptr : message.category.c_str());
        if (previous)
            previous(message.type, context, message.text);
        else
            qt_message_output(message.type, context, message.text);
    }
}
