#pragma once

#include "ui/SettingsFileActions.h"

#include <QObject>

class LoginTestDialog;
class QAction;
class QWidget;

// "Test APRS-IS login…" in the window's context menu and on Ctrl+T: tries
// the login of the window's boxes on the APRS-IS server from this computer,
// in LoginTestDialog, while the window stays usable. A second press while a
// test runs brings its dialog to the front.
class LoginTestAction : public QObject
{
    Q_OBJECT

public:
    LoginTestAction(QWidget &window, const SettingsFields &fields);

    QAction *action() const { return action_; }
    // The dialog of the last test (nullptr before the first).
    LoginTestDialog *dialog() const { return dialog_; }
    // How long packets are counted (30 s unless a test says otherwise).
    void setCountSeconds(int seconds) { seconds_ = seconds; }

private:
    void run();

    QWidget &window_;
    const SettingsFields &fields_;
    QAction *action_ = nullptr;
    LoginTestDialog *dialog_ = nullptr;
    int seconds_;
};
