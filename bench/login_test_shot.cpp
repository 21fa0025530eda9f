// Takes the README's picture of "Test APRS-IS login…" after a run against
// igate-aprs-sim's server: fills the window's APRS boxes, presses Ctrl+T's
// action, and saves the dialog as PNG once the test has ended. Run it under
// a real window system (e.g. xvfb-run) for the usual look.
//
//   login_test_shot [--dark] OUTPUT.png [SECONDS]

#include "tools/AprsIsSim.h"
#include "ui/FieldEdit.h"
#include "ui/LoginTestAction.h"
#include "ui/LoginTestDialog.h"
#include "ui/Main.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPalette>
#include <QPixmap>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

bool WaitFor(const std::function<bool()> &condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--dark")) {
        arguments.removeFirst();
        QApplication::setStyle(QStringLiteral("Fusion"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Button, QColor(0x45, 0x45, 0x45));
        dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        QApplication::setPalette(dark);
    }
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: login_test_shot [--dark] OUTPUT.png [SECONDS]\n");
        return 2;
    }
    const QString output = arguments.at(0);
    const int seconds = arguments.size() > 1 ? arguments.at(1).toInt() : 10;

    igate::sim::AprsIsSimBehaviour behaviour;
    behaviour.packetsPerMinute = 84;
    igate::sim::AprsIsSim server(behaviour);
    if (!server.listen()) {
        std::fprintf(stderr, "login_test_shot: %s\n", qPrintable(server.error()));
        return 1;
    }
    TForm1 form;
    form.show();
    // Started once the window is up, as a user would.
    WaitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 5000);
    WaitFor([] { return false; }, 300);
    form.fieldEdit(igate::AprsServer)->setText(QStringLiteral("127.0.0.1"));
    form.fieldEdit(igate::AprsServerPort)->setText(QString::number(server.port()));
    form.fieldEdit(igate::AprsLogin)->setText(QStringLiteral("N0CALL-10"));
    form.fieldEdit(igate::AprsPasscode)->setText(QStringLiteral("13023"));
    form.fieldEdit(igate::AprsFilter)->setText(QStringLiteral("m/50"));
    auto *loginTest = form.findChild<LoginTestAction *>();
    loginTest->setCountSeconds(seconds);
    loginTest->action()->trigger();
    LoginTestDialog *dialog = loginTest->dialog();
    if (!WaitFor([&] { return !dialog->isRunning(); }, (seconds + 30) * 1000)) {
        std::fprintf(stderr, "login_test_shot: the test did not end\n");
        return 1;
    }
    WaitFor([] { return false; }, 300); // let the last repaint happen
    if (!dialog->grab().save(output)) {
        std::fprintf(stderr, "login_test_shot: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s\n%s\n", qUtf8Printable(dialog->headline()),
                qUtf8Printable(dialog->factsText()));
    return 0;
}
