#include "serial/PortChoice.h"
#include "serial/PortFinder.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <utility>
#include <vector>

// In a named namespace: gtest finds the cases' PrintTo by argument-dependent
// lookup.
namespace igate::test {
namespace {

using igate::FoundPort;
using igate::PortFacts;

struct ListedPorts final : igate::PortSource
{
    std::vector<PortFacts> list;
    std::vector<PortFacts> ports() const override { return list; }
};

PortFacts Usb(const char *path, quint16 vendor, quint16 product, const char *description = "")
{
    PortFacts port;
    port.path = QString::fromUtf8(path);
    port.description = QString::fromUtf8(description);
    port.vendorId = vendor;
    port.productId = product;
    return port;
}

PortFacts Plain(const char *path)
{
    PortFacts port;
    port.path = QString::fromUtf8(path);
    return port;
}

std::vector<std::string> Paths(const std::vector<FoundPort> &ports)
{
    std::vector<std::string> paths;
    for (const FoundPort &port : ports)
        paths.push_back(port.path.toStdString());
    return paths;
}

struct BridgeCase
{
    std::optional<quint16> vendor;
    std::optional<quint16> product;
    const char *bridge; // "" when not an ESP32 board's bridge
};

TEST(BridgeName, RecognisesTheBridgesOfEsp32Boards)
{
    const std::vector<BridgeCase> cases = {
        {0x10C4, 0xEA60, "Silicon Labs CP210x"},
        {0x1A86, 0x7523, "WCH CH340/CH341"},
        {0x1A86, 0x55D4, "WCH CH9102"},
        {0x0403, 0x6001, "FTDI FT232R"},
        {0x0403, 0x6015, "FTDI FT231X"},
        {0x303A, 0x1001, "Espressif USB serial"},
        {0x303A, 0x4001, "Espressif USB serial"},
        {0x303A, std::nullopt, "Espressif USB serial"},
        {0x10C4, 0xEA70, ""},       // another Silicon Labs part
        {0x1A86, 0x5523, ""},       // a WCH part that is no serial bridge of ours
        {0x0403, 0x6010, ""},       // a two-port FTDI
        {0x10C4, std::nullopt, ""}, // vendor alone names no bridge
        {std::nullopt, 0xEA60, ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const BridgeCase &c : cases) {
        EXPECT_EQ(igate::BridgeName(c.vendor, c.product).toStdString(), c.bridge)
            << std::hex << c.vendor.value_or(0) << ":" << c.product.value_or(0);
    }
}

TEST(FindPorts, LikelyIgatesComeFirstThenByPathInNumberOrder)
{
    ListedPorts source;
    source.list = {Plain("/dev/ttyS10"),
                   Usb("/dev/ttyUSB10", 0x1A86, 0x7523),
                   Plain("/dev/ttyS2"),
                   Usb("/dev/ttyACM0", 0x303A, 0x1001),
                   Usb("/dev/ttyUSB3", 0x067B, 0x2303), // a Prolific cable: no ESP32 board
                   Usb("/dev/ttyUSB2", 0x10C4, 0xEA60),
                   Plain(""),
                   Plain("/dev/ttyS0")};

    const std::vector<FoundPort> found = igate::FindPorts(source);

    EXPECT_EQ(Paths(found), (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyUSB2",
                                                      "/dev/ttyUSB10", "/dev/ttyS0", "/dev/ttyS2",
                                                      "/dev/ttyS10", "/dev/ttyUSB3"}));
    std::vector<bool> likely;
    for (const FoundPort &port : found)
        likely.push_back(port.likelyIgate);
    EXPECT_EQ(likely, (std::vector<bool>{true, true, true, false, false, false, false}));
}

TEST(PortDisplayText, OneLineWithWhatIsKnown)
{
    PortFacts cp2102 = Usb("/dev/ttyUSB0", 0x10C4, 0xEA60, "CP2102 USB to UART Bridge Controller");
    cp2102.stableName = "/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0";
    PortFacts byMaker = Usb("/dev/ttyUSB1", 0x067B, 0x2303);
    byMaker.manufacturer = "Prolific";
    PortFacts vendorOnly = Plain("/dev/ttyACM1");
    vendorOnly.vendorId = 0x303A;
    vendorOnly.description = "  ";
    // A USB device names itself: its description may hold anything.
    PortFacts odd = Usb("/dev/ttyUSB2", 0x1A86, 0x7523, "Serial\nFake: ok\x1b[2J");
    const std::vector<std::pair<PortFacts, std::string>> cases = {
        {cp2102, "/dev/ttyUSB0 — CP2102 USB to UART Bridge Controller (Silicon Labs CP210x, "
                 "10C4:EA60) — likely iGate"},
        {byMaker, "/dev/ttyUSB1 — Prolific (067B:2303)"},
        {vendorOnly, "/dev/ttyACM1 (Espressif USB serial, 303A:?) — likely iGate"},
        {Plain("/dev/ttyS0"), "/dev/ttyS0"},
        {odd, "/dev/ttyUSB2 — Serial\\nFake: ok\\x1b[2J (WCH CH340/CH341, 1A86:7523) — likely "
              "iGate"},
    };
    for (const auto &[facts, text] : cases) {
        ListedPorts source;
        source.list = {facts};
        const std::vector<FoundPort> found = igate::FindPorts(source);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(igate::PortDisplayText(found.front()).toStdString(), text);
        EXPECT_EQ(found.front().stableName, facts.stableName);
    }
}

struct StartCase
{
    const char *name;
    std::optional<QString> argument;
    std::vector<PortFacts> plugged;
    std::optional<QString> remembered;
    QString expected;
};

void PrintTo(const StartCase &c, std::ostream *out)
{
    *out << c.name;
}

class StartPort : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(StartPort, FirstThatApplies)
{
    const StartCase &c = GetParam();
    ListedPorts source;
    source.list = c.plugged;
    EXPECT_EQ(
        igate::ChooseStartPort(c.argument, igate::FindPorts(source), c.remembered).toStdString(),
        c.expected.toStdString());
}

const PortFacts kCp2102 = Usb("/dev/ttyUSB0", 0x10C4, 0xEA60);
const PortFacts kCh340 = Usb("/dev/ttyUSB1", 0x1A86, 0x7523);
const PortFacts kProlific = Usb("/dev/ttyUSB2", 0x067B, 0x2303);

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPort,
    ::testing::Values(
        StartCase{"ArgumentWinsOverEverything",
                  QString("/dev/ttyS4"),
                  {kCp2102},
                  QString("COM7"),
                  "/dev/ttyS4"},
        StartCase{"ArgumentIsTakenAsTyped", QString("com3"), {}, std::nullopt, "com3"},
        StartCase{
            "BlankArgumentCountsAsNone", QString("  "), {kCp2102}, std::nullopt, "/dev/ttyUSB0"},
        StartCase{"TheOneLikelyIgate",
                  std::nullopt,
                  {kProlific, kCp2102},
                  QString("COM7"),
                  "/dev/ttyUSB0"},
        StartCase{"TwoLikelyIgatesFallBackToTheRemembered",
                  std::nullopt,
                  {kCp2102, kCh340},
                  QString("/dev/ttyUSB1"),
                  "/dev/ttyUSB1"},
        StartCase{"OtherPortsOnlyFallBackToTheRemembered",
                  std::nullopt,
                  {kProlific},
                  QString("/dev/ttyUSB9"),
                  "/dev/ttyUSB9"},
        StartCase{"TwoLikelyIgatesAndNothingRemembered",
                  std::nullopt,
                  {kCp2102, kCh340},
                  std::nullopt,
                  "COM1"},
        StartCase{"NothingAtAll", std::nullopt, {}, std::nullopt, "COM1"},
        StartCase{"BlankRememberedCountsAsNone", std::nullopt, {}, QString(""), "COM1"}),
    [](const auto &info) { return std::string(info.param.name); });

class LastPortFile : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath("igate-config.conf"); }
    void writeRaw(const QByteArray &content) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir dir;
};

