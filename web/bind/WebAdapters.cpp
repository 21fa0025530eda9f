#include "web/bind/WebAdapters.h"

#include "util/Message.h"
#include "util/Utf8.h"
#include "web/core/PageRules.h"

#include <emscripten.h>

#include <cstdlib>

// The glue's side of each seam (web/glue.js). Every call returns at once.
// Strings handed to C++ are malloc'ed UTF-8; bytes are copied straight into
// the WebAssembly memory.

// clang-format off
EM_JS(int, igate_js_open, (), { return Module.glue.open() ? 1 : 0; });
EM_JS(void, igate_js_close, (), { Module.glue.close(); });
EM_JS(int, igate_js_is_open, (), { return Module.glue.isOpen() ? 1 : 0; });
EM_JS(int, igate_js_is_lost, (), { return Module.glue.isLost() ? 1 : 0; });
EM_JS(int, igate_js_write, (const char *data, int size), {
    return Module.glue.write(HEAPU8.slice(data, data + size)) ? 1 : 0;
});
EM_JS(int, igate_js_waiting, (), { return Module.glue.waiting(); });
EM_JS(void, igate_js_take, (char *data, int size), { HEAPU8.set(Module.glue.take(size), data); });
EM_JS(void, igate_js_discard, (), { Module.glue.discard(); });
EM_JS(void, igate_js_set_signal, (int dtr, int on), {
    Module.glue.setSignal(dtr ? 'dataTerminalReady' : 'requestToSend', !!on);
});
EM_JS(char *, igate_js_open_error, (), {
    const text = Module.glue.openError();
    const size = lengthBytesUTF8(text) + 1;
    const data = _malloc(size);
    stringToUTF8(text, data, size);
    return data;
});
EM_JS(void, igate_js_set_timer, (int id, int generation, int ms), {
    Module.glue.setTimer(id, generation, ms);
});
EM_JS(void, igate_js_clear_timer, (int id), { Module.glue.clearTimer(id); });
EM_JS(void, igate_js_report, (const char *text, const char *detail), {
    Module.glue.report(UTF8ToString(text), UTF8ToString(detail));
});
EM_JS(char *, igate_js_field_text, (int field), {
    const text = Module.glue.fieldText(field);
    const size = lengthBytesUTF8(text) + 1;
    const data = _malloc(size);
    stringToUTF8(text, data, size);
    return data;
});
// The browser's own UTF-8 reading: bytes that are not UTF-8 become U+FFFD.
EM_JS(char *, igate_js_set_field_text, (int field, const char *data, int size), {
    const text = new TextDecoder().decode(HEAPU8.subarray(data, data + size));
    const shown = Module.glue.setFieldText(field, text);
    const length = lengthBytesUTF8(shown) + 1;
    const copy = _malloc(length);
    stringToUTF8(shown, copy, length);
    return copy;
});
EM_JS(void, igate_js_window_state, (int what, int value), { Module.glue.windowState(what, value); });
// clang-format on

