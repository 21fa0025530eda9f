// The page's way into the C++ core. The exchanges' entry points are plain
// exports the glue calls straight from its events (a click, a timeout, the
// port's data or "written" news, the dialog's closing); none of them waits.
// Everything else is bound with embind.

#include "checks/BoxHints.h"
#include "exchange/ConfigExchanges.h"
#include "serial/core/UsbBridges.h"
#include "settings/SettingsJson.h"
#include "web/bind/WebAdapters.h"
#include "web/core/PageRules.h"

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace igate::web {
namespace {

enum TimerId { PollTimer = 0, ParseTimer = 1, StepTimerId = 2 };

struct Page
{
    WebSerialLink link;
    WebHost window;
    WebTimer pollTimer{PollTimer, timing::kPollIntervalMs};
    WebTimer parseTimer{ParseTimer, timing::kParseDelayMs};
    WebTimer stepTimer{StepTimerId, 0};
    ConfigExchanges exchanges{link, window, pollTimer, parseTimer, stepTimer};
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
        row.set("id", std::string(field.id));
        row.set("caption", std::string(field.rule().caption));
        row.set("defaultValue", std::string(field.rule().defaultText));
        row.set("typingLimit", field.rule().typingLimit);
        row.set("digitsOnly", field.rule().digitsOnly);
        row.set("readOnly", field.readOnly());
        row.set("masked", field.masked);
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
}
