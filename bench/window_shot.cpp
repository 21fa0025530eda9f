// Takes the README's picture of the window after a read from igate-sim:
// starts the simulator, types its device into "Serial:", presses "Read
// Config", and saves the window's client area as PNG once the read has ended.
// Run it under a real window system (e.g. xvfb-run) for the usual look.
//
//   window_shot [--dark] OUTPUT.png [SIM_PROGRAM]
//
// --dark shows the window in Fusion with a dark palette, as a dark desktop
// theme would.

#include "tools/SimHarness.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include <cstdio>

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
        std::fprintf(stderr, "usage: window_shot [--dark] OUTPUT.png [SIM_PROGRAM]\n");
        return 2;
    }
    const QString output = arguments.at(0);
    const QString sim = arguments.size() > 1 ? arguments.at(1) : QStringLiteral(IGATE_SIM);

    using namespace igate::e2e;
    SimProcess device(sim, {});
    const std::string port = device.waitForDevicePath();
    if (port.empty()) {
        std::fprintf(stderr, "window_shot: igate-sim did not start\n");
        return 1;
    }
    TForm1 form;
    QStringList messages;
    form.setMessagePresenter([&](const QString &message) { messages << message; });
    form.show();
    WaitIdly([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, kQuickMs);

    form.edtcom->setText(QString::fromStdString(port));
    form.btRead->click();
    if (!WaitIdly([&] { return !form.isReading(); }, kNoReplyMs) || !messages.isEmpty()) {
        std::fprintf(stderr, "window_shot: the read failed: %s\n", qPrintable(messages.join('|')));
        return 1;
    }
    form.btRead->setFocus();             // where the user's click left it
    WaitIdly([] { return false; }, 200); // let the last repaint happen
    if (!form.grab().save(output)) {
        std::fprintf(stderr, "window_shot: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