namespace igate::web {

namespace {

std::string TakeString(char *data)
{
    std::string text(data);
    std::free(data);
    return text;
}

// What windowState() tells the page (web/page.js).
enum WindowState {
    Stage = 0,     // value: 0 idle, 1 reading, 2 writing, 3 checking
    FocusPort = 1, // a read found no port: the port's button takes the focus
    Locked = 2,    // value: 1 from the click to the end of the outcome
    ReadDone = 4,  // a read loaded the settings
};

int StageValue(ExchangeStage stage)
{
    switch (stage) {
    case ExchangeStage::Idle:
        return 0;
    case ExchangeStage::Reading:
        return 1;
    case ExchangeStage::Writing:
        return 2;
    case ExchangeStage::Checking:
        return 3;
    }
    return 0;
}

} // namespace

bool WebSerialLink::open()
{
    failure_.clear();
    if (igate_js_open())
        return true;
    // "name" LF "message" of the browser's error.
    const std::string error = TakeString(igate_js_open_error());
    const std::size_t cut = error.find('\n');
    failure_ = {DescribeOpenFailure(
        std::string_view(error).substr(0, cut),
        cut == std::string::npos ? std::string_view() : std::string_view(error).substr(cut + 1))};
    return false;
}

void WebSerialLink::close()
{
    igate_js_close();
}

bool WebSerialLink::isOpen() const
{
    return igate_js_is_open() != 0;
}

bool WebSerialLink::isLost() const
{
    return igate_js_is_lost() != 0;
}

bool WebSerialLink::send(std::string_view bytes)
{
    return igate_js_write(bytes.data(), static_cast<int>(bytes.size())) != 0;
}

std::optional<std::string> WebSerialLink::readWaiting()
{
    if (!isOpen() || isLost())
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(igate_js_waiting()), '\0');
    if (!bytes.empty())
        igate_js_take(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

void WebSerialLink::discardInput()
{
    igate_js_discard();
}

void WebSerialLink::setDtr(bool on)
{
    igate_js_set_signal(1, on);
}

void WebSerialLink::setRts(bool on)
{
    igate_js_set_signal(0, on);
}

void WebTimer::enable()
{
    if (enabled_)
        return;
    enabled_ = true;
    igate_js_set_timer(id_, ++generation_, intervalMs_);
}

void WebTimer::start(int milliseconds)
{
    enabled_ = true;
    igate_js_set_timer(id_, ++generation_, milliseconds);
}

void WebTimer::disable()
{
    enabled_ = false;
    ++generation_;
    igate_js_clear_timer(id_);
}

bool WebTimer::takeTick(int generation)
{
    if (!enabled_ || generation != generation_)
        return false;
    return true;
}

ConfigTexts WebHost::configTexts() const
{
    ConfigTexts texts;
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        texts[field] = TakeString(igate_js_field_text(static_cast<int>(field)));
        if (exact_[field] && texts[field] == shown_[field])
            texts[field] = *exact_[field];
    }
    return texts;
}

// The box shows the bytes as the browser reads them as UTF-8 (bytes that are
// not UTF-8 turn into replacement characters); the bytes themselves are kept.
void WebHost::setConfigText(std::size_t field, const std::string &text)
{
    if (field >= kFieldCount)
        return;
    shown_[field] = TakeString(igate_js_set_field_text(static_cast<int>(field), text.data(),
                                                       static_cast<int>(text.size())));
    exact_[field] = text;
}

bool WebHost::keepsNonUtf8(std::size_t field) const
{
    if (field >= kFieldCount || !exact_[field] || IsValidUtf8(*exact_[field]))
        return false;
    return TakeString(igate_js_field_text(static_cast<int>(field))) == shown_[field];
}

void WebHost::setConfigTexts(const ConfigTexts &texts)
{
    for (std::size_t field = 0; field < kFieldCount; ++field)
        setConfigText(field, texts[field]);
}

void WebHost::started(ExchangeKind)
{
    igate_js_window_state(Locked, 1);
}

void WebHost::stageChanged(ExchangeStage stage)
{
    igate_js_window_state(Stage, StageValue(stage));
}

void WebHost::report(const ExchangeOutcome &outcome)
{
    const OutcomeWords words = WordOutcome(outcome);
    std::string detail;
    for (const Message &line : words.details)
        detail += (detail.empty() ? "" : "\n") + FormatMessage(line);
    igate_js_report(FormatMessage(words.text).c_str(), detail.c_str());
}

void WebHost::ended(const ExchangeOutcome &outcome)
{
    igate_js_window_state(Locked, 0);
    if (outcome.kind == OutcomeKind::Loaded)
        igate_js_window_state(ReadDone, 1);
    else if (outcome.kind == OutcomeKind::PortError && outcome.exchange == ExchangeKind::Read)
        igate_js_window_state(FocusPort, 1);
}

} // namespace igate::web
