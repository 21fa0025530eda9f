#pragma once

#include "exchange/SharedLink.h"
#include "exchange/qt/QtExchangeAdapters.h"
#include "monitor/SerialMonitor.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class MonitorModel;
class QLabel;
class QListView;
class QPushButton;

namespace igate {
class SerialLine;
}

// "Device monitor": what the device says on the window's serial line, and
// the traffic of the window's reads and writes, masked, while the window
// stays usable. It watches the port through the SharedLink the exchanges
// use (the port stays open, DTR and RTS as they were), and stops when the
// device is lost; Reconnect watches again.
class MonitorWindow final
    : public QWidget
    , public igate::LineWatcher
{
    Q_OBJECT

public:
    // port gives the port to watch (the window's "Serial:").
    MonitorWindow(igate::SharedLink &link, igate::SerialLine &line,
                  std::function<std::string()> port, QWidget *parent);
    ~MonitorWindow() override;

    // Starts watching the port (again); false when it did not open, with
    // the reason shown.
    bool reconnect();
    // Stops watching; the port closes unless an exchange has it.
    void stopWatching();
    bool isWatching() const;

    // The secret values to hide (the window's password boxes).
    void setSecrets(const std::vector<std::string> &secrets);

    // A file chooser for Save… (tests); by default a file dialog that does
    // not block. It gets the proposed path and calls back with the path
    // chosen, or an empty one.
    using SaveChooser = std::function<void(const QString &proposed,
                                           std::function<void(const QString &path)> chosen)>;
    void setSaveChooser(SaveChooser chooser) { chooser_ = std::move(chooser); }
    // Writes the lines to path (0600); false with *error saying why.
    bool saveTo(const QString &path, QString *error = nullptr);

    const igate::monitor::SerialMonitor &monitor() const { return monitor_; }
    MonitorModel *model() const { return model_; }
    QListView *view() const { return view_; }
    bool isPaused() const { return paused_; }
    void setPaused(bool paused);
    void clear();
    void restartDevice();
    // What the status line says (the port, the last note).
    QString statusText() const;

    // igate::LineWatcher
    void received(std::string_view bytes) override;
    void sent(std::string_view bytes) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void lose();
    void note(const QString &text);
    void schedule();
    void refresh();
    void save();
    static std::int64_t Now();

    igate::SharedLink &link_;
    igate::SerialLine &line_;
    std::function<std::string()> port_;
    igate::monitor::SerialMonitor monitor_;
    MonitorModel *model_ = nullptr;
    QListView *view_ = nullptr;
    QPushButton *pause_ = nullptr;
    QPushButton *reconnect_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *counts_ = nullptr;
    QTimer refreshTimer_; // gathers the reads of a flood into one repaint
    QTimer restartQTimer_;
    QtStepTimer restartTimer_{restartQTimer_};
    SaveChooser chooser_;
    bool paused_ = false;
    bool watching_ = false; // the port is watched, or an exchange holds it for us
    bool lost_ = false;
    QString note_;
};
