// The window as a screen reader, the keyboard alone and a theme switch meet
// it: names and roles in the accessibility tree, secrets kept out of
// accessibility events, hints that reach every sense, keys that press
// buttons, password boxes that keep their text, exact bytes in the boxes.

#include "protocol/ConfigRecord.h"
#include "ui/FieldEdit.h"
#include "ui/FieldHints.h"
#include "ui/LinkLabel.h"
#include "ui/Main.h"
#include "ui/ThemeColors.h"
#include "ui/UpDown.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <memory>
#include <vector>

namespace {

// Every accessibility event the window sends, as the platform bridge gets it.
struct EventLog
{
    static inline std::vector<QString> texts; // every text an event carried
    static inline std::vector<std::pair<QObject *, QAccessible::Event>> events;

    static void handler(QAccessibleEvent *event)
    {
        events.emplace_back(event->object(), event->type());
        switch (event->type()) {
        case QAccessible::TextUpdated: {
            auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
            texts.push_back(update->textInserted());
            texts.push_back(update->textRemoved());
            break;
        }
        case QAccessible::TextInserted:
            texts.push_back(static_cast<QAccessibleTextInsertEvent *>(event)->textInserted());
            break;
        case QAccessible::TextRemoved:
            texts.push_back(static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved());
            break;
        case QAccessible::ValueChanged:
            texts.push_back(static_cast<QAccessibleValueChangeEvent *>(event)->value().toString());
            break;
        default:
            break;
        }
        // What a screen reader would ask for right after the event.
        if (QAccessibleInterface *iface = event->accessibleInterface()) {
            texts.push_back(iface->text(QAccessible::Value));
            texts.push_back(iface->text(QAccessible::Name));
            if (QAccessibleTextInterface *text = iface->textInterface())
                texts.push_back(text->text(0, text->characterCount()));
        }
    }
    static void clear()
    {
        texts.clear();
        events.clear();
    }
    static bool anyContains(const QString &secret)
    {
        for (const QString &text : texts) {
            if (text.contains(secret))
                return true;
        }
        return false;
    }
    static bool has(QObject *object, QAccessible::Event type)
    {
        for (const auto &[who, what] : events) {
            if (who == object && what == type)
                return true;
        }
        return false;
    }
};

// Collects the interfaces below root, depth first.
void Walk(QAccessibleInterface *root, QList<QAccessibleInterface *> &all)
{
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *child = root->child(i)) {
            all << child;
            Walk(child, all);
        }
    }
}

} // namespace

class WindowAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void boxesAreNamedByTheirCaptions_data();
    void boxesAreNamedByTheirCaptions();
    void arrowsAndValueBox();
    void footerLinkIsALink();
    void footerLinkOpensFromTheKeyboard_data();
    void footerLinkOpensFromTheKeyboard();

    void secretsStayOutOfAccessibilityEvents_data();
    void secretsStayOutOfAccessibilityEvents();
    void passwordBoxesKeepTheirText_data();
    void passwordBoxesKeepTheirText();
    void showButtonRevealsAndHides();

    void hintReachesEverySense();
    void hintShowsWhenTheBoxGainsFocus();
    void narrowBoxUnderlinesItsHint();
    void menuKeysOpenTheContextMenu_data();
    void menuKeysOpenTheContextMenu();
    void emptyWifiPasswordDrawsAHint();

    void keysPressButtons_data();
    void keysPressButtons();

    void exactBytesAreKeptUntilEdited_data();
    void exactBytesAreKeptUntilEdited();

    void coloursFollowALiveThemeSwitch();

private:
    FieldEdit *box(const QString &name) const { return form->findChild<FieldEdit *>(name); }

    std::unique_ptr<TForm1> form;
    QStringList messages;
};

void WindowAccessTest::initTestCase()
{
    // Installed before the window installs its own handler over it.
    QAccessible::installUpdateHandler(&EventLog::handler);
}

void WindowAccessTest::init()
{
    messages.clear();
    form = std::make_unique<TForm1>();
    form->setMessagePresenter([this](const QString &message) { messages << message; });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow(); // also without a window manager (Xvfb)
    QTRY_VERIFY(form->isActiveWindow());
    EventLog::clear();
}

void WindowAccessTest::cleanup()
{
    QApplication::setPalette(QPalette());
    form.reset();
}

