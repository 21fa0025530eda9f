#include "serial/PortChoice.h"
#include "serial/PortFinder.h"
#include "tests/ui/MessageBoxWatch.h"
#include "ui/FieldEdit.h"
#include "ui/Main.h"
#include "ui/PortField.h"
#include "ui/WholePaths.h"

#include "tests/support/Pty.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

constexpr char kMissingPort[] = "/dev/igate-test-no-such-port";

// The ports a test plugs in; changed between openings of the popup.
struct PluggedPorts final : igate::PortSource
{
    std::shared_ptr<std::vector<igate::PortFacts>> list
        = std::make_shared<std::vector<igate::PortFacts>>();
    std::vector<igate::PortFacts> ports() const override { return *list; }
};

igate::PortFacts Port(const char *path, std::optional<quint16> vendor = {},
                      std::optional<quint16> product = {}, const char *description = "")
{
    igate::PortFacts port;
    port.path = QString::fromUtf8(path);
    port.description = QString::fromUtf8(description);
    port.vendorId = vendor;
    port.productId = product;
    return port;
}

const igate::PortFacts kCp2102 = Port("/dev/ttyUSB1", 0x10C4, 0xEA60, "CP2102");
const igate::PortFacts kCh340 = Port("/dev/ttyUSB0", 0x1A86, 0x7523, "USB Serial");
const igate::PortFacts kOnboard = Port("/dev/ttyS0");
const igate::PortFacts kEspressif = Port("/dev/ttyACM0", 0x303A, 0x1001, "USB JTAG/serial");

struct Presented
{
    QString message;
    QString detail;
    bool operator==(const Presented &other) const
    {
        return message == other.message && detail == other.detail;
    }
};

} // namespace

Q_DECLARE_METATYPE(std::vector<igate::PortFacts>)

// The Serial: box: its popup of ports, its start value and remembered port,
// and the reason given when its port does not open.
class PortFieldTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void downKeyListsThePortsLikelyIgatesFirst();
    void choosingAPortPutsItsPathInTheBox();
    void typingShowsTheMatchingPorts_data();
    void typingShowsTheMatchingPorts();
    void clickOpensTheListOnlyOnAnEmptyBox_data();
    void clickOpensTheListOnlyOnAnEmptyBox();
    void listIsFreshEachTimeItOpens();
    void tooltipSaysHowToOpenTheList();
    void portsUsedBeforeFollowTheFoundOnes();
    void clearedBoxGetsTheSimulatorBack();
    void tooltipAndDescriptionGiveTheWholeName_data();
    void tooltipAndDescriptionGiveTheWholeName();
    void endOfALongNameIsShown_data();
    void endOfALongNameIsShown();

    void startValue_data();
    void startValue();
    void startValueWaitsForTheFirstPaint_data();
    void startValueWaitsForTheFirstPaint();
    void portOfAnOpenedExchangeIsRemembered();
    void nothingIsRememberedBeforeStart();

    void failedOpenSaysWhy_data();
    void failedOpenSaysWhy();
    void messageBoxShowsTheCauseBelowTheText();

private:
    QStringList popupRows() const;
    QString settingsFile() const { return settingsDir->filePath("igate-config.conf"); }

    std::unique_ptr<TForm1> form;
    PluggedPorts plugged;
    std::unique_ptr<QTemporaryDir> settingsDir;
    QList<Presented> presented;
};

