#include "ui/Main.h"

#include "i18n/Translate.h"
#include "protocol/DesignTexts.h"
#include "protocol/FieldRules.h"
#include "serial/SerialLine.h"
#include "ui/Accessibility.h"
#include "ui/FieldEdit.h"
#include "ui/FieldHints.h"
#include "ui/FixedWindowSize.h"
#include "ui/LinkLabel.h"
#include "ui/LoginTestAction.h"
#include "ui/MonitorAction.h"
#include "ui/PortField.h"
#include "ui/SettingsFileActions.h"
#include "ui/TextLimit.h"
#include "ui/ThemeColors.h"
#include "ui/UpDown.h"
#include "ui/WholePaths.h"
#include "util/AppTitle.h"
#include "util/Base64Text.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace {

// Texts kept in Base64 in the program and decoded where they are used.
constexpr char kFooterCaption[] = "V1dXLkVYQU1QTEUuT1JH";          // "WWW.EXAMPLE.ORG"
constexpr char kTitleCaption[] = "RVNQMzIgQVBSUyBpR2F0ZQ==";       // "ESP32 APRS iGate"
constexpr char kLinkTarget[] = "aHR0cHM6Ly93d3cuZXhhbXBsZS5vcmcv"; // "https://www.example.org/"

constexpr QSize kDesignClientSize(687, 348);
constexpr QSize kClientSize(303, 340);

// The design's colours of the footer link and of the reading indicator.
constexpr QRgb kLinkBlue = 0x0000FF;
constexpr QRgb kIndicatorRed = 0xFF0000;