void WindowAccessTest::boxesAreNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("role");

    const int text = QAccessible::EditableText;
    QTest::newRow("SSID") << "edtWifiSSID"
                          << "Wifi SSID:" << text;
    QTest::newRow("Wi-Fi password") << "edtWifiPASSWD"
                                    << "Wifi Password:" << text;
    QTest::newRow("server") << "edtAPRSServer"
                            << "APRS-IS Server:" << text;
    QTest::newRow("port") << "EdtAPRSSVPort"
                          << "APRS-IS Server Port:" << text;
    QTest::newRow("login") << "edtaprsLogin"
                           << "APRS-IS Login:" << text;
    QTest::newRow("passcode") << "edtaprspasswd"
                              << "APRS-IS Password:" << text;
    QTest::newRow("filter") << "edtFilter"
                            << "APRS-IS Filter Command:" << text;
    QTest::newRow("max packets") << "edtmax"
                                 << "Max Packets TX on Minute:" << int(QAccessible::SpinBox);
    QTest::newRow("serial") << "edtcom"
                            << "Serial:" << text;
}

void WindowAccessTest::boxesAreNamedByTheirCaptions()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(int, role);

    // Found by walking the tree from the window, as a screen reader does.
    QList<QAccessibleInterface *> all;
    Walk(QAccessible::queryAccessibleInterface(form.get()), all);
    QAccessibleInterface *found = nullptr;
    for (QAccessibleInterface *iface : all) {
        if (iface->object() == this->box(box))
            found = iface;
    }
    QVERIFY(found);
    QCOMPARE(found->text(QAccessible::Name), caption);
    QCOMPARE(int(found->role()), role);
    bool labelled = false;
    for (const auto &[other, relation] : found->relations(QAccessible::Label)) {
        labelled = labelled || other->text(QAccessible::Name) == caption;
    }
    QVERIFY2(labelled, "no labelled-by relation to the caption");
}

void WindowAccessTest::arrowsAndValueBox()
{
    QAccessibleInterface *up = QAccessible::queryAccessibleInterface(form->UpDown1->upButton());
    QAccessibleInterface *down = QAccessible::queryAccessibleInterface(form->UpDown1->downButton());
    QCOMPARE(up->text(QAccessible::Name), QStringLiteral("Increase Max Packets TX on Minute"));
    QCOMPARE(down->text(QAccessible::Name), QStringLiteral("Decrease Max Packets TX on Minute"));

    QAccessibleInterface *max
        = QAccessible::queryAccessibleInterface(form->fieldEdit(igate::MaxPacketsPerMinute));
    QAccessibleValueInterface *value = max->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 20);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 20);
    QVERIFY(max->state().readOnly);

    // A step is told as a value change; setting a value is refused (read-only).
    QTest::mouseClick(form->UpDown1->downButton(), Qt::LeftButton);
    QCOMPARE(value->currentValue().toInt(), 19);
    if (QAccessible::isActive()) // events flow only while a screen reader listens
        QVERIFY(
            EventLog::has(form->fieldEdit(igate::MaxPacketsPerMinute), QAccessible::ValueChanged));
    value->setCurrentValue(3);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QStringLiteral("19"));
}

void WindowAccessTest::footerLinkIsALink()
{
    QAccessibleInterface *link = QAccessible::queryAccessibleInterface(form->Label12);
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), form->Label12->text());
    QVERIFY(link->state().focusable);
    QAccessibleActionInterface *actions = link->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(form->Label12, &LinkLabel::clicked);
    // Kept from opening a browser: only the click is looked at.
    disconnect(form->Label12, &LinkLabel::clicked, form.get(), nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 1);
}

void WindowAccessTest::footerLinkOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");

    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
}

void WindowAccessTest::footerLinkOpensFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);

    disconnect(form->Label12, &LinkLabel::clicked, form.get(), nullptr);
    QSignalSpy clicked(form->Label12, &LinkLabel::clicked);
    form->edtcom->setFocus();
    QTest::keyClick(form->edtcom, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Label12);
    QTest::keyClick(form->Label12, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), clicks);
}

void WindowAccessTest::secretsStayOutOfAccessibilityEvents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("field");

    QTest::newRow("Wi-Fi password") << "edtWifiPASSWD" << int(igate::WifiPassword);
    QTest::newRow("passcode") << "edtaprspasswd" << int(igate::AprsPasscode);
}