void PortFieldTest::init()
{
    presented.clear();
    plugged.list->clear();
    settingsDir = std::make_unique<QTemporaryDir>();
    form = std::make_unique<TForm1>();
    form->portField()->setPortSource(std::make_unique<PluggedPorts>(plugged));
    form->setDetailedMessagePresenter([this](const QString &message, const QString &detail) {
        presented.append({message, detail});
    });
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void PortFieldTest::cleanup()
{
    form.reset();
    settingsDir.reset();
}

QStringList PortFieldTest::popupRows() const
{
    QStringList rows;
    QCompleter *completer = form->portField()->completer();
    if (!completer->popup()->isVisible())
        return rows;
    const QAbstractItemModel *model = completer->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

void PortFieldTest::downKeyListsThePortsLikelyIgatesFirst()
{
    *plugged.list = {kOnboard, kCp2102, kEspressif};
    const QRect designed = form->edtcom->geometry();
    form->edtcom->setFocus();
    QTest::keyClick(form->edtcom, Qt::Key_Down);

    QCOMPARE(popupRows(),
             QStringList(
                 {"/dev/ttyACM0 — USB JTAG/serial (Espressif USB serial, 303A:1001) — likely iGate",
                  "/dev/ttyUSB1 — CP2102 (Silicon Labs CP210x, 10C4:EA60) — likely iGate",
                  "/dev/ttyS0"}));
    QCOMPARE(form->edtcom->text(), QString("COM1")); // opening the list changes nothing
    QCOMPARE(form->edtcom->geometry(), designed);
    // The popup is wider than the box: no line is cut off.
    QAbstractItemView *popup = form->portField()->completer()->popup();
    QVERIFY(popup->isVisible());
    QVERIFY2(popup->viewport()->width() >= popup->sizeHintForColumn(0),
             qPrintable(QString::number(popup->viewport()->width())));
}

void PortFieldTest::choosingAPortPutsItsPathInTheBox()
{
    *plugged.list = {kOnboard, kCp2102};
    form->edtcom->setFocus();
    QTest::keyClick(form->edtcom, Qt::Key_Down);
    QAbstractItemView *popup = form->portField()->completer()->popup();
    QVERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down); // the second row: the onboard port
    QTest::keyClick(popup, Qt::Key_Return);

    QCOMPARE(form->edtcom->text(), QString("/dev/ttyS0"));
    QCOMPARE(form->portName(), std::string("/dev/ttyS0"));
}

void PortFieldTest::typingShowsTheMatchingPorts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("part of a path") << "USB" << QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"};
    QTest::newRow("any letter case") << "acm" << QStringList{"/dev/ttyACM0"};
    QTest::newRow("a name no port has") << "COM3" << QStringList{};
}

void PortFieldTest::typingShowsTheMatchingPorts()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, paths);

    *plugged.list = {kOnboard, kCp2102, kCh340, kEspressif};
    form->edtcom->clear();
    form->edtcom->setFocus();
    QTest::keyClicks(form->edtcom, typed);

    QStringList shown;
    for (const QString &row : popupRows())
        shown << row.section(QStringLiteral(" "), 0, 0);
    QCOMPARE(shown, paths);
    QCOMPARE(form->edtcom->text(), typed); // free text: what is typed stays
}

void PortFieldTest::clickOpensTheListOnlyOnAnEmptyBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("opens");

    QTest::newRow("empty box") << "" << true;
    QTest::newRow("box with a name") << "COM1" << false;
}

void PortFieldTest::clickOpensTheListOnlyOnAnEmptyBox()
{
    QFETCH(QString, text);
    QFETCH(bool, opens);

    *plugged.list = {kCp2102};
    form->edtcom->setText(text);
    QTest::mouseClick(form->edtcom, Qt::LeftButton);

    QCOMPARE(form->portField()->completer()->popup()->isVisible(), opens);
}

void PortFieldTest::listIsFreshEachTimeItOpens()
{
    form->edtcom->setFocus();
    QTest::keyClick(form->edtcom, Qt::Key_Down);
    QCOMPARE(popupRows(), QStringList{"No serial ports found"});
    QTest::keyClick(form->portField()->completer()->popup(), Qt::Key_Escape);
    QVERIFY(!form->portField()->completer()->popup()->isVisible());

    *plugged.list = {kCh340}; // an adapter is plugged in
    QTest::keyClick(form->edtcom, Qt::Key_Down);
    QCOMPARE(popupRows(),
             QStringList{"/dev/ttyUSB0 — USB Serial (WCH CH340/CH341, 1A86:7523) — likely iGate"});
}

