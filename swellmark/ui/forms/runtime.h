#pragma once
// What the program's windows share beyond any one window: the application title that captions
// its message boxes, the yield of a long loop, and End, which leaves the program at once.
#include <platform/message_box.h>

#include <cstdint>
#include <functional>
#include <string>

namespace swellmark::forms {

// The caption of every message box without one of its own.
void set_application_title(std::string cp932);
const std::string& application_title();

platform::MbAnswer message_box(const std::string& text, platform::MbButtons buttons = platform::MbButtons::Ok,
                               platform::MbIcon icon = platform::MbIcon::None, const std::string& caption = {});

// Runs the events that wait (clicks, keys, paints, closes) and returns: a long loop calls it
// between its steps so that the program stays responsive and a second press of a button, or a
// close, reaches its handler. Unlike a safe yield it disables no window. A yield inside a yield
// returns at once.
void yield();

// The mouse pointer over every window of the program: the hourglass while a long step works
// (MousePointer 11), else each window's own.
void set_hourglass(bool on);

// What End does before the program goes (releasing the server objects, leaving the program
// links); run last registered first.
void at_end(std::function<void()> release);
// Ends the program at once with the exit code, wherever it is called from (a handler, a
// yield inside a handler, a modal box): nothing after it runs.
[[noreturn]] void End(int exit_code = 0);

// A failure nobody handles: the box "実行時エラー 0x" + eight hex digits, a blank line and the
// description (error icon, the application title), then End with exit code 1.
[[noreturn]] void fail_at_runtime(std::uint32_t code, const std::string& description);

} // namespace swellmark::forms