void WindowAccessTest::secretsStayOutOfAccessibilityEvents()
{
    QFETCH(QString, name);
    QFETCH(int, field);

    // The events Qt's line edit sends for a read, a typed key and a deletion,
    // as the window's own update handler (installed over this test's) gets
    // them; Qt calls handlers only while a screen reader is active, so the
    // test hands them over itself.
    form->setConfigText(std::size_t(field), "73915");
    QAccessible::UpdateHandler window = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(window);
    QVERIFY(window != &EventLog::handler);
    FieldEdit *secret = box(name);
    QAccessibleTextInsertEvent read(secret, 0, QStringLiteral("73915"));
    QAccessibleTextUpdateEvent typed(secret, 0, QStringLiteral("73915"), QStringLiteral("739158"));
    QAccessibleTextRemoveEvent cleared(secret, 0, QStringLiteral("73915"));
    for (QAccessibleEvent *event :
         std::initializer_list<QAccessibleEvent *>{&read, &typed, &cleared})
        window(event);
    QCOMPARE(EventLog::events.size(), std::size_t(3));
    QVERIFY2(!EventLog::anyContains(QStringLiteral("7391")), "a secret reached an event");
    QVERIFY(EventLog::anyContains(QString(6, QChar(0x2022)))); // its length only

    // Revealed on request: the box is plain text then, and so are its events.
    secret->revealAction()->trigger();
    EventLog::clear();
    window(&read);
    QVERIFY(EventLog::anyContains(QStringLiteral("73915")));
    // A box that is not masked is not touched.
    EventLog::clear();
    QAccessibleTextInsertEvent plain(form->fieldEdit(igate::WifiSsid), 0, QStringLiteral("MyWIFI"));
    window(&plain);
    QVERIFY(EventLog::anyContains(QStringLiteral("MyWIFI")));
}

void WindowAccessTest::passwordBoxesKeepTheirText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("keys");

    for (const char *name : {"edtWifiPASSWD", "edtaprspasswd"}) {
        QTest::addRow("%s Escape", name) << name << QList<int>{Qt::Key_Escape};
        QTest::addRow("%s Tab", name) << name << QList<int>{Qt::Key_Tab};
        QTest::addRow("%s Shift+Tab", name) << name << QList<int>{Qt::Key_Backtab};
        QTest::addRow("%s Escape twice, Tab", name)
            << name << QList<int>{Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Tab};
    }
}

void WindowAccessTest::passwordBoxesKeepTheirText()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, keys);

    FieldEdit *edit = box(name);
    const QString before = edit->text();
    QVERIFY(!before.isEmpty());
    edit->setFocus();
    for (const int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // Back into the box and away by focus alone.
    edit->setFocus();
    form->fieldEdit(igate::WifiSsid)->setFocus();
    QCOMPARE(edit->text(), before);
    // Typing after the focus came back adds to the text instead of replacing it.
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("1"));
    QCOMPARE(edit->text(), before + QLatin1Char('1'));
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
}

void WindowAccessTest::showButtonRevealsAndHides()
{
    FieldEdit *edit = form->fieldEdit(igate::WifiPassword);
    QAction *reveal = edit->revealAction();
    QVERIFY(reveal);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    reveal->trigger();
    QCOMPARE(edit->echoMode(), QLineEdit::Normal);
    reveal->trigger();
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QCOMPARE(edit->text(), QStringLiteral("978675645342"));
}

void WindowAccessTest::hintReachesEverySense()
{
    FieldEdit *server = form->fieldEdit(igate::AprsServer);
    QAction *mark = form->fieldHints()->markAction(igate::AprsServer);
    QVERIFY(mark);
    // Where the text starts without a hint.
    server->setText(QStringLiteral("rotate.aprs2.net"));
    server->home(false);
    const int startWithoutHint = server->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    server->setFocus();
    server->selectAll();
    QTest::keyClicks(server, QStringLiteral("http://x"));
    const QString hint = form->fieldHints()->hint(igate::AprsServer);
    QVERIFY(!hint.isEmpty());
    // Not colour alone: an icon inside the box, the hint in the description.
    QCOMPARE(mark->text(), hint);
    QVERIFY(!mark->icon().isNull());
    QCOMPARE(server->accessibleDescription(), hint);
    // The icon repeats the description: a screen reader is not told of it.
    for (QToolButton *button : server->findChildren<QToolButton *>()) {
        if (button->defaultAction() == mark)
            QVERIFY(QAccessible::queryAccessibleInterface(button)->state().invisible);
    }
    if (QAccessible::isActive())
        QVERIFY(EventLog::has(server, QAccessible::DescriptionChanged));
    // Shown at once under the focused box, and kept while the user types.
    QVERIFY(form->fieldHints()->bubble()->isVisible());
    QCOMPARE(form->fieldHints()->bubble()->text(), hint);
    // Nothing moved: the text starts where it starts without a hint.
    server->home(false);
    QCOMPARE(server->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), startWithoutHint);
    // Mended: the mark, the description and the tooltip go.
    EventLog::clear();
    server->setText(QStringLiteral("rotate.aprs2.net"));
    QVERIFY(form->fieldHints()->hint(igate::AprsServer).isEmpty());
    QVERIFY(server->accessibleDescription().isEmpty());
    if (QAccessible::isActive())
        QVERIFY(EventLog::has(server, QAccessible::DescriptionChanged));
    QVERIFY(!form->fieldHints()->bubble()->isVisible());
}

