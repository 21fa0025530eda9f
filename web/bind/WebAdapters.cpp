#include "web/bind/WebAdapters.h"

#include "util/Message.h"
#include "util/Utf8.h"
#include "web/core/PageRules.h"

#include <emscripten.h>

#include <cstdlib>

// The glue's side of each seam (web/glue.js). Strings handed to C++ are
// malloc'ed UTF-8; bytes are copied straight into the WebAssembly memory.

// clang-format off
EM_ASYNC_JS(int, igate_js_open, (), { return (await Module.glue.open()) ? 1 : 0; });
EM_ASYNC_JS(void, igate_js_close, (), { await Module.glue.close(); });
EM_JS(int, igate_js_is_open, (), { return Module.glue.isOpen() ? 1 : 0; });
EM_JS(int, igate_js_is_lost, (), { return Module.glue.isLost() ? 1 : 0; });
EM_ASYNC_JS(int, igate_js_write, (const char *data, int size), {
    const bytes = HEAPU8.slice(data, data + size);
    return (await Module.glue.write(bytes)) ? 1 : 0;
});
EM_JS(int, igate_js_waiting, (), { return Module.glue.waiting(); });
EM_JS(void, igate_js_take, (char *data, int size), { HEAPU8.set(Module.glue.take(size), data); });
EM_ASYNC_JS(void, igate_js_set_signal, (int dtr, int on), {
    await Module.glue.setSignal(dtr ? 'dataTerminalReady' : 'requestToSend', !!on);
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
EM_ASYNC_JS(void, igate_js_show_message, (const char *text, const char *detail), {
    await Module.glue.showMessage(UTF8ToString(text), UTF8ToString(detail));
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
EM_JS(void, igate_js_window_state, (int what, int on), { Module.glue.windowState(what, !!on); });
// clang-format on

namespace igate::web {

namespace {

std::string TakeString(char *data)
{
    std::string text(data);
    std::free(data);
    return text;
}

enum WindowState {
    ReadingIndicator = 0,
    FocusPort = 1,
    ButtonsEnabled = 2,
    Busy = 3,
    ReadDone = 4, // a read loaded the settings
};

} // namespace

bool WebSerialLink::open()
{
    failureDetail_.clear();
    if (igate_js_open())
        return true;
    // "name" LF "message" of the browser's error.
    const std::string error = TakeString(igate_js_open_error());
    const std::size_t cut = error.find('\n');
    failureDetail_ = FormatMessage(DescribeOpenFailure(
        std::string_view(error).substr(0, cut),
        cut == std::string::npos ? std::string_view() : std::string_view(error).substr(cut + 1)));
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

void WebTimer::disable()
{
    enabled_ = false;
    ++generation_;
    igate_js_clear_timer(id_);
}

bool WebTimer::takeTick(int generation)
{
    return enabled_ && generation == generation_;
}

void WebDelay::wait(int milliseconds)
{
    emscripten_sleep(static_cast<unsigned>(milliseconds));
}

ConfigTexts WebWindow::configTexts() const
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
void WebWindow::setConfigText(std::size_t field, const std::string &text)
{
    if (field >= kFieldCount)
        return;
    shown_[field] = TakeString(igate_js_set_field_text(static_cast<int>(field), text.data(),
                                                       static_cast<int>(text.size())));
    exact_[field] = text;
}

bool WebWindow::keepsNonUtf8(std::size_t field) const
{
    if (field >= kFieldCount || !exact_[field] || IsValidUtf8(*exact_[field]))
        return false;
    return TakeString(igate_js_field_text(static_cast<int>(field))) == shown_[field];
}

void WebWindow::setConfigTexts(const ConfigTexts &texts)
{
    for (std::size_t field = 0; field < kFieldCount; ++field)
        setConfigText(field, texts[field]);
}

void WebWindow::setReadingIndicatorVisible(bool visible)
{
    igate_js_window_state(ReadingIndicator, visible);
}

void WebWindow::focusPortName()
{
    igate_js_window_state(FocusPort, true);
}

void WebWindow::setExchangeButtonsEnabled(bool enabled)
{
    igate_js_window_state(ButtonsEnabled, enabled);
}

void WebWindow::setBusy(bool busy)
{
    igate_js_window_state(Busy, busy);
}

void WebWindow::showMessage(const std::string &text)
{
    igate_js_show_message(text.c_str(), "");
}

void WebWindow::showOutcome(const ExchangeOutcome &outcome)
{
    const OutcomeWords words = WordOutcome(outcome);
    std::string detail;
    for (const Message &line : words.details)
        detail += (detail.empty() ? "" : "\n") + FormatMessage(line);
    igate_js_show_message(FormatMessage(words.text).c_str(), detail.c_str());
}

void WebWindow::exchangeEnded(const ExchangeOutcome &outcome)
{
    if (outcome.kind == OutcomeKind::Loaded)
        igate_js_window_state(ReadDone, true);
}

} // namespace igate::web
