#include "web/core/PageRules.h"

#include "aprsis/LoginTestReport.h"
#include "checks/AprsChecks.h"
#include "exchange/ExchangeHost.h"
#include "protocol/DesignTexts.h"
#include "serial/core/UsbBridges.h"
#include "util/AppTitle.h"

#include <algorithm>
#include <cstdio>

namespace igate::web {

namespace {

std::string HexId(std::uint16_t id)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(id));
    return text;
}

} // namespace

std::array<std::optional<Message>, kFieldCount> HintsFor(const ConfigTexts &texts)
{
    std::array<std::optional<Message>, kFieldCount> hints;
    for (const SettingHint &hint : CheckSettings(texts))
        hints[hint.field] = hint.message;
    hints[AprsPasscode] = CheckPasscodeMasked(texts[AprsLogin], texts[AprsPasscode],
                                              PasscodeOfferPlace::ButtonBelow);
    return hints;
}

Message DescribePort(std::optional<std::uint16_t> vendorId, std::optional<std::uint16_t> productId)
{
    if (!vendorId)
        return MakeMessage("Web", IGATE_TR("Web", "a serial port without USB ids"));
    const std::string ids = HexId(*vendorId) + ":" + (productId ? HexId(*productId) : "????");
    if (const UsbBridge *bridge = FindUsbBridge(vendorId, productId)) {
        return MakeMessage("Web", IGATE_TR("Web", "USB serial %1 (%2, likely iGate)"), ids,
                           bridge->name);
    }
    return MakeMessage("Web", IGATE_TR("Web", "USB serial %1"), ids);
}

Message DescribeOpenFailure(std::string_view errorName, std::string_view browserMessage)
{
    const std::string said(browserMessage.empty() ? errorName : browserMessage);
    if (errorName == "NoPort")
        return MakeMessage("Web", IGATE_TR("Web", "No port chosen. Press Connect."));
    if (errorName == "InvalidStateError") {
        return MakeMessage("Web",
                           IGATE_TR("Web", "The port is already open in this page or "
                                           "another tab (%1). Close it there and try "
                                           "again."),
                           said);
    }
    return MakeMessage("Web",
                       IGATE_TR("Web", "The port could not be opened (%1). Another "
                                       "program or browser tab may be using it, or the "
                                       "device was unplugged."),
                       said);
}

namespace {
// The name the page gives a saved settings file (a download).
const char *const kSettingsFileName = IGATE_TR("Web", "igate-settings.json");
} // namespace

Message RevealLabel(ConfigField field)
{
    return MakeMessage("Web", IGATE_TR("Web", "Show %1"), RuleOf(field).name);
}

std::vector<PageText> PageTexts()
{
    const auto text = [](const char *key, const char *english) {
        return PageText{key, MakeMessage("Web", english)};
    };
    // The window's own texts, the same in every language.
    const auto design = [](const char *key, const char *english) {
        return PageText{key, Message{"", english}};
    };
    const std::string fileName = FormatMessage(MakeMessage("Web", kSettingsFileName));
    return {
        text("title", IGATE_TR("Web", "ESP32 APRS iGate")),
        design("appTitle", kApplicationTitle),
        design("filters", kFiltersHeading),
        design("readConfig", kReadConfigButton),
        design("writeConfig", kWriteConfigButton),
        design("reading", IndicatorWord(ExchangeStage::Reading)),
        design("writing", IndicatorWord(ExchangeStage::Writing)),
        design("checking", IndicatorWord(ExchangeStage::Checking)),
        text("connect", IGATE_TR("Web", "Connect")),
        text("showAll", IGATE_TR("Web", "Show every port, not only ESP32 USB bridges")),
        design("serial", kSerialCaption),
        text("noPort", IGATE_TR("Web", "No port chosen. Press Connect.")),
        text("chooserCancelled", IGATE_TR("Web", "No port was chosen.")),
        text("remembered", IGATE_TR("Web", "Remembered from your last visit:")),
        text("portChosen", IGATE_TR("Web", "Port:")),
        text("portGone", IGATE_TR("Web", "The port was unplugged. Plug it in and press Connect.")),
        text("noSerial",
             IGATE_TR("Web", "This browser cannot reach serial ports. Web Serial is in Chrome and "
                             "Edge 89 or later, Opera, Firefox 151 or later on the desktop, and "
                             "Chrome 138 or later on Android (with a USB OTG cable); Safari has "
                             "none. Saving, loading and checking settings work here.")),
        text("saveFile", IGATE_TR("Web", "Save Settings to File...")),
        text("loadFile", IGATE_TR("Web", "Load Settings from File...")),
        text("fileName", kSettingsFileName),
        text("fileLoaded", IGATE_TR("Web", "Settings loaded from the file.")),
        text("fileSaved", IGATE_TR("Web", "Settings file saved to your downloads.")),
        text("ok", IGATE_TR("Web", "OK")),
        {"increase", MakeMessage("Window", IGATE_TR("Window", "Increase %1"),
                                 RuleOf(MaxPacketsPerMinute).name)},
        {"decrease", MakeMessage("Window", IGATE_TR("Window", "Decrease %1"),
                                 RuleOf(MaxPacketsPerMinute).name)},
        text("done", IGATE_TR("Web", "Done.")),
        text("show", IGATE_TR("Web", "Show")),
        text("monitorTitle", IGATE_TR("Web", "Device monitor")),
        text("monitorStart", IGATE_TR("Web", "Watch")),
        text("monitorStop", IGATE_TR("Web", "Stop")),
        text("monitorPause", IGATE_TR("Web", "Pause")),
        text("monitorClear", IGATE_TR("Web", "Clear")),
        text("monitorSave", IGATE_TR("Web", "Save...")),
        text("monitorRestart", IGATE_TR("Web", "Restart the device")),
        text("monitorFileName", IGATE_TR("Web", "igate-monitor.txt")),
        text("monitorAbout", IGATE_TR("Web", "What the device says on its serial line. Watching "
                                             "does not restart it; Read and Write still work "
                                             "and show here.")),
        {"aprsIsNote", aprsis::BrowserCannotConnect(fileName)},
        {"aprsIsCommand", MakeMessage("Web", "%1", aprsis::LoginTestCommand(fileName))},
        text("loading", IGATE_TR("Web", "Loading...")),
    };
}

} // namespace igate::web