void WindowAccessTest::hintShowsWhenTheBoxGainsFocus()
{
    form->setConfigText(igate::AprsServerPort, "80");
    const QString hint = form->fieldHints()->hint(igate::AprsServerPort);
    QVERIFY(!hint.isEmpty());
    QLabel *bubble = form->fieldHints()->bubble();
    form->fieldEdit(igate::AprsServer)->setFocus();
    QVERIFY(!bubble->isVisible());
    QTest::keyClick(form->fieldEdit(igate::AprsServer), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->fieldEdit(igate::AprsServerPort));
    QVERIFY(bubble->isVisible());
    QCOMPARE(bubble->text(), hint);
    // Below the box, inside the window's width.
    QVERIFY(bubble->geometry().top()
            >= form->fieldEdit(igate::AprsServerPort)->mapToGlobal(QPoint()).y());
    QVERIFY(bubble->width() <= form->width());
    QTest::keyClick(form->fieldEdit(igate::AprsServerPort), Qt::Key_Tab);
    QVERIFY(!bubble->isVisible());
}

// The max packets box has no room for an icon: its text is underlined.
void WindowAccessTest::narrowBoxUnderlinesItsHint()
{
    QVERIFY(!form->fieldHints()->markAction(igate::MaxPacketsPerMinute));
    QVERIFY(!form->fieldEdit(igate::MaxPacketsPerMinute)->font().underline());
    const QRect designed = form->fieldEdit(igate::MaxPacketsPerMinute)->geometry();
    form->setConfigText(igate::MaxPacketsPerMinute, "0");
    QVERIFY(!form->fieldHints()->hint(igate::MaxPacketsPerMinute).isEmpty());
    QVERIFY(form->fieldEdit(igate::MaxPacketsPerMinute)->font().underline());
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->geometry(), designed);
    QTest::mouseClick(form->UpDown1->upButton(), Qt::LeftButton);
    QCOMPARE(form->fieldEdit(igate::MaxPacketsPerMinute)->text(), QStringLiteral("1"));
    QVERIFY(!form->fieldEdit(igate::MaxPacketsPerMinute)->font().underline());
}

void WindowAccessTest::menuKeysOpenTheContextMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("passcodeEntry");

    QTest::newRow("passcode Shift+F10")
        << "edtaprspasswd" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("passcode Menu key")
        << "edtaprspasswd" << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
    QTest::newRow("SSID Shift+F10")
        << "edtWifiSSID" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
}

void WindowAccessTest::menuKeysOpenTheContextMenu()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, passcodeEntry);

    QStringList entries;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (const QAction *action : menu->actions())
            entries << action->text();
        menu->close();
    });
    box(name)->setFocus();
    QTest::keyClick(box(name), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!entries.isEmpty());
    bool offersPasscode = false;
    for (const QString &entry : entries)
        offersPasscode = offersPasscode || entry.startsWith(QLatin1String("Use the passcode"));
    QCOMPARE(offersPasscode, passcodeEntry);
    QVERIFY(form->fieldHints()->hint(igate::AprsPasscode).isEmpty()
            || form->fieldHints()->hint(igate::AprsPasscode).contains(QLatin1String("Menu key")));
}

void WindowAccessTest::emptyWifiPasswordDrawsAHint()
{
    QVERIFY(form->fieldHints()->hint(igate::WifiPassword).isEmpty());
    form->setConfigText(igate::WifiPassword, "");
    QVERIFY(!form->fieldHints()->hint(igate::WifiPassword).isEmpty());
    QCOMPARE(form->configTexts()[igate::WifiPassword], std::string());
}

