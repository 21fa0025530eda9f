// The tracing link: what it records of each event, at what time, and that the
// Wi-Fi password and the passcode never reach the trace unless asked for.

#include "protocol/FieldRules.h"
#include "serial/TracingLink.h"

#include <gtest/gtest.h>

#include <ostream>

#include <deque>
#include <string>
#include <utility>
#include <vector>

// In a named namespace: gtest finds the cases' PrintTo by argument-dependent
// lookup.
namespace igate::test {
namespace {

using namespace igate;

// A link that answers from a script and remembers nothing else.
class ScriptedLink final : public SerialLink
{
public:
    void setDevice(const std::string &) override {}
    bool open() override
    {
        open_ = opens;
        return opens;
    }
    void close() override
    {
        open_ = false;
        lost = false;
    }
    bool isOpen() const override { return open_; }
    bool isLost() const override { return lost; }
    bool send(std::string_view) override { return sendTaken; }
    std::optional<std::string> readWaiting() override
    {
        if (!open_)
            return std::nullopt;
        if (reads.empty())
            return std::string();
        std::string next = reads.front();
        reads.pop_front();
        return next;
    }
    void discardInput() override
    {
        ++discards;
        reads.clear();
    }
    void setDtr(bool) override {}
    void setRts(bool) override {}
    std::vector<Message> openFailure() const override { return detail; }

    bool opens = true;
    bool lost = false;
    bool sendTaken = true;
    int discards = 0;
    std::vector<Message> detail;
    std::deque<std::string> reads;

private:
    bool open_ = false;
};

const ConfigTexts kSettings{
    "HamShack", "correct-horse-battery", "rotate.aprs2.net", "N0CALL-10", "13023", "m/50", "14580",
    "12"};

std::string Reply(const ConfigTexts &texts)
{
    return "iGate ready\r\n^CONFIGS^[" + EncodeConfigRecord(texts) + "]^\r\n";
}

// The record of texts with both secret fields, fill included, as '*'.
std::string MaskedRecord(ConfigTexts texts)
{
    texts[WifiPassword] = std::string(kFieldRules[WifiPassword].width, '*');
    texts[AprsPasscode] = std::string(kFieldRules[AprsPasscode].width, '*');
    return EncodeConfigRecord(texts);
}

class Tracing : public ::testing::Test
{
protected:
    TracingLink makeLink(bool keepSecrets)
    {
        return TracingLink(
            inner_, [this](const std::string &line) { lines_.push_back(line); },
            [this] { return now_; }, keepSecrets);
    }
    std::string all() const
    {
        std::string text;
        for (const std::string &line : lines_)
            text += line + "\n";
        return text;
    }

