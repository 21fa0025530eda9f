// The page's way into the C++ core. The exchanges' entry points are plain
// exports the glue calls straight from its events (a click, a timeout, the
// port's data or "written" news, the dialog's closing); none of them waits.
// Everything else is bound with embind.

#include "checks/BoxHints.h"
#include "exchange/ConfigExchanges.h"
#include "monitor/MonitorText.h"
#include "monitor/SerialMonitor.h"
#include "serial/core/UsbBridges.h"
#include "settings/SettingsJson.h"
#include "web/bind/WebAdapters.h"
#include "web/core/PageRules.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace igate::web {
namespace {

enum TimerId { PollTimer = 0, ParseTimer = 1, StepTimerId = 2, RestartTimerId = 3 };

struct Page
{
    WebSerialLink link;
    WebHost window;
    WebTimer pollTimer{PollTimer, timing::kPollIntervalMs};
    WebTimer parseTimer{ParseTimer, timing::kParseDelayMs};
    WebTimer stepTimer{StepTimerId, 0};
    ConfigExchanges exchanges{link, window, pollTimer, parseTimer, stepTimer};
    // The device monitor: what the port carries while it watches, the
    // exchanges' traffic included.
    monitor::SerialMonitor monitor;
    std::vector<std::string> monitorSecrets;
    WebTimer restartTimer{RestartTimerId, 0};
};

Page &ThePage()
{
    static Page page;
    return page;
}

using emscripten::val;

val ToJs(const Message &message)
{
    return val(FormatMessage(message));
}

val Fields()
{
    val fields = val::array();
    for (const PageField &field : kPageFields) {
        val row = val::object();
        row.set("field", static_cast<int>(field.field));
        row.set("id", std::string(field.id()));
        row.set("caption", std::string(field.rule().caption));
        row.set("defaultValue", std::string(field.rule().defaultText));
        row.set("typingLimit", field.rule().typingLimit);
        row.set("digitsOnly", field.rule().digitsOnly);
        row.set("readOnly", field.readOnly());
        row.set("masked", field.masked());
        if (field.masked())
            row.set("revealLabel", ToJs(RevealLabel(field.field)));
        if (field.rule().isInteger) {
            row.set("minimum", field.rule().windowRange.min);
            row.set("maximum", field.rule().windowRange.max);
        }
        fields.call<void>("push", row);
    }
    return fields;
}

val Texts()
{
    val texts = val::object();
    for (const PageText &text : PageTexts())
        texts.set(text.key, ToJs(text.text));
    return texts;
}

val Step(const std::string &shown, int lastPosition, int delta)
{
    const ArrowStep step = StepArrows(shown, lastPosition, delta, kMaxPacketsWindowRange);
    val result = val::object();
    result.set("position", step.position);
    result.set("changed", step.changed);
    result.set("text", std::to_string(step.position));
    return result;
}

val Hints()
{
    val hints = val::array();
    const WebHost &window = ThePage().window;
    const auto found = HintsFor(window.configTexts());
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        const std::optional<Message> hint
            = window.keepsNonUtf8(field) ? KeptBytesHint() : found[field];
        hints.call<void>("push", hint ? FormatMessage(*hint) : std::string());
    }
    return hints;
}

val Passcode()
{
    const PasscodeOffer offer = OfferPasscode(ThePage().window.configTexts()[AprsLogin]);
    val result = val::object();
    result.set("usable", offer.usable);
    result.set("label", ToJs(offer.label));
    result.set("passcode", offer.passcode);
    return result;
}

// Filters for the port chooser: one per bridge of the ESP32 boards.
val BridgeFilters()
{
    val filters = val::array();
    for (const UsbBridge &bridge : kUsbBridges) {
        val filter = val::object();
        filter.set("usbVendorId", bridge.vendorId);
        if (bridge.productId)
            filter.set("usbProductId", *bridge.productId);
        filters.call<void>("push", filter);
    }
    return filters;
}

std::string PortText(val vendorId, val productId)
{
    const auto id = [](const val &value) -> std::optional<std::uint16_t> {
        if (!value.isNumber())
            return std::nullopt;
        return static_cast<std::uint16_t>(value.as<int>());
    };
    return FormatMessage(DescribePort(id(vendorId), id(productId)));
}