void PortFieldTest::tooltipSaysHowToOpenTheList()
{
    const QString tip = form->edtcom->toolTip();
    QVERIFY2(tip.contains("Down") && tip.contains("click the empty box"), qPrintable(tip));
}

// After the ports found: the ports of earlier exchanges they do not list,
// newest first, a gone one marked.
void PortFieldTest::portsUsedBeforeFollowTheFoundOnes()
{
    *plugged.list = {kCp2102};
    QFile present(settingsDir->filePath("ttyPresent"));
    QVERIFY(present.open(QIODevice::WriteOnly));
    const igate::LastPortSetting setting(settingsFile());
    for (const QString &name :
         {settingsDir->filePath("ttyGone"), QString("/dev/ttyUSB1"), present.fileName()})
        setting.save(name);
    form->portField()->start(QStringLiteral("COM1"), setting);

    form->edtcom->setFocus();
    QTest::keyClick(form->edtcom, Qt::Key_Down);

    QCOMPARE(popupRows(),
             QStringList({"/dev/ttyUSB1 — CP2102 (Silicon Labs CP210x, 10C4:EA60) — likely iGate",
                          present.fileName() + " — used before",
                          settingsDir->filePath("ttyGone") + " — used before, not present now"}));
}

// The user clears the box; a click brings the list, and the simulator's
// link (a pty, never among the ports found) is in it again.
void PortFieldTest::clearedBoxGetsTheSimulatorBack()
{
    igate::test::Pty pty;
    QVERIFY2(pty.isValid(), pty.error().c_str());
    const QString link = settingsDir->filePath("igate-sim.Xq3kLp-igate");
    QVERIFY(QFile::link(QString::fromStdString(pty.slavePath()), link));
    const igate::LastPortSetting setting(settingsFile());
    form->portField()->start(link, setting);
    form->btRead->click(); // opens the port: remembered
    form->close();
    QTRY_COMPARE(setting.load(), std::optional<QString>(link));

    TForm1 again;
    again.portField()->setPortSource(std::make_unique<PluggedPorts>(plugged));
    again.portField()->start(std::nullopt, setting);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.edtcom->clear();
    QTest::mouseClick(again.edtcom, Qt::LeftButton);
    QAbstractItemView *popup = again.portField()->completer()->popup();
    QVERIFY(popup->isVisible());
    const QAbstractItemModel *model = again.portField()->completer()->completionModel();
    QCOMPARE(model->index(1, 0).data().toString(), link + " — used before");
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(again.edtcom->text(), link);
}

void PortFieldTest::tooltipAndDescriptionGiveTheWholeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown"); // in the tooltip's first line and the description

    const QString longest(256, QLatin1Char('x'));
    QTest::newRow("short") << "COM1"
                           << "COM1";
    QTest::newRow("the simulator's link") << "/tmp/igate-sim.Xq3kLp/igate"
                                          << "/tmp/igate-sim.Xq3kLp/igate";
    QTest::newRow("looks like markup") << "<b>x</b> & y"
                                       << "<b>x</b> & y";
    QTest::newRow("very long") << longest + "yz" << longest + QChar(0x2026);
}

void PortFieldTest::tooltipAndDescriptionGiveTheWholeName()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    form->edtcom->setText(name);

    QTextDocument tip;
    tip.setHtml(form->edtcom->toolTip());
    const QStringList lines = tip.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), shown);
    QVERIFY2(lines.value(1).contains("Down"), qPrintable(lines.value(1)));
    QCOMPARE(form->edtcom->accessibleDescription().section(QLatin1Char('\n'), 0, 0), shown);

    form->edtcom->clear(); // no name: the help alone
    QVERIFY(form->edtcom->toolTip().startsWith("The serial port of the iGate."));
    QCOMPARE(form->edtcom->accessibleDescription(), form->edtcom->toolTip());
}

// However the long name got there, the box shows its end, where the caret is.
void PortFieldTest::endOfALongNameIsShown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("--port before the window shows") << "argument";
    QTest::newRow("chosen from the list") << "list";
    QTest::newRow("found at start") << "found";
}

