// The exchange engine driven by any order of events: clicks, timer ticks
// (due or stray), device bytes, the port taking a send, the device going
// away, the outcome seen, an interrupt. Whatever comes, no move the state
// table forbids is taken (that would end as an unexpected failure), the host
// hears of each start exactly one end, and an interrupt leaves the engine
// idle with the port closed and no timer running.
//
// Input: a sequence of events, one byte each; the receive event takes the
// next byte as a length and that many bytes as what the device sent.

#include "FuzzSupport.h"
#include "exchange/ConfigExchanges.h"
#include "protocol/FieldRules.h"
#include "protocol/Frames.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

using namespace igate;

namespace {

class Link final : public SerialLink
{
public:
    void setDevice(const std::string &) override {}
    bool open() override
    {
        if (!opens)
            return false;
        open_ = true;
        return true;
    }
    void close() override
    {
        open_ = false;
        lost = false;
        pending.clear();
        sendPending = false;
    }
    bool isOpen() const override { return open_; }
    bool isLost() const override { return lost; }
    bool send(std::string_view) override
    {
        if (!open_ || lost)
            return false;
        sendPending = true;
        return true;
    }
    std::optional<std::string> readWaiting() override
    {
        if (!open_ || lost)
            return std::nullopt;
        std::string bytes;
        bytes.swap(pending);
        return bytes;
    }
    void discardInput() override { pending.clear(); }
    void setDtr(bool) override {}
    void setRts(bool) override {}

    bool opens = true;
    bool lost = false;
    bool sendPending = false;
    std::string pending;

private:
    bool open_ = false;
};

class Timer final
    : public ExchangeTimer
    , public StepTimer
{
public:
    void enable() override { on = true; }
    void disable() override { on = false; }
    bool isEnabled() const override { return on; }
    void start(int) override { on = true; }
    void stop() override { on = false; }
    bool isRunning() const override { return on; }

    bool on = false;
};

class Host final : public ExchangeHost
{
public:
    ConfigTexts configTexts() const override { return texts; }
    std::string portName() const override { return "COM1"; }
    void started(ExchangeKind) override
    {
        FUZZ_CHECK(!running);
        running = true;
    }
    void stageChanged(ExchangeStage) override {}
    void loaded(const ConfigTexts &loadedTexts) override { texts = loadedTexts; }
    void report(const ExchangeOutcome &outcome) override
    {
        FUZZ_CHECK(running);
        FUZZ_CHECK(outcome.kind != OutcomeKind::Failed);
        reported = true;
        if (acknowledgeAtOnce)
            exchanges->acknowledge();
    }
    void ended(const ExchangeOutcome &outcome) override
    {
        FUZZ_CHECK(running);
        FUZZ_CHECK(outcome.kind != OutcomeKind::Failed);
        running = false;
    }

    ConfigExchanges *exchanges = nullptr;
    ConfigTexts texts = [] { // what the window shows at start
        ConfigTexts start;
        for (const FieldRule &rule : kFieldRules)
            start[rule.field] = rule.defaultText;
        return start;
    }();
    bool running = false;
    bool reported = false;
    bool acknowledgeAtOnce = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Link link;
    Host host;
    Timer poll;
    Timer parse;
    Timer step;
    ConfigExchanges exchanges(link, host, poll, parse, step);
    host.exchanges = &exchanges;

    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t event = data[at++];
        const bool stray = (event & 0x80) != 0;
        switch (event & 0x0f) {
        case 0:
            exchanges.startRead();
            break;
        case 1:
            exchanges.writeConfig();
            break;
        case 2:
            if (poll.on || stray)
                exchanges.pollTick();
            break;
        case 3:
            if (parse.on || stray)
                exchanges.parseTick();
            break;
        case 4:
            if (step.on || stray) {
                step.on = false; // one-shot; the engine starts it again when it needs it
                exchanges.stepTick();
            }
            break;
        case 5: {
            const std::size_t length = at < size ? data[at++] : 0;
            const std::size_t take = std::min(length, size - at);
            link.pending.append(reinterpret_cast<const char *>(data + at), take);
            at += take;
            if (link.isOpen())
                exchanges.receive();
            break;
        }
        case 6:
            if (link.sendPending && link.isOpen() && !link.lost) {
                link.sendPending = false;
                exchanges.written();
            }
            break;
        case 7:
            exchanges.acknowledge();
            break;
        case 8:
            exchanges.interrupt();
            FUZZ_CHECK(!exchanges.isBusy());
            FUZZ_CHECK(!link.isOpen());
            FUZZ_CHECK(!poll.on && !parse.on && !step.on);
            FUZZ_CHECK(!host.running);
            break;
        case 9:
            if (link.isOpen()) {
                link.lost = true;
                exchanges.receive();
            }
            break;
        case 10:
            link.opens = !link.opens;
            break;
        case 11:
            host.acknowledgeAtOnce = !host.acknowledgeAtOnce;
            break;
        case 12: {
            // A whole reply from the device, good or not.
            const bool good = stray;
            link.pending += std::string(kReplyStart) + EncodeConfigRecord(host.texts)
                            + std::string(good ? kReplyEnd : "");
            if (link.isOpen())
                exchanges.receive();
            break;
        }
        default:
            break;
        }
        FUZZ_CHECK(host.running == exchanges.isBusy());
    }
    exchanges.interrupt();
    FUZZ_CHECK(!exchanges.isBusy());
    FUZZ_CHECK(!link.isOpen());
    FUZZ_CHECK(!host.running);
    return 0;
}