    ScriptedLink inner_;
    long long now_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(Tracing, RecordsEachEventOnOneLineWithItsTime)
{
    TracingLink link = makeLink(false);
    link.setDevice("/dev/ttyUSB0");
    now_ = 5;
    ASSERT_TRUE(link.open());
    link.setDtr(true);
    link.setRts(true);
    now_ = 305;
    link.setDtr(false);
    now_ = 810;
    link.send(PrintRequest());
    now_ = 1234567;
    link.close();
    link.setRts(true); // closed: nothing happens on the line, nothing recorded

    EXPECT_EQ(lines_, (std::vector<std::string>{
                          "       5 ms open /dev/ttyUSB0: ok",
                          "       5 ms DTR on",
                          "       5 ms RTS on",
                          "     305 ms DTR off",
                          "     810 ms sent 15 bytes: 5e 50 52 49 4e 54 43 4f 4e 46 49 47 53 5e 0a "
                          "\"^PRINTCONFIGS^.\"",
                          " 1234567 ms close",
                      }));
}

TEST_F(Tracing, FailedOpenRecordsTheCauseOnOneLine)
{
    inner_.opens = false;
    inner_.detail = {MakeMessage("", "The port is in use by %1.", "another program"),
                     MakeMessage("", "Close it and try again.")};
    TracingLink link = makeLink(false);
    link.setDevice("/dev/ttyACM0");
    EXPECT_FALSE(link.open());
    EXPECT_EQ(link.openFailure().size(), 2u);
    EXPECT_EQ(lines_, std::vector<std::string>{"       0 ms open /dev/ttyACM0: failed: The port is "
                                               "in use by another program. / Close it and try "
                                               "again."});
}

TEST_F(Tracing, SendThatWasNotTakenIsMarked)
{
    inner_.sendTaken = false;
    TracingLink link = makeLink(false);
    link.open();
    EXPECT_FALSE(link.send("x"));
    EXPECT_EQ(lines_.back(),
              "       0 ms sent 1 bytes: 78 \"x\" (not sent: the port is closed or lost)");
}

// What a read-back drops is in the trace as what was received is, secrets
// masked; the port's own queue is cleared too.
TEST_F(Tracing, DroppedInputIsRecordedMasked)
{
    TracingLink link = makeLink(false);
    link.open();
    now_ = 2200;
    link.discardInput();
    inner_.reads = {Reply(kSettings)};
    now_ = 3000;
    link.discardInput();

    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[1], "    2200 ms discarded input: nothing waiting");
    EXPECT_EQ(lines_[2].rfind("    3000 ms discarded input: 214 bytes: ", 0), 0u) << lines_[2];
    EXPECT_NE(lines_[2].find(MaskedRecord(kSettings)), std::string::npos) << lines_[2];
    EXPECT_EQ(lines_[2].find(kSettings[WifiPassword]), std::string::npos) << lines_[2];
    EXPECT_EQ(inner_.discards, 2);
}

// A lost device is seen through the trace, and the close that ends it is
// recorded as such.
TEST_F(Tracing, LostDeviceIsForwardedAndItsCloseRecorded)
{
    TracingLink link = makeLink(false);
    link.open();
    EXPECT_FALSE(link.isLost());
    inner_.lost = true;
    EXPECT_TRUE(link.isLost());
    EXPECT_TRUE(link.isOpen());
    now_ = 1234;
    link.close();
    EXPECT_FALSE(link.isLost());
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.back(), "    1234 ms close (the device was lost)");
}

struct SecretCase
{
    const char *name;
    bool keepSecrets;
    bool sent;       // sent by the host, else received
    bool writeFrame; // a write frame, else a reply
};

void PrintTo(const SecretCase &c, std::ostream *out)
{
    *out << c.name;
}

class TracedSecrets
    : public Tracing
    , public ::testing::WithParamInterface<SecretCase>
{
};

// Either direction may carry either: a line that echoes gives the write
// frame back.
TEST_P(TracedSecrets, AreMaskedUnlessKept)
{
    const SecretCase &c = GetParam();
    TracingLink link = makeLink(c.keepSecrets);
    link.open();
    const std::string bytes = c.writeFrame ? BuildWriteFrame(kSettings) : Reply(kSettings);
    if (c.sent) {
        link.send(bytes);
    } else {
        inner_.reads = {bytes};
        ASSERT_EQ(link.readWaiting(), bytes); // the exchanges get the real bytes
    }
    const std::string trace = all();
    for (const std::string &secret : {kSettings[WifiPassword], kSettings[AprsPasscode]})
        EXPECT_EQ(trace.find(secret) != std::string::npos, c.keepSecrets) << trace;
    // Nor in hex: "13023" is 31 33 30 32 33.
    EXPECT_EQ(trace.find("31 33 30 32 33") != std::string::npos, c.keepSecrets) << trace;
    // The rest of the record stays readable either way.
    EXPECT_NE(trace.find("HamShack"), std::string::npos);
    EXPECT_NE(trace.find("N0CALL-10"), std::string::npos);
    EXPECT_EQ(trace.find(MaskedRecord(kSettings)) != std::string::npos, !c.keepSecrets) << trace;
}

INSTANTIATE_TEST_SUITE_P(Tracing, TracedSecrets,
                         ::testing::Values(SecretCase{"reply_masked", false, false, false},
                                           SecretCase{"reply_kept", true, false, false},
                                           SecretCase{"write_frame_masked", false, true, true},
                                           SecretCase{"write_frame_kept", true, true, true},
                                           SecretCase{"echoed_write_frame_masked", false, false,
                                                      true},
                                           SecretCase{"echoed_write_frame_kept", true, false, true},
                                           SecretCase{"reply_sent_masked", false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Noise, a reply whose record holds a zero byte (the receive buffer drops it,
// so it does not count), noise, a second reply, and an echoed write frame.
ConfigTexts OtherSettings()
{
    ConfigTexts other = kSettings;
    other[WifiPassword] = "^CONFIGS^";
    other[AprsPasscode] = "-1";
    return other;
}

ConfigTexts EchoedSettings()
{
    ConfigTexts echoed = kSettings;
    echoed[WifiPassword] = "978675645342";
    echoed[AprsPasscode] = "60718";
    return echoed;
}

std::string ReplyStream()
{
    std::string withZero = Reply(kSettings);
    withZero.insert(withZero.find("correct") + 3, 1, '\0');
    return "boot\r\n^CONF" + withZero + "noise ^" + Reply(OtherSettings())
           + BuildWriteFrame(EchoedSettings()) + "^PRINTCONFIGS^\n";
}

std::string ExpectedMaskedStream()
{
    std::string withZero = "iGate ready\r\n^CONFIGS^[" + MaskedRecord(kSettings) + "]^\r\n";
    withZero.insert(withZero.find("^[") + 2 + kFieldRules[WifiPassword].offset + 3, 1, '\0');
    return "boot\r\n^CONF" + withZero + "noise ^iGate ready\r\n^CONFIGS^["
           + MaskedRecord(OtherSettings()) + "]^\r\n^WRITECONFIGS^["
           + MaskedRecord(EchoedSettings()) + "]^WRITECONFIGS^\n^PRINTCONFIGS^\n";
}

TEST(SecretMask, MasksExactlyTheSecretFieldsOfEveryRecord)
{
    SecretMask mask;
    EXPECT_EQ(mask.apply(ReplyStream()), ExpectedMaskedStream());
    EXPECT_EQ(MaskSecrets(ReplyStream()), ExpectedMaskedStream());
}

// The stream cut into three reads at every position (and a second cut every
// few bytes after it): the result is the same as in one read.
TEST(SecretMask, FollowsTheStreamAcrossReads)
{
    const std::string stream = ReplyStream();
    const std::string expected = ExpectedMaskedStream();
    for (std::size_t first = 0; first <= stream.size(); ++first) {
        for (std::size_t second = first; second <= stream.size(); second += 7) {
            SecretMask mask;
            // One statement per read: the order of the calls matters.
            std::string masked = mask.apply(stream.substr(0, first));
            masked += mask.apply(stream.substr(first, second - first));
            masked += mask.apply(stream.substr(second));
            ASSERT_EQ(masked, expected) << "cut at " << first << " and " << second;
        }
    }
}

// A marker inside a value (any field, the secrets' own included) must not
// restart the masking: the record's real secrets stay hidden in what is sent
// and in what is received.
struct MarkerInValue
{
    const char *name;
    ConfigField field;
    const char *value;
};

void PrintTo(const MarkerInValue &c, std::ostream *out)
{
    *out << c.name;
}

class SecretsWithAMarkerInAValue : public ::testing::TestWithParam<MarkerInValue>
{
};

TEST_P(SecretsWithAMarkerInAValue, StayMasked)
{
    const MarkerInValue &c = GetParam();
    ConfigTexts texts = kSettings;
    texts[c.field] = c.value;
    const std::string frame = BuildWriteFrame(texts);
    const std::string reply = "^CONFIGS^[" + EncodeConfigRecord(texts) + "]^\r\n";
    for (const auto &[marker, stream] :
         {std::pair{kWriteFrameStart, frame}, std::pair{kReplyStart, reply}}) {
        SCOPED_TRACE(std::string(marker));
        const std::string masked = MaskSecrets(stream);
        const std::size_t record = stream.find(marker) + marker.size();
        for (const ConfigField field : {WifiPassword, AprsPasscode}) {
            const FieldRule &layout = kFieldRules[field];
            EXPECT_EQ(masked.substr(record + layout.offset, layout.width),
                      std::string(layout.width, '*'))
                << masked;
        }
        EXPECT_EQ(masked.find(texts[AprsPasscode]), std::string::npos) << masked;
        if (c.field != WifiPassword) {
            EXPECT_EQ(masked.find(texts[WifiPassword]), std::string::npos) << masked;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tracing, SecretsWithAMarkerInAValue,
    ::testing::Values(MarkerInValue{"ssid_write_marker", WifiSsid, "^WRITECONFIGS^["},
                      MarkerInValue{"ssid_reply_marker", WifiSsid, "ab^CONFIGS^["},
                      MarkerInValue{"password_marker", WifiPassword, "x^CONFIGS^[y"},
                      MarkerInValue{"server_markers", AprsServer, "^CONFIGS^[^WRITECONFIGS^["},
                      MarkerInValue{"filter_marker", AprsFilter, "m/50 ^CONFIGS^["}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

} // namespace igate::test