void PortFieldTest::endOfALongNameIsShown()
{
    QFETCH(QString, how);

    const QString name = QStringLiteral("/tmp/igate-sim.Xq3kLp/igate-with-a-longer-name");
    TForm1 fresh;
    igate::PortFacts port = Port("", 0x10C4, 0xEA60, "CP2102");
    port.path = name;
    *plugged.list = {port};
    fresh.portField()->setPortSource(std::make_unique<PluggedPorts>(plugged));
    if (how == "argument")
        fresh.portField()->start(name, igate::LastPortSetting(settingsFile()));
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    if (how == "found")
        fresh.portField()->start(std::nullopt, igate::LastPortSetting(settingsFile()));
    if (how == "list") {
        fresh.edtcom->clear();
        fresh.edtcom->setFocus();
        QTest::keyClick(fresh.edtcom, Qt::Key_Down);
        QTest::keyClick(fresh.portField()->completer()->popup(), Qt::Key_Down);
        QTest::keyClick(fresh.portField()->completer()->popup(), Qt::Key_Return);
    }
    QTRY_COMPARE(fresh.edtcom->text(), name);
    fresh.edtcom->repaint();

    QLineEdit *box = fresh.edtcom;
    QVERIFY(box->fontMetrics().horizontalAdvance(name) > box->contentsRect().width());
    QCOMPARE(box->cursorPosition(), name.size());
    const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(box->contentsRect().contains(caret.center()),
             qPrintable(QStringLiteral("caret at %1, box %2 wide")
                            .arg(caret.x())
                            .arg(box->contentsRect().width())));
}

void PortFieldTest::startValue_data()
{
    QTest::addColumn<QString>("argument"); // null: no --port
    QTest::addColumn<std::vector<igate::PortFacts>>("ports");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<bool>("userTypesFirst");
    QTest::addColumn<QString>("expected");

    QTest::newRow("argument") << "/dev/pts/9" << std::vector{kCp2102} << "COM7" << false
                              << "/dev/pts/9";
    QTest::newRow("one likely iGate")
        << QString() << std::vector{kOnboard, kCp2102} << "COM7" << false << "/dev/ttyUSB1";
    QTest::newRow("two likely iGates: remembered")
        << QString() << std::vector{kCp2102, kCh340} << "COM7" << false << "COM7";
    QTest::newRow("nothing known")
        << QString() << std::vector<igate::PortFacts>{} << QString() << false << "COM1";
    QTest::newRow("the user typed before the ports were listed")
        << QString() << std::vector{kCp2102} << "COM7" << true << "COM1x";
}

void PortFieldTest::startValue()
{
    QFETCH(QString, argument);
    QFETCH(std::vector<igate::PortFacts>, ports);
    QFETCH(QString, remembered);
    QFETCH(bool, userTypesFirst);
    QFETCH(QString, expected);

    *plugged.list = ports;
    const igate::LastPortSetting setting(settingsFile());
    if (!remembered.isEmpty())
        setting.save(remembered);
    form->portField()->start(argument.isNull() ? std::nullopt : std::optional<QString>(argument),
                             setting);
    if (userTypesFirst) {
        form->edtcom->setFocus();
        form->edtcom->end(false);
        QTest::keyClicks(form->edtcom, "x");
    }
    QTest::qWait(0);
    QCoreApplication::processEvents();

    QCOMPARE(form->edtcom->text(), expected);
}

// Started as main() does, right after show(): the ports are listed and the
// settings read only once the box has been painted, so the first paint never
// waits for them. A window that is not shown gets its value at once.
void PortFieldTest::startValueWaitsForTheFirstPaint_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown window") << true;
    QTest::newRow("hidden window") << false;
}

