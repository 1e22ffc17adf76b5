/*
 * Keeps one process-wide table of numbered windows and events, through which threads hand calls to
 * a window's own thread and signal one another. Each operation looks its handle up under the
 * table's mutex, takes a shared pointer and lets the mutex go before it posts, calls or waits. A
 * window must be registered on the thread that runs its posted calls, since a send from that
 * thread is run directly. Queued messages look the window up again when they run, so unregistering
 * it stops those still waiting.
 */
#include "platform/handles.h"

#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform {

namespace {

struct Window {
    // Queues a call for the window's thread; PostMessage and send_to_window rely on it.
    UiPoster poster;
    MessageHandler handler;
    // The thread that registered the window, compared in send_to_window to tell a direct call from
    // a posted one.
    std::thread::id thread;
};

struct Event {
    std::mutex mutex;
    std::condition_variable changed;
    bool manual_reset = false;
    // Guarded by the event's own mutex, so a long wait on one event never holds the table.
    bool set = false;
};

// Windows and events draw on one counter, so a number is never both a window and an event.
struct Table {
    std::mutex mutex;
    Handle last = 0;
    std::unordered_map<Handle, std::shared_ptr<Window>> windows;
    std::unordered_map<Handle, std::shared_ptr<Event>> events;

    // The caller holds the mutex.
    Handle next() {
        // Zero stands for "no handle", and numbers are not reused: once the largest is given out,
        // creation fails instead of wrapping round to a live handle.
        if (last == std::numeric_limits<Handle>::max()) return 0;
        return ++last;
    }
};

Table& table() {
    static Table* instance = new Table; // lives to the end: plug-in threads may still post
    return *instance;
}

// The shared pointer keeps the window's poster and handler alive for the caller even when another
// thread unregisters it meanwhile.
std::shared_ptr<Window> find_window(Handle window) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.windows.find(window);
    return it == t.windows.end() ? nullptr : it->second;
}

std::shared_ptr<Event> find_event(Handle event) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.events.find(event);
    return it == t.events.end() ? nullptr : it->second;
}

} // namespace

Handle register_window(UiPoster poster, MessageHandler handler) {
    if (!poster || !handler) return 0;
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    Handle h = t.next();
    if (h)
        t.windows.emplace(
            h, std::make_shared<Window>(Window{std::move(poster), std::move(handler), std::this_thread::get_id()}));
    return h;
}

void unregister_window(Handle window) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.windows.erase(window);
}

bool is_window(Handle window) {
    return find_window(window) != nullptr;
}

// True means the message was queued, not that the handler ran.
bool PostMessage(Handle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    std::shared_ptr<Window> target = find_window(window);
    if (!target) return false;
    target->poster([window, message, wparam, lparam] {
        // Looked up again on arrival: the window may have gone meanwhile.
        if (std::shared_ptr<Window> live = find_window(window)) live->handler(message, wparam, lparam);
    });
    return true;
}

// Runs the call on the window's thread and waits for it. After false the call may still be queued
// or running, so it must own whatever it uses.
bool send_to_window(Handle window, std::function<void()> call, std::function<bool()> abandoned) {
    std::shared_ptr<Window> target = find_window(window);
    if (!target) return false;
    // A post to the own thread would wait for a queue that this very wait keeps from moving.
    if (target->thread == std::this_thread::get_id()) {
        call();
        return true;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool ran = false;
        bool executed = false;
    };
    // Shared with the queued call, which may outlive this wait and still has to find the mutex and
    // flags.
    auto done = std::make_shared<Done>();
    target->poster([window, done, call = std::move(call)] {
        const bool live = find_window(window) != nullptr;
        if (live) call();
        std::lock_guard<std::mutex> lock(done->mutex);
        // False when the window went before its turn: the call was skipped, but the waiter is
        // released all the same.
        done->executed = live;
        done->ran = true;
        done->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->mutex);
    // A UI thread that stops pumping without running the call leaves it queued: stop waiting
    // once the window itself is gone.
    while (!done->changed.wait_for(lock, std::chrono::milliseconds(abandoned ? 10 : 50), [&] { return done->ran; }))
        if (!is_window(window) || (abandoned && abandoned())) return false;
    return done->executed;
}

bool SendMessage(Handle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                 std::function<bool()> abandoned) {
    return send_to_window(
        window,
        [window, message, wparam, lparam] {
            if (std::shared_ptr<Window> live = find_window(window)) live->handler(message, wparam, lparam);
        },
        std::move(abandoned));
}

Handle create_event(bool manual_reset, bool initially_set) {
    auto event = std::make_shared<Event>();
    event->manual_reset = manual_reset;
    event->set = initially_set;
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    Handle h = t.next();
    if (h) t.events.emplace(h, std::move(event));
    return h;
}

bool set_event(Handle handle) {
    std::shared_ptr<Event> event = find_event(handle);
    if (!event) return false;
    std::lock_guard<std::mutex> lock(event->mutex);
    // Stays set when nobody waits, so the next wait returns at once; setting it twice before a
    // wait counts once.
    event->set = true;
    if (event->manual_reset)
        event->changed.notify_all();
    else
        event->changed.notify_one();
    return true;
}

bool reset_event(Handle handle) {
    std::shared_ptr<Event> event = find_event(handle);
    if (!event) return false;
    std::lock_guard<std::mutex> lock(event->mutex);
    event->set = false;
    return true;
}

// A negative timeout waits without limit; 0 only looks at the present state.
EventWait wait_event(Handle handle, int timeout_ms) {
    std::shared_ptr<Event> event = find_event(handle);
    if (!event) return EventWait::failed;
    std::unique_lock<std::mutex> lock(event->mutex);
    auto is_set = [&] { return event->set; };
    bool signaled = timeout_ms < 0 ? (event->changed.wait(lock, is_set), true)
                                   : event->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), is_set);
    if (!signaled) return EventWait::timed_out;
    // Cleared under the lock the wait woke with, so one set lets a single waiter through.
    if (!event->manual_reset) event->set = false;
    return EventWait::signaled;
}

// Threads already waiting hold the event themselves: closing neither wakes nor harms them, but no
// later set_event can reach it.
bool close_event(Handle handle) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.events.erase(handle) == 1;
}

bool is_event(Handle handle) {
    return find_event(handle) != nullptr;
}

} // namespace platform
