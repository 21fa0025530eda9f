#pragma once

#include "serial/PortChoice.h"
#include "serial/PortFinder.h"

#include <QObject>
#include <QRect>

#include <memory>
#include <optional>

class QCompleter;
class QLineEdit;
class QStandardItemModel;

// The Serial: box's helpers. The box stays free text; this adds a popup of
// the ports found (likely iGates first) and of the ports used before, opened
// by the Down key, by typing, and by a click on the empty box, refreshed each
// time it opens, and puts the chosen port's path into the box. The box's
// tooltip and accessible description give its whole name. It also gives the
// box its start value and remembers the port of each exchange that opened.
class PortField : public QObject
{
    Q_OBJECT

public:
    explicit PortField(QLineEdit &edit, QObject *parent = nullptr);
    ~PortField() override;

    // Where the ports come from (the system by default; a list in tests).
    void setPortSource(std::unique_ptr<igate::PortSource> source);

    // Sets the start value: the argument at once; otherwise, once the event
    // loop runs and, when the box is shown, once it has first been painted
    // (listing ports and reading the settings never delay the first paint),
    // the one likely iGate or the remembered port, but only if the user has
    // not typed into the box by then. From now on the port of every exchange
    // that opens is remembered in setting.
    void start(const std::optional<QString> &argument, const igate::LastPortSetting &setting);

    // An exchange opened this port: remember it (only after start()).
    void remember(const QString &portName);

    // Lists the ports afresh and opens the popup with all of them.
    void showSuggestions();
    // Closes the popup (an exchange has started).
    void hideSuggestions();
    QRect popupRect() const;
    QCompleter *completer() const { return completer_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void describe(const QString &name);
    void setName(const QString &name);
    void handleEdited(const QString &text);
    void applyPendingStart();
    void applyFoundStartValue(const QString &shownText);

    QLineEdit &edit_;
    QStandardItemModel *model_ = nullptr;
    QCompleter *completer_ = nullptr;
    std::unique_ptr<igate::PortSource> source_;
    std::optional<igate::LastPortSetting> setting_;
    std::optional<QString> pendingStart_; // the box's text when start() was called
    bool painted_ = false;
};