void PortFieldTest::startValueWaitsForTheFirstPaint()
{
    QFETCH(bool, shown);

    *plugged.list = {kCp2102};
    TForm1 fresh;
    fresh.portField()->setPortSource(std::make_unique<PluggedPorts>(plugged));
    struct PaintWatch : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    fresh.edtcom->installEventFilter(&watch);
    std::optional<bool> paintedWhenSet;
    connect(fresh.edtcom, &QLineEdit::textChanged, this,
            [&] { paintedWhenSet = paintedWhenSet.value_or(watch.painted); });

    if (shown)
        fresh.show();
    fresh.portField()->start(std::nullopt, igate::LastPortSetting(settingsFile()));
    QCoreApplication::sendPostedEvents(); // the start's own zero-time turn
    QCOMPARE(paintedWhenSet.has_value(), !shown);

    QTRY_COMPARE(fresh.edtcom->text(), QString("/dev/ttyUSB1"));
    QCOMPARE(paintedWhenSet, std::optional<bool>(shown));
}

void PortFieldTest::portOfAnOpenedExchangeIsRemembered()
{
    igate::test::Pty pty;
    QVERIFY2(pty.isValid(), pty.error().c_str());
    const igate::LastPortSetting setting(settingsFile());
    form->portField()->start(QString::fromStdString(pty.slavePath()), setting);

    form->btRead->click(); // opens the port, then waits for a reply that never comes
    QVERIFY(form->isReading());
    form->close();

    QTRY_COMPARE(setting.load(), std::optional<QString>(QString::fromStdString(pty.slavePath())));
}

void PortFieldTest::nothingIsRememberedBeforeStart()
{
    form->portField()->remember("/dev/ttyUSB0");
    QVERIFY(!QFile::exists(settingsFile()));
    form->portField()->start(QStringLiteral("COM2"), igate::LastPortSetting(settingsFile()));
    form->portField()->remember("/dev/ttyUSB0");
    QCOMPARE(igate::LastPortSetting(settingsFile()).load(), std::optional<QString>("/dev/ttyUSB0"));
}

void PortFieldTest::failedOpenSaysWhy_data()
{
    QTest::addColumn<QString>("button");

    QTest::newRow("read") << "btRead";
    QTest::newRow("write") << "btWriteConfig";
}

// Each failed open shows the same box again; the cause goes in its
// informative text.
void PortFieldTest::failedOpenSaysWhy()
{
    QFETCH(QString, button);

    *plugged.list = {kCp2102};
    form->edtcom->setText(kMissingPort);
    auto *pushButton = form->findChild<QPushButton *>(button);
    QVERIFY(pushButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);
    QTest::mouseClick(pushButton, Qt::LeftButton);

    QCOMPARE(presented.size(), 2);
    QCOMPARE(presented.at(0), presented.at(1));
    QCOMPARE(presented.at(0).message, QString("Serial Port Error!"));
    const QString detail = presented.at(0).detail;
    QVERIFY2(detail.contains(QStringLiteral("There is no serial port %1.").arg(kMissingPort)),
             qPrintable(detail));
    QVERIFY2(detail.contains("/dev/ttyUSB1 — CP2102") || detail.contains("Serial ports found")
                 || detail.contains("No serial ports were found"),
             qPrintable(detail));
    QCOMPARE(form->edtcom->text(), QString(kMissingPort));
}

void PortFieldTest::messageBoxShowsTheCauseBelowTheText()
{
    form->setDetailedMessagePresenter({}); // the real box
    form->edtcom->setText(kMissingPort);
    QString text, informative;
    const MessageBoxWatch watch([&](QMessageBox *box) {
        text = box->text();
        informative = box->informativeText();
        QTest::keyClick(box, Qt::Key_Return);
    });

    form->btRead->click();

    QTRY_COMPARE(text, QString("Serial Port Error!"));
    // The port's path is kept whole where the box wraps its lines.
    const QString plain = WithoutPathJoiners(informative);
    QVERIFY2(plain.contains(kMissingPort), qPrintable(plain));
    QCOMPARE(informative, KeepPathsWhole(plain));
    QVERIFY(informative != plain);
}

QTEST_MAIN(PortFieldTest)
#include "test_port_field.moc"
