#include "ui/Main.h"
#include "app/DisplayReach.h"
#include "app/Startup.h"
#include "cli/Commands.h"
#include "i18n/Translate.h"
#include "serial/TraceFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

#include <memory>
#include <optional>

namespace {

QStringList Arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    // Subcommands, --help and --version need no display.
    if (igate::cli::WantsCommandLine(Arguments(argc, argv))) {
        QCoreApplication app(argc, argv);
        igate::InstallTranslations(app, QLocale());
        return igate::cli::RunCommandLine(QCoreApplication::arguments().mid(1));
    }

    if (!HasDisplay(Arguments(argc, argv), [](const char *name) { return qgetenv(name); })) {
        QCoreApplication app(argc, argv);
        igate::InstallTranslations(app, QLocale());
        std::fputs(qUtf8Printable(NoDisplayText()), stderr);
        return igate::cli::kExitUsage;
    }

    PrepareApplication();
    // A display that does not answer is said plainly (exit 2), not Qt's abort.
    std::optional<UnreachableDisplayGuard> displayGuard(
        std::in_place, Arguments(argc, argv), [](const char *name) { return qgetenv(name); });
    QApplication app(argc, argv);
    displayGuard.reset();
    SetUpApplication();
    // What is left once Qt has taken its own options.
    const auto parsed = igate::cli::ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (!parsed.options || parsed.options->command != igate::cli::Command::Window)
        return igate::cli::UsageError(
            parsed.options ? QCoreApplication::translate("CommandLine", "unexpected arguments")
                           : parsed.error);
    const igate::cli::Options &options = *parsed.options;

    QString traceError;
    TForm1::LinkWrapper trace;
    if (options.trace) {
        trace = [&](igate::SerialLink &line) -> std::unique_ptr<igate::SerialLink> {
            return igate::OpenTraceFile(line, *options.trace, options.traceSecrets, &traceError);
        };
    }
    TForm1 Form1(nullptr, trace);
    if (!traceError.isEmpty())
        return igate::cli::UsageError(traceError);
    Form1.show();
    StartWindowPort(Form1, options.port);
    return QApplication::exec();
}