bool TypedTextAllowed(int field, const std::string &typed)
{
    for (const PageField &row : kPageFields) {
        if (static_cast<int>(row.field) == field)
            return !row.readOnly() && (!row.rule().digitsOnly || DigitsOf(typed) == typed);
    }
    return false;
}

// Whether "Write Config" would be refused before the port is touched: the
// page then does not open the port for it.
bool WriteRefused()
{
    return FindUnencodableField(ThePage().window.configTexts()).has_value();
}

// The settings file of the boxes: what the window saves.
std::string SaveSettings()
{
    return FormatSettingsJson(ThePage().window.configTexts());
}

// Puts a settings file's values in the boxes, or changes nothing and returns
// why the file was refused (naming the file, the key and the rule).
std::string LoadSettings(const std::string &fileName, const std::string &json)
{
    const SettingsJsonParse parsed = ParseSettingsJson(json, MissingKeys::Refuse);
    if (!parsed.values) {
        return FormatMessage(
            MakeMessage("Web", IGATE_TR("Web", "%1: %2"), fileName, FormatMessage(parsed.error)));
    }
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (const auto &value = (*parsed.values)[field])
            ThePage().window.setConfigText(field, *value);
    }
    return {};
}

// ---- The device monitor ----------------------------------------------------

// The monitor hides what the page's password boxes hold.
void UpdateMonitorSecrets()
{
    Page &page = ThePage();
    const ConfigTexts texts = page.window.configTexts();
    std::vector<std::string> secrets;
    for (const PageField &field : kPageFields) {
        if (field.masked())
            secrets.push_back(texts[field.field]);
    }
    if (secrets != page.monitorSecrets) {
        page.monitorSecrets = secrets;
        page.monitor.setSecrets(secrets);
    }
}

// A time of day as the monitor shows it, from the page's local milliseconds.
std::string TimeText(std::int64_t localMs)
{
    const std::int64_t day = 24 * 3600 * 1000;
    const std::int64_t ms = ((localMs % day) + day) % day;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(ms / 3600000),
                  static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return text;
}

val LineToJs(const monitor::MonitorLine &line)
{
    val row = val::object();
    row.set("text", monitor::LogLine(line, TimeText(line.timeMs), &FormatMessage));
    row.set("sent", line.direction == monitor::Direction::Sent);
    row.set("lost", line.kind == monitor::LineKind::DeviceLost);
    return row;
}

// Bytes the port carried at the page's local time timeMs: from the device,
// or sent to it.
void MonitorBytes(bool sent, double timeMs, const std::string &bytes)
{
    UpdateMonitorSecrets();
    const auto at = static_cast<std::int64_t>(timeMs);
    if (sent)
        ThePage().monitor.sent(at, bytes);
    else
        ThePage().monitor.received(at, bytes);
}

void MonitorLost(double timeMs)
{
    ThePage().monitor.deviceLost(static_cast<std::int64_t>(timeMs));
}

void MonitorFinish()
{
    ThePage().monitor.finish();
}

void MonitorClear()
{
    ThePage().monitor.clear();
}

// What the page shows, given what it showed: the lines after its last one,
// or all of them again (reset) when kept lines changed or it fell behind the
// dropped ones; the lines under way; the counts in words.
val MonitorView(double shownTotal, double shownRewrites)
{
    UpdateMonitorSecrets();
    const monitor::SerialMonitor &watched = ThePage().monitor;
    const auto total = static_cast<double>(watched.totalLines());
    const auto rewrites = static_cast<double>(watched.rewrites());
    const bool reset = shownRewrites != rewrites || shownTotal > total
                       || total - shownTotal > static_cast<double>(watched.lineCount());
    const std::size_t first
        = reset ? 0 : watched.lineCount() - static_cast<std::size_t>(total - shownTotal);
    val lines = val::array();
    for (std::size_t index = first; index < watched.lineCount(); ++index)
        lines.call<void>("push", LineToJs(watched.line(index)));
    val underWay = val::array();
    for (const auto direction : {monitor::Direction::Received, monitor::Direction::Sent}) {
        if (const auto line = watched.lineUnderWay(direction))
            underWay.call<void>("push", LineToJs(*line));
    }
    val view = val::object();
    view.set("reset", reset);
    view.set("total", total);
    view.set("rewrites", rewrites);
    view.set("lines", lines);
    view.set("kept", static_cast<double>(watched.lineCount()));
    view.set("underWay", underWay);
    view.set("dropped", watched.droppedLines()
                            ? FormatMessage(monitor::DroppedLinesMessage(watched.droppedLines()))
                            : std::string());
    view.set("count", ToJs(MakeCountedMessage("Web", IGATE_TR_N("Web", "%n lines"),
                                              IGATE_TR("Web", "1 line"),
                                              static_cast<long long>(watched.lineCount()))));
    return view;
}

