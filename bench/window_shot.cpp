// Takes the README's picture of the window after a read from igate-sim:
// starts the simulator, types its device into "Serial:", presses "Read
// Config", and saves the window's client area as PNG once the read has ended.
// Run it under a real window system (e.g. xvfb-run) for the usual look.
//
//   window_shot OUTPUT.png [SIM_PROGRAM]

#include "tools/SimHarness.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_shot OUTPUT.png [SIM_PROGRAM]\n");
        return 2;
    }
    const QString sim = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(IGATE_SIM);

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
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "window_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