void WindowAccessTest::keysPressButtons_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("pressed");

    QTest::newRow("Enter on Read Config")
        << "btRead" << int(Qt::Key_Return) << int(Qt::NoModifier) << "btRead";
    QTest::newRow("Enter on Write Config")
        << "btWriteConfig" << int(Qt::Key_Return) << int(Qt::NoModifier) << "btWriteConfig";
    QTest::newRow("Ctrl+R in a box")
        << "edtFilter" << int(Qt::Key_R) << int(Qt::ControlModifier) << "btRead";
    QTest::newRow("Ctrl+U in a box")
        << "edtWifiSSID" << int(Qt::Key_U) << int(Qt::ControlModifier) << "btWriteConfig";
    QTest::newRow("Enter in a box")
        << "edtFilter" << int(Qt::Key_Return) << int(Qt::NoModifier) << "";
}

void WindowAccessTest::keysPressButtons()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, pressed);

    // A port that cannot open: the exchange ends at once with its message.
    form->edtcom->setText(QStringLiteral("/nonexistent/igate-port"));
    QSignalSpy read(form->btRead, &QPushButton::clicked);
    QSignalSpy write(form->btWriteConfig, &QPushButton::clicked);
    auto *target = form->findChild<QWidget *>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(read.count(), pressed == QLatin1String("btRead") ? 1 : 0);
    QCOMPARE(write.count(), pressed == QLatin1String("btWriteConfig") ? 1 : 0);
    // The captions stay as designed.
    QCOMPARE(form->btRead->text(), QStringLiteral("Read Config"));
    QCOMPARE(form->btWriteConfig->text(), QStringLiteral("Write Config"));
}

void WindowAccessTest::exactBytesAreKeptUntilEdited_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");

    QTest::newRow("Latin-1 byte in the Wi-Fi password")
        << int(igate::WifiPassword) << QByteArray("caf\xe9") << false;
    QTest::newRow("cut UTF-8 in the SSID")
        << int(igate::WifiSsid) << QByteArray("net\xc3") << false;
    QTest::newRow("lone continuation in the filter")
        << int(igate::AprsFilter) << QByteArray("m/50 \x80") << false;
    QTest::newRow("valid UTF-8") << int(igate::WifiSsid) << QByteArray("Caf\xc3\xa9") << true;
}

void WindowAccessTest::exactBytesAreKeptUntilEdited()
{
    QFETCH(int, field);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);

    const auto index = std::size_t(field);
    form->setConfigText(index, bytes.toStdString());
    QCOMPARE(QByteArray::fromStdString(form->configTexts()[index]), bytes);
    const QString hint = form->fieldHints()->hint(index);
    QCOMPARE(hint.contains(QLatin1String("not UTF-8")), !utf8);

    // An edit makes the box's text what is written, and the hint goes.
    FieldEdit *edit = form->fieldEdit(index);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("x"));
    const std::string written = form->configTexts()[index];
    QCOMPARE(QString::fromStdString(written), edit->text());
    QVERIFY(!form->fieldHints()->hint(index).contains(QLatin1String("not UTF-8")));
}

void WindowAccessTest::coloursFollowALiveThemeSwitch()
{
    form->setConfigText(igate::AprsServerPort, "80"); // a hinted box
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    for (const QPalette &palette : {dark, QPalette(QColor(0xef, 0xef, 0xef))}) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        const QColor window = form->palette().color(QPalette::Window);
        QCOMPARE(window, palette.color(QPalette::Window));
        for (QLabel *label : {static_cast<QLabel *>(form->Label12), form->Label13}) {
            const QColor text = label->palette().color(QPalette::WindowText);
            QVERIFY2(ContrastRatio(text, window) >= kReadableContrast,
                     qPrintable(label->objectName()));
        }
        const QPalette box = form->fieldEdit(igate::AprsServerPort)->palette();
        QCOMPARE(box.color(QPalette::Base), HintColorsFor(palette).base);
        QVERIFY(ContrastRatio(box.color(QPalette::Text), box.color(QPalette::Base))
                >= kReadableContrast);
        QVERIFY(!form->fieldHints()->markAction(igate::AprsServerPort)->icon().isNull());
        // An unhinted box has the theme's own colours.
        QCOMPARE(form->fieldEdit(igate::WifiSsid)->palette().color(QPalette::Base),
                 palette.color(QPalette::Base));
    }
}

QTEST_MAIN(WindowAccessTest)
#include "test_window_access.moc"
