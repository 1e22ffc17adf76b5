#pragma once
// Window and event handles: per-process 32-bit values that plug-ins receive as plain numbers
// (VT_I4) and hand back. A value is never reused, so a stale number can name nothing else.
// A window registers a handler together with the way to reach its UI thread; messages posted
// from any thread run the handler there. Events are the small waitable flags plug-ins watch.
#include <cstdint>
#include <functional>

namespace platform {

using Handle = std::uint32_t; // 0 is never a handle

inline constexpr unsigned WM_CLOSE = 16;
inline constexpr unsigned WM_USER = 0x400;

using MessageHandler = std::function<void(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)>;
// Queues a call onto the window's UI thread and returns at once.
using UiPoster = std::function<void(std::function<void()>)>;

// A new window handle (0 when the values are used up or an argument is empty). The calling
// thread is taken as the window's UI thread.
Handle register_window(UiPoster poster, MessageHandler handler);
// Messages still queued for the window are dropped when they arrive.
void unregister_window(Handle window);
bool is_window(Handle window);
// Queues the message for the window's handler; false when the value names no live window.
bool PostMessage(Handle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

// The blocking send: runs call on the window's UI thread and waits for it to end (at once when
// called on that thread). false when the value names no live window or the window goes
// before the call could run. A sender that may have to stop waiting (a serial port that is
// being closed while its window's thread is busy) passes `abandoned`, asked while it waits:
// once it says so the send returns false, and the call, should it still come to run, runs
// without anyone waiting for it.
bool send_to_window(Handle window, std::function<void()> call, std::function<bool()> abandoned = {});
// The blocking send of a message to the window's handler, through send_to_window.
bool SendMessage(Handle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                 std::function<bool()> abandoned = {});

enum class EventWait { signaled, timed_out, failed };

Handle create_event(bool manual_reset, bool initially_set);
bool set_event(Handle event);
bool reset_event(Handle event);
// timeout_ms 0 polls, negative waits without limit. An auto-reset event is cleared by the
// wait that sees it set. A wait that is under way when the event closes still ends normally.
EventWait wait_event(Handle event, int timeout_ms);
bool close_event(Handle event);
bool is_event(Handle event);

} // namespace platform