QRect DesignPlace(const igate::DesignRect &rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

QString decoded(const char *stored)
{
    return QString::fromStdString(igate::DecodeText(stored));
}

QFont labelFont(const QString &family, int pixelSize, bool underline)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

// Labels keep their designed place and height but grow wider to fit their
// text: fonts differ between systems (the text stays vertically centred, so a
// taller font loses only its empty line spacing).
void fitToText(QLabel *label)
{
    label->resize(qMax(label->width(), label->sizeHint().width()), label->height());
}

// The device's fixed messages have no context and stay as they are; the
// program's own are looked up in the catalogue before their values go in.
QString Worded(const igate::Message &message)
{
    return igate::Translate(message);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

TForm1::TForm1(QWidget *parent, const LinkWrapper &wrapLink)
    : QWidget(parent)
    , Timer1(new QTimer(this))
    , Timer2(new QTimer(this))
    , StepTimer(new QTimer(this))
    , LazSerial1(new igate::SerialLine(this))
    , parseTimer_(*Timer1)
    , pollTimer_(*Timer2)
    , stepTimer_(*StepTimer)
    , wrappedLink_(wrapLink ? wrapLink(*LazSerial1) : nullptr)
    , sharedLink_(wrappedLink_ ? *wrappedLink_ : *LazSerial1)
    , exchanges_(sharedLink_, *this, pollTimer_, parseTimer_, stepTimer_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(kDesignClientSize);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);

    createLabels();
    createFields();
    createButtons();
    setUpComponents();
    setUpTabOrder();
    fileActions_ = new SettingsFileActions(*this, *this);
    new LoginTestAction(*this, *this);
    monitorAction_
        = new MonitorAction(*this, *fieldEdit(igate::WifiPassword), *fieldEdit(igate::AprsPasscode),
                            *LazSerial1, sharedLink_, [this] { return portName(); });
    QList<QLineEdit *> boxes;
    for (const igate::ConfigField field : igate::kShownOrder)
        boxes << fieldEdit(field);
    boxes << edtcom;
    lock_ = std::make_unique<ExchangeLock>(boxes, QList<QWidget *>{UpDown1, btWriteConfig, btRead},
                                           QList<QAction *>{fileActions_->loadAction()});
    fieldEdit(igate::kShownOrder.front())->setFocus();
    // Before the hints, which take their colours from the palette as they are made.
    applyThemeColors();
    FieldHints::Edits edits{};
    for (std::size_t field = 0; field < edits.size(); ++field)
        edits[field] = fieldEdit(field);
    fieldHints_ = new FieldHints(edits, this);
    setUpAccessibility();
    setUpKeyboard();
    new ThemeFollower(*this, [this] { applyThemeColors(); });

    FormCreate();
}

TForm1::~TForm1()
{
    disconnect(LazSerial1, nullptr, this, nullptr);
    shutDown();
}

QLabel *TForm1::addLabel(const char *name, const QRect &designRect, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(designRect);
    return label;
}

FieldEdit *TForm1::addEdit(const char *name, const QRect &rect, const QString &text, int maxChars,
                           bool digitsOnly)
{
    auto *edit = new FieldEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(rect);
    edit->setMaxChars(maxChars);
    edit->setDigitsOnly(digitsOnly);
    edit->setText(text);
    return edit;
}

void TForm1::createLabels()
{
    Label1 = addLabel("Label1", {64, 8, 187, 24}, QStringLiteral("ESP32 APRS iGate"));
    Label1->setFont(labelFont(QStringLiteral("Arial"), 21, false));
    Label8 = addLabel("Label8", {60, 184, 191, 19}, QString::fromUtf8(igate::kFiltersHeading));
    Label8->setFont(labelFont(QStringLiteral("Arial"), 16, false));
    Label12 = new LinkLabel(this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setGeometry(-16, 320, 315, 18);
    Label12->setFont(labelFont(QStringLiteral("Arial Black"), 13, true));
    Label12->setAlignment(Qt::AlignCenter);
    Label12->setCursor(Qt::PointingHandCursor);
    connect(Label12, &LinkLabel::clicked, this, &TForm1::Label12Click);

    Label13 = addLabel("Label13", {224, 280, 64, 13},
                       QString::fromUtf8(igate::IndicatorWord(igate::ExchangeStage::Reading)));
    QFont courier = labelFont(QStringLiteral("Courier"), 13, true);
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    Label13->setFont(courier);
    Label13->hide();

    // The reading indicator is fitted when a read first shows it: measuring it
    // now would look up its typewriter font, which the first paint never needs.
    for (QLabel *label : {Label1, Label8})
        fitToText(label);
}

// Each setting's caption and box as the field table describes them; the
// caption names its box (its accessible name and a labelled-by relation).
void TForm1::createFields()
{
    for (const igate::ConfigField field : igate::kShownOrder) {
        const igate::FieldRule &rule = igate::RuleOf(field);
        QLabel *caption = addLabel(rule.design.captionName, DesignPlace(rule.design.captionRect),
                                   QString::fromUtf8(rule.caption));
        fitToText(caption);
        FieldEdit *edit
            = addEdit(rule.design.boxName, DesignPlace(rule.design.boxRect),
                      QString::fromUtf8(rule.defaultText), rule.typingLimit, rule.digitsOnly);
        // Masked with a show/hide button; Escape, Tab and focus changes keep the text.
        if (rule.secret)
            edit->setSecret(true);
        caption->setBuddy(edit);
        captions_[field] = caption;
        edits_[field] = edit;
    }
    // A screen reader reads the heading before the filter's caption.
    Label8->stackUnder(fieldCaption(igate::AprsFilter));
    Label11 = addLabel("Label11", {8, 280, 31, 15}, QString::fromUtf8(igate::kSerialCaption));
    fitToText(Label11);
    edtcom = addEdit("edtcom", {8, 296, 106, 23}, QStringLiteral("COM1"), 0, false);

    // The packet count is set with the arrows only.
    const igate::FieldRule &packets = igate::RuleOf(igate::MaxPacketsPerMinute);
    FieldEdit *count = fieldEdit(igate::MaxPacketsPerMinute);
    count->setReadOnly(true);
    UpDown1 = new UpDown(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(200, 253, 17, 23);
    UpDown1->setRange(packets.windowRange.min, packets.windowRange.max);
    UpDown1->setPosition(packets.windowRange.max);
    UpDown1->setAssociate(count);
}

void TForm1::createButtons()
{
    btWriteConfig = new QPushButton(QString::fromUtf8(igate::kWriteConfigButton), this);
    btWriteConfig->setObjectName(QStringLiteral("btWriteConfig"));
    btWriteConfig->setGeometry(120, 294, 83, 25);
    connect(btWriteConfig, &QPushButton::clicked, this, &TForm1::btWriteConfigClick);

    btRead = new QPushButton(QString::fromUtf8(igate::kReadConfigButton), this);
    btRead->setObjectName(QStringLiteral("btRead"));
    btRead->setGeometry(213, 294, 83, 25);
    connect(btRead, &QPushButton::clicked, this, &TForm1::btReadClick);
}

void TForm1::setUpComponents()
{
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(igate::timing::kParseDelayMs);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(igate::timing::kPollIntervalMs);
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

    StepTimer->setObjectName(QStringLiteral("StepTimer"));
    connect(StepTimer, &QTimer::timeout, this, &TForm1::StepTimerTimer);

    LazSerial1->setObjectName(QStringLiteral("LazSerial1"));
    connect(LazSerial1, &igate::SerialLine::dataArrived, this, &TForm1::LazSerial1RxData);
    connect(LazSerial1, &igate::SerialLine::written, this, &TForm1::LazSerial1Written);

    portField_ = new PortField(*edtcom, this);
    // Queued: the settings file is written once the open's event is over.
    connect(LazSerial1, &igate::SerialLine::opened, portField_, &PortField::remember,
            Qt::QueuedConnection);
}

void TForm1::setUpTabOrder()
{
    // The design's order; the footer link, reachable by keyboard too, comes last.
    QList<QWidget *> order;
    for (const igate::ConfigField field : igate::kShownOrder)
        order << fieldEdit(field);
    order << btWriteConfig << btRead << edtcom << Label12;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// "Serial:" names its box as the settings' captions do theirs.
void TForm1::setUpAccessibility()
{
    Label11->setBuddy(edtcom);
    ExposeAsValueBox(*fieldEdit(igate::MaxPacketsPerMinute), *UpDown1,
                     QString::fromUtf8(igate::RuleOf(igate::MaxPacketsPerMinute).name));
    ExposeAsLink(*Label12);
    GuardMaskedBoxes();
}

// Enter presses the focused button; Ctrl+R reads and Ctrl+U writes (Ctrl+W
// closes windows, Ctrl+S and Ctrl+O are the file actions). The captions stay.
void TForm1::setUpKeyboard()
{
    const std::pair<QKeySequence, QPushButton *> shortcuts[]
        = {{QKeySequence(Qt::CTRL | Qt::Key_R), btRead},
           {QKeySequence(Qt::CTRL | Qt::Key_U), btWriteConfig}};
    for (const auto &[keys, button] : shortcuts) {
        button->setAutoDefault(true);
        for (FieldEdit *edit : findChildren<FieldEdit *>())
            edit->reserveShortcut(keys);
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, button, [button = button] {
            if (button->isEnabled())
                button->click();
        });
    }
}

// The design's blue and red where they are readable on the window's colour,
// lighter or darker tints of them where they are not (a dark theme).
void TForm1::applyThemeColors()
{
    const QColor window = palette().color(QPalette::Window);
    setTextColor(Label12, ReadableOn(QColor(kLinkBlue), window));
    setTextColor(Label13, ReadableOn(QColor(kIndicatorRed), window));
    if (fieldHints_)
        fieldHints_->restyle();
}

void TForm1::FormCreate()
{
    try {
        // One size, whatever the window system asks.
        new FixedWindowSize(*this, kClientSize,
                            FixedWindowSize::PolicyFor(QGuiApplication::platformName()));
        Label12->setText(decoded(kFooterCaption));
        Label1->setText(decoded(kTitleCaption));
        fitToText(Label1);
    } catch (...) {
        // The window stays usable with its design texts.
    }
}

void TForm1::btReadClick()
{
    exchanges_.startRead();
}

void TForm1::btWriteConfigClick()
{
    exchanges_.writeConfig();
}

void TForm1::Timer1Timer()
{
    exchanges_.parseTick();
}

void TForm1::Timer2Timer()
{
    exchanges_.pollTick();
}

void TForm1::StepTimerTimer()
{
    exchanges_.stepTick();
}

void TForm1::LazSerial1RxData()
{
    exchanges_.receive();
}

void TForm1::LazSerial1Written()
{
    exchanges_.written();
}

void TForm1::Label12Click()
{
    try {
        QDesktopServices::openUrl(QUrl(decoded(kLinkTarget)));
    } catch (...) {
        // Whether a browser opened is not reported either way.
    }
}

void TForm1::setMessagePresenter(MessagePresenter presenter)
{
    presenter_ = nullptr;
    if (presenter) {
        presenter_ = [plain = std::move(presenter)](const QString &message, const QString &) {
            plain(message);
        };
    }
}

void TForm1::setDetailedMessagePresenter(DetailedMessagePresenter presenter)
{
    presenter_ = std::move(presenter);
}

FieldEdit *TForm1::fieldEdit(std::size_t field) const
{
    return field < edits_.size() ? edits_[field] : nullptr;
}

QLabel *TForm1::fieldCaption(std::size_t field) const
{
    return field < captions_.size() ? captions_[field] : nullptr;
}

igate::ConfigTexts TForm1::configTexts() const
{
    igate::ConfigTexts texts;
    for (std::size_t field = 0; field < texts.size(); ++field)
        texts[field] = fieldEdit(field)->bytes(); // exact bytes of a read, while unedited
    return texts;
}

void TForm1::setConfigText(std::size_t field, const std::string &text)
{
    if (FieldEdit *edit = fieldEdit(field))
        edit->setBytes(text);
}

void TForm1::setConfigTexts(const igate::ConfigTexts &texts)
{
    for (std::size_t field = 0; field < texts.size(); ++field)
        setConfigText(field, texts[field]);
}

std::string TForm1::portName() const
{
    return edtcom->text().toStdString();
}

void TForm1::started(igate::ExchangeKind)
{
    lock_->lock();
    portField_->hideSuggestions(); // the popup would keep the focus from the window
}

// The indicator names the stage in the design's place, font and colour.
void TForm1::stageChanged(igate::ExchangeStage stage)
{
    const bool visible = stage != igate::ExchangeStage::Idle;
    if (visible) {
        Label13->setText(QString::fromUtf8(igate::IndicatorWord(stage)));
        fitToText(Label13);
    }
    if (visible == Label13->isVisibleTo(this))
        return;
    Label13->setVisible(visible);
    emit readingIndicatorChanged(visible);
}

void TForm1::loaded(const igate::ConfigTexts &texts)
{
    setConfigTexts(texts);
}

void TForm1::report(const igate::ExchangeOutcome &outcome)
{
    const igate::OutcomeWords words = igate::WordOutcome(outcome);
    QStringList detail;
    for (const igate::Message &line : words.details)
        detail << Worded(line);
    present(Worded(words.text), detail.join(QLatin1Char('\n')),
            [this] { exchanges_.acknowledge(); });
}

// The fields and "Serial:" are the user's again. A read that filled the
// fields puts the focus in the first of them (a screen reader announces it);
// a read that found no port puts it in "Serial:".
void TForm1::ended(const igate::ExchangeOutcome &outcome)
{
    lock_->unlock();
    if (shuttingDown_ || !isVisible())
        return;
    if (outcome.kind == igate::OutcomeKind::Loaded)
        fieldEdit(igate::kShownOrder.front())->setFocus(Qt::OtherFocusReason);
    else if (outcome.kind == igate::OutcomeKind::PortError
             && outcome.exchange == igate::ExchangeKind::Read)
        edtcom->setFocus(Qt::OtherFocusReason);
}

void TForm1::showMessage(const QString &text)
{
    present(text, QString(), [] {});
}

void TForm1::present(const QString &message, const QString &detail, std::function<void()> seen)
{
    if (!presenter_)
        return openMessageBox(message, detail, std::move(seen));
    presenter_(message, detail);
    seen();
}

// Window-modal and without a loop of its own: the event that opens it
// returns at once, and seen() runs when the box is dismissed (OK, Enter,
// Escape or its close button).
void TForm1::openMessageBox(const QString &text, const QString &detail, std::function<void()> seen)
{
    auto *box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString::fromUtf8(kApplicationTitle));
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    // Paths stay whole where the box wraps its lines.
    box->setText(KeepPathsWhole(text));
    box->setInformativeText(KeepPathsWhole(detail));
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    connect(box, &QMessageBox::finished, this, [seen = std::move(seen)] {
        try {
            seen();
        } catch (...) {
            // The exchanges catch their own failures; nothing else may escape.
        }
    });
    box->open();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (centred_ || event->spontaneous())
        return;
    centred_ = true;
    // move() places the frame; its size is known here when the platform knows
    // the decoration before the window is mapped.
    if (const QScreen *screen = this->screen()) {
        const QRect frame(QPoint(), frameGeometry().size());
        move(screen->availableGeometry().center() - frame.center());
    }
}

// Closing the window ends an exchange under way without a question: the
// exchanges stop and close their port.
void TForm1::closeEvent(QCloseEvent *event)
{
    shutDown();
    QWidget::closeEvent(event);
}

// Interrupts the exchange under way and closes the port, as when the window
// goes away.
void TForm1::shutDown()
{
    const QScopedValueRollback<bool> closing(shuttingDown_, true);
    exchanges_.interrupt();
    if (monitorAction_)
        monitorAction_->shutDown(); // the port closes with it
    Timer1->stop();
    Timer2->stop();
    StepTimer->stop();
    try {
        // Through the link the exchanges use, so that a trace records it.
        if (wrappedLink_)
            wrappedLink_->close();
        else
            LazSerial1->close();
    } catch (...) {
        // Also runs from the destructor: nothing may escape.
    }
}