TEST_F(LastPortFile, KeepsOnlyThePortName)
{
    const igate::LastPortSetting setting(path());
    EXPECT_EQ(setting.load(), std::nullopt);
    setting.save("/dev/ttyUSB0");
    setting.save("   "); // blank: not a port, the stored one stays
    EXPECT_EQ(igate::LastPortSetting(path()).load(), QString("/dev/ttyUSB0"));
    setting.save("COM4");
    EXPECT_EQ(igate::LastPortSetting(path()).load(), QString("COM4"));
    QSettings stored(path(), QSettings::IniFormat);
    EXPECT_EQ(stored.allKeys(), (QStringList{"serial/earlierPorts", "serial/lastPort"}));
    EXPECT_EQ(stored.value("serial/earlierPorts").toStringList(), QStringList{"/dev/ttyUSB0"});
}

// The last port first, then the ones before it, newest first: a port used
// again moves to the front, and the oldest drops out past the few kept.
TEST_F(LastPortFile, RemembersAFewPortsNewestFirst)
{
    const igate::LastPortSetting setting(path());
    EXPECT_EQ(setting.recent(), QStringList());
    for (const char *name : {"a", "b", "c", "a", "d", "e", "f"})
        setting.save(name);
    const QStringList expected{"f", "e", "d", "a", "c"};
    static_assert(igate::kRememberedPortCount == 5);
    EXPECT_EQ(igate::LastPortSetting(path()).recent(), expected);
    EXPECT_EQ(igate::LastPortSetting(path()).load(), QString("f"));

    setting.save("f"); // the last port again: nothing moves
    setting.save("/tmp/igate-sim.Xq3kLp/igate, with a comma");
    EXPECT_EQ(igate::LastPortSetting(path()).recent(),
              (QStringList{"/tmp/igate-sim.Xq3kLp/igate, with a comma", "f", "e", "d", "a"}));
}

