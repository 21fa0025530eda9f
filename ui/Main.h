#pragma once

#include "exchange/ConfigExchanges.h"
#include "exchange/SharedLink.h"
#include "exchange/qt/QtExchangeAdapters.h"
#include "ui/ExchangeLock.h"
#include "ui/SettingsFileActions.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class FieldEdit;
class FieldHints;
class LinkLabel;
class MonitorAction;
class PortField;
class QLabel;
class QPushButton;
class QTimer;
class UpDown;

namespace igate {
class SerialLine;
}

// The main window: the eight device settings, the port name, the two exchange
// buttons and the footer link. The exchanges themselves live in
// igate::ConfigExchanges; this window hands them its fields, timers and
// serial port, and shows what they tell it. From a click to the end of its
// outcome the fields, "Serial:" and the buttons are locked (ExchangeLock).
class TForm1
    : public QWidget
    , public igate::ExchangeHost
    , public SettingsFields
{
    Q_OBJECT

public:
    // Shows one message to the user in place of the message box (tests): the
    // message counts as seen when the function returns.
    using MessagePresenter = std::function<void(const QString &message)>;
    // The same with the box's informative text (empty for most messages).
    using DetailedMessagePresenter
        = std::function<void(const QString &message, const QString &detail)>;

    // Wraps the serial line the exchanges use (a trace); may return nullptr.
    using LinkWrapper = std::function<std::unique_ptr<igate::SerialLink>(igate::SerialLink &)>;

    explicit TForm1(QWidget *parent = nullptr, const LinkWrapper &wrapLink = {});
    ~TForm1() override;

    // Controls, by their design names (also their objectName). The settings'
    // captions and boxes are fieldCaption() and fieldEdit(), named by the field
    // table (protocol/FieldRules.h).
    QLabel *Label1 = nullptr;     // title
    QLabel *Label8 = nullptr;     // "iGate Internet > RF Filters"
    QLabel *Label11 = nullptr;    // "Serial:"
    LinkLabel *Label12 = nullptr; // footer link
    QLabel *Label13 = nullptr;    // "reading" indicator
    UpDown *UpDown1 = nullptr;    // the arrows of the packet count
    QPushButton *btWriteConfig = nullptr;
    QPushButton *btRead = nullptr;
    FieldEdit *edtcom = nullptr;
    // Non-visual components, owned by the window.
    QTimer *const Timer1 = nullptr;    // parse timer, 1000 ms
    QTimer *const Timer2 = nullptr;    // poll timer, 500 ms
    QTimer *const StepTimer = nullptr; // line holds, settle times, send limit
    igate::SerialLine *const LazSerial1 = nullptr;

    // Event handlers.
    void FormCreate();
    void btReadClick();
    void btWriteConfigClick();
    void Timer1Timer();
    void Timer2Timer();
    void StepTimerTimer();
    void LazSerial1RxData();
    void LazSerial1Written();
    void Label12Click();

    // Replace the message box (for tests); an empty function restores it.
    void setMessagePresenter(MessagePresenter presenter);
    void setDetailedMessagePresenter(DetailedMessagePresenter presenter);

    // The Serial: box's port suggestions, start value and remembered port.
    PortField *portField() const { return portField_; }

    // True from "Read Config" until that read has ended.
    bool isReading() const { return exchanges_.isReading(); }
    const igate::ConfigExchanges &exchanges() const { return exchanges_; }
    // True from a click until its exchange's outcome has been seen.
    bool isLocked() const { return lock_ && lock_->isLocked(); }

    // Ctrl+S / Ctrl+O, the context menu and dropped files.
    SettingsFileActions *settingsFileActions() const { return fileActions_; }

    // The edit box and the caption of a record field (igate::ConfigField),
    // nullptr for none.
    FieldEdit *fieldEdit(std::size_t field) const;
    QLabel *fieldCaption(std::size_t field) const;

    // The hints on the APRS settings.
    FieldHints *fieldHints() const { return fieldHints_; }

    // Ctrl+M: the device monitor, on the serial line the exchanges use.
    MonitorAction *monitorAction() const { return monitorAction_; }

    // One field's text, cut to the box's limit (a read and a file load).
    void setConfigText(std::size_t field, const std::string &text);

    // igate::ExchangeHost and SettingsFields
    igate::ConfigTexts configTexts() const override;
    void setConfigTexts(const igate::ConfigTexts &texts) override;
    std::string portName() const override;
    void started(igate::ExchangeKind kind) override;
    void stageChanged(igate::ExchangeStage stage) override;
    void loaded(const igate::ConfigTexts &texts) override;
    void report(const igate::ExchangeOutcome &outcome) override;
    void ended(const igate::ExchangeOutcome &outcome) override;
    // A message box that returns at once.
    void showMessage(const QString &text) override;

signals:
    // The indicator was shown (an exchange started) or hidden (its port closed).
    void readingIndicatorChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createLabels();
    void createFields();
    void createButtons();
    void setUpComponents();
    void setUpTabOrder();
    void setUpAccessibility();
    void setUpKeyboard();
    void applyThemeColors();
    QLabel *addLabel(const char *name, const QRect &designRect, const QString &text);
    FieldEdit *addEdit(const char *name, const QRect &rect, const QString &text, int maxChars,
                       bool digitsOnly);
    // Shows a message; seen() runs once the user has dismissed it.
    void present(const QString &message, const QString &detail, std::function<void()> seen);
    void openMessageBox(const QString &text, const QString &detail, std::function<void()> seen);
    void shutDown();

    QtExchangeTimer parseTimer_;
    QtExchangeTimer pollTimer_;
    QtStepTimer stepTimer_;
    std::unique_ptr<igate::SerialLink> wrappedLink_; // the traced line, when asked for
    igate::SharedLink sharedLink_;                   // the line, shared with the device monitor
    igate::ConfigExchanges exchanges_;
    DetailedMessagePresenter presenter_;
    std::array<QLabel *, igate::kFieldCount> captions_{};
    std::array<FieldEdit *, igate::kFieldCount> edits_{};
    FieldHints *fieldHints_ = nullptr;
    SettingsFileActions *fileActions_ = nullptr;
    PortField *portField_ = nullptr;
    MonitorAction *monitorAction_ = nullptr;
    std::unique_ptr<ExchangeLock> lock_; // made once the controls are there
    bool centred_ = false;
    bool shuttingDown_ = false;
};
