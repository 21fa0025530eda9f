#include "ui/PortField.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// The popup shows each port's display text; choosing one completes its path.
constexpr int kPathRole = Qt::UserRole + 1;

// A name longer than this is cut in the tooltip (port names are far shorter).
constexpr qsizetype kLongestShownName = 256;

} // namespace

PortField::PortField(QLineEdit &edit, QObject *parent)
    : QObject(parent)
    , edit_(edit)
    , model_(new QStandardItemModel(this))
    , completer_(new QCompleter(model_, this))
    , source_(std::make_unique<igate::SystemPortSource>())
{
    completer_->setCompletionRole(kPathRole);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setMaxVisibleItems(8);
    completer_->setWidget(&edit_);
    connect(completer_, qOverload<const QString &>(&QCompleter::activated), &edit_,
            [this](const QString &path) {
                if (!path.isEmpty())
                    setName(path);
            });
    connect(&edit_, &QLineEdit::textEdited, this, &PortField::handleEdited);
    connect(&edit_, &QLineEdit::textChanged, this, &PortField::describe);
    edit_.installEventFilter(this);
    describe(edit_.text());
}

// The box is narrow: its tooltip and accessible description give the whole
// name, then how to choose another.
void PortField::describe(const QString &name)
{
    try {
        const QString help = tr("The serial port of the iGate. Press Down, or click the empty box, "
                                "to choose from the ports found and the ports used before; or "
                                "type any name.");
        if (name.isEmpty()) {
            edit_.setToolTip(help);
            edit_.setAccessibleDescription(help);
            return;
        }
        QString shown = name;
        if (shown.size() > kLongestShownName)
            shown = shown.left(kLongestShownName) + QChar(0x2026); // …
        // Rich text, so that the name is shown as it is (never taken for
        // markup) and on one line.
        edit_.setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p><p>%2</p>")
                             .arg(shown.toHtmlEscaped(), help.toHtmlEscaped()));
        edit_.setAccessibleDescription(shown + QLatin1Char('\n') + help);
    } catch (...) {
        // The box keeps its former description.
    }
}

// The edit box may already be gone (the window deletes its children in the
// order they were made); Qt drops the event filter and connections itself.
PortField::~PortField() = default;

void PortField::setPortSource(std::unique_ptr<igate::PortSource> source)
{
    if (source)
        source_ = std::move(source);
}

void PortField::refresh()
{
    model_->clear();
    const std::vector<igate::FoundPort> ports = igate::FindPorts(*source_);
    for (const igate::FoundPort &port : ports) {
        auto *item = new QStandardItem(igate::PortDisplayText(port));
        item->setData(port.path, kPathRole);
        item->setEditable(false);
        model_->appendRow(item);
    }
    if (ports.empty()) {
        auto *item = new QStandardItem(tr("No serial ports found"));
        item->setData(QString(), kPathRole);
        item->setFlags(Qt::NoItemFlags);
        model_->appendRow(item);
    }
    // Then the ports of earlier exchanges that are not listed above: a pty
    // (igate-sim) is never found, and a cleared box gets it back from here.
    if (!setting_)
        return;
    for (const igate::RecentPort &port : igate::RecentPortsToOffer(setting_->recent(), ports)) {
        auto *item = new QStandardItem(igate::RecentPortDisplayText(port));
        item->setData(port.name, kPathRole);
        item->setEditable(false);
        model_->appendRow(item);
    }
}

// The box is narrow; the popup is as wide as its longest line (description,
// bridge, USB ids), so nothing that tells ports apart is cut off.
QRect PortField::popupRect() const
{
    QAbstractItemView *popup = completer_->popup();
    const int contents = popup->sizeHintForColumn(0) + 2 * popup->frameWidth()
                         + popup->verticalScrollBar()->sizeHint().width();
    return QRect(0, 0, qMax(edit_.width(), contents), edit_.height());
}

void PortField::showSuggestions()
{
    refresh();
    completer_->setCompletionPrefix(QString());
    completer_->complete(popupRect());
}

void PortField::hideSuggestions()
{
    completer_->popup()->hide();
}

void PortField::handleEdited(const QString &text)
{
    try {
        if (!completer_->popup()->isVisible())
            refresh();
        completer_->setCompletionPrefix(text);
        if (!text.isEmpty() && completer_->completionCount() > 0)
            completer_->complete(popupRect());
        else
            completer_->popup()->hide();
    } catch (...) {
        // The box takes the typing without suggestions.
    }
}

bool PortField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &edit_)
        return QObject::eventFilter(watched, event);
    try {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Runs once this paint pass, flush included, has finished.
            if (pendingStart_)
                QTimer::singleShot(0, this, &PortField::applyPendingStart);
        }
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
            && !completer_->popup()->isVisible()) {
            showSuggestions();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && edit_.text().isEmpty()
            && edit_.isEnabled())
            showSuggestions();
    } catch (...) {
        // The box works on without suggestions.
    }
    return QObject::eventFilter(watched, event);
}

// The end of a long name is what tells ports apart (/tmp/igate-sim.Xq3kLp/igate):
// the caret goes there, and the box shows the end.
void PortField::setName(const QString &name)
{
    edit_.setText(name);
    edit_.end(false);
}

void PortField::start(const std::optional<QString> &argument, const igate::LastPortSetting &setting)
{
    setting_ = setting;
    if (argument && !argument->trimmed().isEmpty()) {
        setName(igate::ChooseStartPort(argument, {}, std::nullopt));
        return;
    }
    pendingStart_ = edit_.text();
    QTimer::singleShot(0, this, [this] {
        if (painted_ || !edit_.isVisible())
            applyPendingStart();
        // else the box's first paint queues it
    });
}

void PortField::applyPendingStart()
{
    if (!pendingStart_)
        return;
    const QString shown = *pendingStart_;
    pendingStart_.reset();
    applyFoundStartValue(shown);
}

void PortField::applyFoundStartValue(const QString &shownText)
{
    try {
        if (edit_.isModified() || edit_.text() != shownText)
            return; // the user got there first
        const QString chosen
            = igate::ChooseStartPort(std::nullopt, igate::FindPorts(*source_), setting_->load());
        setName(chosen);
    } catch (...) {
        // The box keeps its text.
    }
}

void PortField::remember(const QString &portName)
{
    try {
        if (setting_)
            setting_->save(portName);
    } catch (...) {
        // Not remembering a port is no reason to disturb an exchange.
    }
}