// The monitor as a text file: what Save downloads.
std::string MonitorLog()
{
    UpdateMonitorSecrets();
    std::string log;
    monitor::WriteLog(ThePage().monitor, &TimeText, &FormatMessage,
                      [&log](std::string_view text) { log.append(text); });
    return log;
}

// "Restart the device": the line pulse a read begins with, on the open port.
// Not while an exchange runs (it pulses the lines itself).
bool MonitorRestart()
{
    Page &page = ThePage();
    if (page.exchanges.isBusy() || page.restartTimer.isRunning())
        return false;
    StartLinePulse(page.link);
    page.restartTimer.start(timing::kReadLineHoldMs);
    return true;
}

std::string OpenFailureText(const std::string &errorName, const std::string &browserMessage)
{
    return FormatMessage(DescribeOpenFailure(errorName, browserMessage));
}

} // namespace
} // namespace igate::web

using namespace igate::web;

extern "C" {

EMSCRIPTEN_KEEPALIVE void igate_write_config()
{
    ThePage().exchanges.writeConfig();
}

EMSCRIPTEN_KEEPALIVE void igate_start_read()
{
    ThePage().exchanges.startRead();
}

EMSCRIPTEN_KEEPALIVE void igate_receive()
{
    ThePage().exchanges.receive();
}

EMSCRIPTEN_KEEPALIVE void igate_timer_tick(int id, int generation)
{
    Page &page = ThePage();
    if (id == PollTimer && page.pollTimer.takeTick(generation)) {
        page.exchanges.pollTick();
    } else if (id == ParseTimer && page.parseTimer.takeTick(generation)) {
        page.exchanges.parseTick();
    } else if (id == StepTimerId && page.stepTimer.takeTick(generation)) {
        page.stepTimer.stop(); // one-shot
        page.exchanges.stepTick();
    } else if (id == RestartTimerId && page.restartTimer.takeTick(generation)) {
        page.restartTimer.stop(); // one-shot
        EndLinePulse(page.link);
    }
}

EMSCRIPTEN_KEEPALIVE void igate_written()
{
    ThePage().exchanges.written();
}

EMSCRIPTEN_KEEPALIVE void igate_acknowledge()
{
    ThePage().exchanges.acknowledge();
}

EMSCRIPTEN_KEEPALIVE int igate_busy()
{
    return ThePage().exchanges.isBusy() ? 1 : 0;
}

} // extern "C"

EMSCRIPTEN_BINDINGS(igate_page)
{
    emscripten::function("fields", &Fields);
    emscripten::function("texts", &Texts);
    emscripten::function("step", &Step);
    emscripten::function("hints", &Hints);
    emscripten::function("passcode", &Passcode);
    emscripten::function("bridgeFilters", &BridgeFilters);
    emscripten::function("portText", &PortText);
    emscripten::function("typedTextAllowed", &TypedTextAllowed);
    emscripten::function("writeRefused", &WriteRefused);
    emscripten::function("saveSettings", &SaveSettings);
    emscripten::function("loadSettings", &LoadSettings);
    emscripten::function("monitorBytes", &MonitorBytes);
    emscripten::function("monitorLost", &MonitorLost);
    emscripten::function("monitorFinish", &MonitorFinish);
    emscripten::function("monitorClear", &MonitorClear);
    emscripten::function("monitorView", &MonitorView);
    emscripten::function("monitorLog", &MonitorLog);
    emscripten::function("monitorRestart", &MonitorRestart);
    emscripten::function("openFailureText", &OpenFailureText);
}
