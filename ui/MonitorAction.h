#pragma once

#include <QObject>

#include <functional>
#include <string>

class MonitorWindow;
class QAction;
class QLineEdit;
class QWidget;

namespace igate {
class SerialLine;
class SharedLink;
} // namespace igate

// "Device monitor…" in the window's context menu and on Ctrl+M: opens
// MonitorWindow on the port in "Serial:", or brings it to the front. The
// values of the two password boxes are its secrets, kept current.
class MonitorAction : public QObject
{
    Q_OBJECT

public:
    MonitorAction(QWidget &window, QLineEdit &wifiPassword, QLineEdit &passcode,
                  igate::SerialLine &line, igate::SharedLink &link,
                  std::function<std::string()> port);

    QAction *action() const { return action_; }
    // The monitor window (nullptr before the first open).
    MonitorWindow *window() const { return monitor_; }
    void open();
    // The window goes away and the port with it (unless an exchange has it):
    // before the link and the line do.
    void shutDown();

private:
    void updateSecrets();

    QWidget &window_;
    QLineEdit &wifiPassword_;
    QLineEdit &passcode_;
    igate::SerialLine &line_;
    igate::SharedLink &link_;
    std::function<std::string()> port_;
    QAction *action_ = nullptr;
    MonitorWindow *monitor_ = nullptr;
};
