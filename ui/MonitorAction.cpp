#include "ui/MonitorAction.h"

#include "ui/MonitorWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QWidget>

MonitorAction::MonitorAction(QWidget &window, QLineEdit &wifiPassword, QLineEdit &passcode,
                             igate::SerialLine &line, igate::SharedLink &link,
                             std::function<std::string()> port)
    : QObject(&window)
    , window_(window)
    , wifiPassword_(wifiPassword)
    , passcode_(passcode)
    , line_(line)
    , link_(link)
    , port_(std::move(port))
    , action_(new QAction(tr("Device monitor…"), &window))
{
    action_->setObjectName(QStringLiteral("actionDeviceMonitor"));
    // Ctrl+M: no box takes it, and it is no other key of the window.
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    action_->setShortcutContext(Qt::WindowShortcut);
    action_->setShortcutVisibleInContextMenu(true);
    window.addAction(action_);
    connect(action_, &QAction::triggered, this, &MonitorAction::open);
    connect(&wifiPassword_, &QLineEdit::textChanged, this, &MonitorAction::updateSecrets);
    connect(&passcode_, &QLineEdit::textChanged, this, &MonitorAction::updateSecrets);
}

void MonitorAction::open()
{
    try {
        if (!monitor_) {
            monitor_ = new MonitorWindow(link_, line_, port_, &window_);
            updateSecrets();
        }
        if (!monitor_->isWatching())
            monitor_->reconnect();
        monitor_->show();
        monitor_->raise();
        monitor_->activateWindow();
    } catch (...) {
        // Nothing may leave an event handler.
    }
}

void MonitorAction::updateSecrets()
{
    if (monitor_)
        monitor_->setSecrets({wifiPassword_.text().toStdString(), passcode_.text().toStdString()});
}

void MonitorAction::shutDown()
{
    delete monitor_;
    monitor_ = nullptr;
}
