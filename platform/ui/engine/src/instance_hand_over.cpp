/*
 * Lets a later start of a program find the running one through its instance lock and registered
 * name, then pass it a file or ask it to come forward. The lock_or_ functions are the later
 * start's side and the open_ functions the running program's, which turn link requests into
 * callbacks. A start that gets the lock must keep it, since releasing it lets the next start run
 * as the first.
 */
#include <platform/ui/instance_hand_over.h>

#include <platform/paths.h>

#include <climits>

#include <time.h>

namespace platform::ui {

InstanceStart lock_or_hand_over(const std::string& instance_name, const std::string& path) {
    // Returned before the loop, with neither a lock nor a hand-over, so the caller carries on
    // alone.
    if (platform::paths::runtime_dir().empty()) return {};
    for (;;) {
        // Tried again on every round, so a start that was waiting takes over as the first one once
        // the running program has gone.
        if (auto lock = platform::InstanceLock::acquire(instance_name)) return {false, std::move(lock)};
        if (auto running = platform::find_program_by_name(instance_name)) {
            // The answer may wait for a box the user has to close; a dead peer closes the
            // connection, which ends the wait at once.
            if (platform::send_request(*running, {platform::LinkRequestKind::OpenFile, 0, path}, INT_MAX))
                return {true, nullptr};
        }
        // Waits 50 milliseconds between rounds, so that waiting for a registration or an answer
        // does not keep the processor busy.
        const timespec pause{0, 50 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

std::unique_ptr<platform::ProgramLink> open_hand_over_link(const std::string& instance_name, const std::string& title,
                                                           std::function<void(const std::string& path)> open,
                                                           std::function<void()> quit,
                                                           platform::ProgramLink::Executor executor) {
    // Both callbacks are moved into the handler, so whatever they capture must stay valid as long
    // as the link can call them.
    return platform::ProgramLink::open(
        instance_name, {title},
        [open = std::move(open), quit = std::move(quit)](const platform::LinkRequest& request) {
            if (request.kind == platform::LinkRequestKind::OpenFile) open(request.text);
            // The launcher asks a running program to come to the front: a hand-over without a
            // file, which does just that.
            if (request.kind == platform::LinkRequestKind::Raise) open(std::string());
            if (request.kind == platform::LinkRequestKind::Quit) quit();
            // Built only after the callback has returned, which keeps the other start waiting
            // until then. Every kind of request gets 1 here.
            return platform::LinkAnswer{1, {}};
        },
        std::move(executor));
}

// Makes a single attempt, without the retry loop of lock_or_hand_over.
RaiseStart lock_or_raise(const std::string& instance_name, int answer_ms) {
    if (auto lock = platform::InstanceLock::acquire(instance_name)) return {false, std::move(lock)};
    if (auto running = platform::find_program_by_name(instance_name))
        if (platform::raise_program(*running, answer_ms)) return {true, nullptr};
    // Reached when no registered program was found or the raise failed; the caller sees raised
    // false and an empty lock.
    return {};
}

std::unique_ptr<platform::ProgramLink> open_raise_link(const std::string& instance_name, const std::string& title,
                                                       std::function<void()> raise, std::function<void()> quit,
                                                       platform::ProgramLink::Executor executor) {
    return platform::ProgramLink::open(
        instance_name, {title},
        [raise = std::move(raise), quit = std::move(quit)](const platform::LinkRequest& request) {
            if (request.kind == platform::LinkRequestKind::Raise) {
                raise();
                return platform::LinkAnswer{1, {}};
            }
            if (request.kind == platform::LinkRequestKind::Quit) {
                quit();
                return platform::LinkAnswer{1, {}};
            }
            // Other kinds, such as OpenFile, run no callback and get 0 instead of 1.
            return platform::LinkAnswer{0, {}};
        },
        std::move(executor));
}

} // namespace platform::ui
