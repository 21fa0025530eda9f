// What an APRS-IS server sends, cut into reads anywhere: the line reader
// gives the same lines whatever the reads, never keeps more than a line's
// limit, and the parsers and the login test's state machine take any bytes.
// What is shown of a line is always printable UTF-8, and the passcode never
// shows unless the server itself sent those digits.

#include "FuzzSupport.h"

#include "aprsis/LoginTestReport.h"
#include "aprsis/LoginTestSession.h"
#include "util/Utf8.h"

#include <vector>

using namespace igate;
using namespace igate::aprsis;

namespace {

constexpr char kPasscode[] = "98765";

std::vector<ServerLine> ReadAll(std::string_view stream, std::size_t chunk)
{
    LineReader reader;
    std::vector<ServerLine> lines;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        for (ServerLine &line : reader.feed(stream.substr(at, chunk)))
            lines.push_back(std::move(line));
    }
    if (auto last = reader.finish())
        lines.push_back(std::move(*last));
    return lines;
}

void CheckShown(const std::string &text, std::size_t maxBytes)
{
    FUZZ_CHECK(IsValidUtf8(text));
    FUZZ_CHECK(text.size() <= maxBytes + 3);
    FUZZ_CHECK(fuzz::AllShownAsTheyAre(text, false));
}

class Fakes final
    : public LoginTestTransport
    , public LoginTestTimer
    , public LoginTestClock
    , public LoginTestListener
{
public:
    void lookUp(const std::string &) override {}
    void connectTo(const ServerAddress &, std::uint16_t) override {}
    void send(std::string_view bytes) override { sent += bytes; }
    void disconnect() override {}
    void start(int) override {}
    void stop() override {}
    long long nowMs() const override { return now; }
    void traced(const std::string &line) override { shown.push_back(line); }
    void finished(const TestResult &) override { ++finishedCount; }

    long long now = 0;
    std::string sent;
    std::vector<std::string> shown;
    int finishedCount = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const std::string_view stream(reinterpret_cast<const char *>(data) + 1, size - 1);

    const std::vector<ServerLine> lines = ReadAll(stream, chunk);
    const std::vector<ServerLine> whole = ReadAll(stream, stream.size() + 1);
    FUZZ_CHECK(lines.size() == whole.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ServerLine &line = lines[i];
        FUZZ_CHECK(line.text == whole[i].text && line.cut == whole[i].cut);
        FUZZ_CHECK(line.text.size() <= kMaxLineText);
        FUZZ_CHECK(line.text.find('\n') == std::string::npos);
        FUZZ_CHECK(!line.cut || line.text.size() == kMaxLineText);
        CheckShown(PrintableText(line.text), 120);

        const LineKind kind = KindOfLine(line.text);
        const auto packet = ParsePacket(line.text);
        if (packet) {
            FUZZ_CHECK(!packet->source.empty() && !packet->destination.empty());
            FUZZ_CHECK(packet->source.find_first_of(" ,:>") == std::string_view::npos);
            FUZZ_CHECK(packet->destination.find_first_of(" ,:>") == std::string_view::npos);
            FUZZ_CHECK(line.text.size() >= packet->payload.size());
            FUZZ_CHECK(line.text.compare(line.text.size() - packet->payload.size(),
                                         std::string::npos, packet->payload)
                       == 0);
        }
        FUZZ_CHECK(kind == LineKind::Comment || (kind == LineKind::Packet) == packet.has_value());
        if (const auto response = ParseLoginResponse(line.text)) {
            FUZZ_CHECK(kind == LineKind::Comment);
            FUZZ_CHECK(!response->login.empty());
            FUZZ_CHECK(!ParseBanner(line.text));
        }
        if (ParseBanner(line.text))
            FUZZ_CHECK(kind == LineKind::Comment);
    }

    // The same bytes as the server's side of a login test.
    const ConfigTexts texts{"ssid",  "wifi", "aprs.example.org", "N0CALL-10", kPasscode, "m/50",
                            "14580", "20"};
    const PreparedTest prepared = PrepareLoginTest(texts, 30, "igate-config", "1.0.0");
    FUZZ_CHECK(prepared.plan);
    Fakes fakes;
    LoginTestSession session(*prepared.plan, fakes, fakes, fakes, fakes);
    session.start();
    session.resolved({{"192.0.2.1", AddressFamily::IPv4}});
    session.connected();
    for (std::size_t at = 0; at < stream.size() && session.isRunning(); at += chunk) {
        fakes.now += 7;
        session.received(stream.substr(at, chunk));
    }
    session.timerFired(); // the banner wait, the answer's limit or the count ends
    session.closed();
    session.timerFired();
    FUZZ_CHECK(fakes.finishedCount <= 1);
    const TestResult &result = session.result();
    FUZZ_CHECK(result.packets <= static_cast<long long>(lines.size()));
    FUZZ_CHECK(result.linesCut <= static_cast<long long>(lines.size()));
    // Nothing but the one login line goes to the server.
    FUZZ_CHECK(fakes.sent.empty() || fakes.sent == prepared.plan->loginLine.bytes);
    for (const Message &fact : ResultFacts(result))
        fakes.shown.push_back(FormatMessage(fact));
    if (const auto problem = ResultProblem(result))
        fakes.shown.push_back(FormatMessage(*problem));
    fakes.shown.push_back(FormatMessage(ProgressMessage(result, 0)));
    const bool serverSentTheDigits = stream.find(kPasscode) != std::string_view::npos;
    for (const std::string &text : fakes.shown) {
        FUZZ_CHECK(IsValidUtf8(text));
        if (!serverSentTheDigits)
            FUZZ_CHECK(!fuzz::ShowsWhole(text, kPasscode));
    }
    return 0;
}