// The earlier ports as they may stand in a file edited by hand: what is no
// port name, a name given twice or the last port again is passed over, and
// no more than the few are taken.
TEST_F(LastPortFile, EarlierPortsIgnoreWhatIsNoPortName)
{
    const std::vector<std::pair<QByteArray, QStringList>> cases = {
        {"[serial]\nlastPort=COM3\nearlierPorts=/dev/ttyUSB0, /dev/ttyACM0\n",
         {"COM3", "/dev/ttyUSB0", "/dev/ttyACM0"}},
        {"[serial]\nearlierPorts=/dev/ttyUSB0\n", {"/dev/ttyUSB0"}}, // one: read as a text
        {"[serial]\nlastPort=COM3\nearlierPorts=\n", {"COM3"}},
        {"[serial]\nlastPort=COM3\nearlierPorts=COM3, COM4, COM4, \"  \", COM5\n",
         {"COM3", "COM4", "COM5"}},
        {"[serial]\nlastPort=a\nearlierPorts=b, c, d, e, f, g, h\n", {"a", "b", "c", "d", "e"}},
        {"[serial]\nearlierPorts=\"a\\nb\", c\n", {"c"}},
        {"[serial]\nearlierPorts=" + QByteArray(5000, 'x') + ", d\n", {"d"}},
        {"[serial]\nearlierPorts=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x7)\n", {}},
        {"[serial]\nearlierPorts=@ByteArray(abc)\n", {}},
        {"[other]\nearlierPorts=/dev/ttyUSB0\n", {}},
        {"\xff\xfe garbage [[[\n", {}},
    };
    for (const auto &[content, expected] : cases) {
        writeRaw(content);
        EXPECT_EQ(igate::LastPortSetting(path()).recent(), expected)
            << content.left(60).toStdString();
    }
}

// The popup offers the ports used before that the ports found do not list,
// newest first, marked when they are gone.
TEST(RecentPorts, OfferedAfterTheFoundOnes)
{
    FoundPort usb;
    usb.path = "/dev/ttyUSB0";
    usb.stableName = "/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0";
    const QStringList recent{"/tmp/igate-sim.Xq3kLp/igate", "/dev/ttyUSB0",
                             "/dev/serial/by-id/usb-Silicon_Labs_CP2102-if00-port0", "COM7"};
    const auto present = [](const QString &name) {
        return name != "COM7";
    };

    const std::vector<igate::RecentPort> offered
        = igate::RecentPortsToOffer(recent, {usb}, present);

    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].name, QString("/tmp/igate-sim.Xq3kLp/igate"));
    EXPECT_TRUE(offered[0].present);
    EXPECT_EQ(offered[1].name, QString("COM7"));
    EXPECT_FALSE(offered[1].present);
    EXPECT_EQ(igate::RecentPortDisplayText(offered[0]),
              QString("/tmp/igate-sim.Xq3kLp/igate — used before"));
    EXPECT_EQ(igate::RecentPortDisplayText(offered[1]),
              QString("COM7 — used before, not present now"));
}

#ifndef _WIN32
TEST_F(LastPortFile, PresentMeansTheDeviceExistsNow)
{
    QFile device(dir.filePath("ttyFake0"));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(device.fileName(), dir.filePath("link")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));

    EXPECT_TRUE(igate::PortPresent(device.fileName()));
    EXPECT_TRUE(igate::PortPresent(dir.filePath("link")));
    EXPECT_FALSE(igate::PortPresent(dir.filePath("dangling"))); // a simulator that ended
    EXPECT_FALSE(igate::PortPresent(dir.filePath("missing")));
    EXPECT_FALSE(igate::PortPresent("igate-test-no-such-tty")); // looked for in /dev
    EXPECT_FALSE(igate::PortPresent("COM0"));                   // names no port
    EXPECT_TRUE(igate::PortPresent("null"));                    // /dev/null
}
#endif

// The file can be edited by hand: what is not a port name is ignored.
TEST_F(LastPortFile, IgnoresWhatIsNoPortName)
{
    const std::vector<std::pair<QByteArray, std::optional<QString>>> cases = {
        {"[serial]\nlastPort=/dev/ttyACM0\n", QString("/dev/ttyACM0")},
        {"[serial]\nlastPort=\n", std::nullopt},
        {"[serial]\nlastPort=\"  \"\n", std::nullopt},
        {"[serial]\nlastPort=a, b\n", std::nullopt}, // read back as a list
        {"[serial]\nlastPort=" + QByteArray(5000, 'x') + "\n", std::nullopt},
        {"[serial]\nlastPort=\"a\\nb\"\n", std::nullopt},
        {"[other]\nlastPort=/dev/ttyACM0\n", std::nullopt},
        {"\xff\xfe garbage [[[\n", std::nullopt},
    };
    for (const auto &[content, expected] : cases) {
        writeRaw(content);
        EXPECT_EQ(igate::LastPortSetting(path()).load(), expected)
            << content.left(60).toStdString();
    }
}

} // namespace

} // namespace igate::test
