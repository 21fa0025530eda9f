#include "ui/MonitorWindow.h"

#include "i18n/Translate.h"
#include "monitor/MonitorText.h"
#include "serial/SerialLine.h"
#include "settings/SettingsFile.h"
#include "ui/MonitorModel.h"
#include "ui/SettingsFileActions.h"
#include "util/ShownName.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A byte on screen within 50 ms: a flood's reads are gathered for at most
// this long before the view is told.
constexpr int kRefreshMs = 20;

} // namespace

MonitorWindow::MonitorWindow(igate::SharedLink &link, igate::SerialLine &line,
                             std::function<std::string()> port, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , link_(link)
    , line_(line)
    , port_(std::move(port))
{
    setObjectName(QStringLiteral("MonitorWindow"));
    setWindowTitle(tr("Device monitor"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    model_ = new MonitorModel(monitor_, this);
    view_ = new QListView(this);
    view_->setObjectName(QStringLiteral("monitorLines"));
    view_->setAccessibleName(tr("Lines from the device"));
    view_->setModel(model_);
    view_->setUniformItemSizes(true);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    const auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    pause_ = button(tr("&Pause"), "btMonitorPause");
    pause_->setCheckable(true);
    auto *clearButton = button(tr("C&lear"), "btMonitorClear");
    auto *saveButton = button(tr("&Save…"), "btMonitorSave");
    auto *restart = button(tr("&Restart the device"), "btMonitorRestart");
    restart->setToolTip(tr("Pulses DTR and RTS as a read does; sends nothing."));
    reconnect_ = button(tr("Re&connect"), "btMonitorReconnect");
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("monitorStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("monitorCounts"));

    auto *buttons = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(pause_), static_cast<QWidget *>(clearButton),
                       static_cast<QWidget *>(saveButton), static_cast<QWidget *>(restart),
                       static_cast<QWidget *>(reconnect_)})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(counts_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);
    layout->addWidget(status_);
    resize(760, 420);

    connect(pause_, &QPushButton::toggled, this, &MonitorWindow::setPaused);
    connect(clearButton, &QPushButton::clicked, this, &MonitorWindow::clear);
    connect(saveButton, &QPushButton::clicked, this, &MonitorWindow::save);
    connect(restart, &QPushButton::clicked, this, &MonitorWindow::restartDevice);
    connect(reconnect_, &QPushButton::clicked, this, &MonitorWindow::reconnect);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &MonitorWindow::refresh);
    connect(&restartQTimer_, &QTimer::timeout, this, [this] { link_.endRestart(); });
    // The exchanges read what arrives while they have the port; otherwise
    // this window does.
    connect(&line_, &igate::SerialLine::dataArrived, this, [this] { link_.takeWaiting(); });
    connect(&line_, &igate::SerialLine::lost, this, &MonitorWindow::lose, Qt::QueuedConnection);
    refresh();
}

MonitorWindow::~MonitorWindow()
{
    try {
        stopWatching();
    } catch (...) {
    }
}

std::int64_t MonitorWindow::Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool MonitorWindow::isWatching() const
{
    return watching_;
}

bool MonitorWindow::reconnect()
{
    try {
        const std::string port = port_();
        lost_ = false;
        watching_ = false;
        if (!link_.watch(port, *this)) {
            QStringList why{
                tr("%1 did not open.").arg(QString::fromStdString(igate::ShownName(port)))};
            for (const igate::Message &line : link_.watchFailure())
                why << igate::Translate(line);
            lost_ = true;
            note(why.join(QLatin1Char('\n')));
            return false;
        }
        note(tr("Watching %1 at 9600 baud; DTR and RTS left as they were.")
                 .arg(QString::fromStdString(igate::ShownName(port))));
        watching_ = true;
        refresh();
        link_.takeWaiting();
        return true;
    } catch (...) {
        return false; // nothing may leave a handler
    }
}

void MonitorWindow::stopWatching()
{
    watching_ = false;
    if (link_.isWatching())
        link_.stopWatching();
    restartQTimer_.stop();
}

void MonitorWindow::setSecrets(const std::vector<std::string> &secrets)
{
    monitor_.setSecrets(secrets);
    schedule();
}

void MonitorWindow::received(std::string_view bytes)
{
    monitor_.received(Now(), bytes);
    schedule();
}

void MonitorWindow::sent(std::string_view bytes)
{
    monitor_.sent(Now(), bytes);
    schedule();
}

void MonitorWindow::lose()
{
    if (!watching_)
        return;
    lost_ = true;
    monitor_.deviceLost(Now());
    stopWatching();
    note(igate::Translate(igate::monitor::DeviceLostMessage()) + QLatin1Char(' ')
         + tr("Reconnect watches the port again."));
    schedule();
}

void MonitorWindow::note(const QString &text)
{
    note_ = text;
    status_->setText(text);
}

QString MonitorWindow::statusText() const
{
    return note_;
}

void MonitorWindow::schedule()
{
    if (!refreshTimer_.isActive())
        refreshTimer_.start();
}

void MonitorWindow::refresh()
{
    const QLocale locale;
    QString counts
        = tr("%Ln lines", nullptr, int(std::min<std::size_t>(monitor_.lineCount(), INT_MAX)));
    if (monitor_.droppedLines() > 0)
        counts += QStringLiteral(" · ")
                  + igate::Translate(igate::monitor::DroppedLinesMessage(monitor_.droppedLines()));
    counts_->setText(counts);
    reconnect_->setEnabled(!watching_);
    if (paused_)
        return;
    QScrollBar *bar = view_->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    model_->sync();
    if (atEnd)
        view_->scrollToBottom();
}

void MonitorWindow::setPaused(bool paused)
{
    paused_ = paused;
    if (pause_->isChecked() != paused)
        pause_->setChecked(paused);
    refresh();
}

void MonitorWindow::clear()
{
    monitor_.clear();
    refresh();
}

void MonitorWindow::restartDevice()
{
    switch (link_.startRestart(restartTimer_)) {
    case igate::SharedLink::RestartStart::Started:
        note(tr("Restarting the device: DTR and RTS pulsed as a read does."));
        break;
    case igate::SharedLink::RestartStart::NotWatching:
        note(tr("The port is not open: press Reconnect first."));
        break;
    case igate::SharedLink::RestartStart::ExchangeBusy:
        note(tr("A read or write is using the port; it restarts the device itself."));
        break;
    case igate::SharedLink::RestartStart::NoModemLines:
        note(tr("This port has no DTR and RTS lines (a pseudo-terminal?): the device was not "
                "restarted."));
        break;
    }
}

bool MonitorWindow::saveTo(const QString &path, QString *error)
{
    std::string text;
    igate::monitor::WriteLog(
        monitor_, [](std::int64_t ms) { return MonitorModel::TimeText(ms); },
        [](const igate::Message &message) { return igate::Translate(message).toStdString(); },
        [&](std::string_view piece) { text += piece; });
    return igate::SavePrivateFile(path, QByteArray::fromStdString(text),
                                  tr("not a regular file; the log is only saved to files"), error);
}

void MonitorWindow::save()
{
    try {
        const QString proposed = QDir(LastFileFolder())
                                     .filePath(QStringLiteral("igate-monitor-%1.txt")
                                                   .arg(QDateTime::currentDateTime().toString(
                                                       QStringLiteral("yyyyMMdd-HHmmss"))));
        auto chosen = [this](const QString &path) {
            if (path.isEmpty())
                return;
            QString error;
            if (saveTo(path, &error)) {
                RememberFileFolder(path);
                note(tr("Saved to %1.").arg(path));
            } else {
                note(error);
            }
        };
        if (chooser_)
            return chooser_(proposed, chosen);
        // Not exec(): the port is open, and the window goes on meanwhile.
        auto *dialog = new QFileDialog(this, tr("Save the monitor's lines"), proposed,
                                       tr("Text files (*.txt);;All files (*)"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QFileDialog::fileSelected, this, chosen);
        dialog->open();
    } catch (...) {
    }
}

void MonitorWindow::closeEvent(QCloseEvent *event)
{
    stopWatching();
    QWidget::closeEvent(event);
}
