#pragma once
// One copy of a window program per user. A start that finds another running hands its file over
// and ends before it makes any window; the first start holds the instance lock for its whole life
// and answers the hand-over once the file is open.
#include <platform/program_link.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

struct InstanceStart {
    // The running program has opened `path`: this start ends.
    bool handed_over = false;
    // Held by the first start for its whole life; none when the runtime folder is unusable (the
    // start then runs alone, reachable by no other).
    std::unique_ptr<platform::InstanceLock> lock;
};

// Takes the instance lock `instance_name`, or hands `path` (absolute; empty: only come to the
// front) to the program running under that name. A running program that has not registered or
// does not answer yet is asked again until it answers or its lock is gone; a dead one is never
// handed to.
InstanceStart lock_or_hand_over(const std::string& instance_name, const std::string& path);

// The running program's side: its registration under `instance_name` with `title`, answering
// each hand-over on the UI thread through `open` after the file is open (or refused); a request
// to come forward (the launcher's) is a hand-over without a file; a request to end runs `quit`.
std::unique_ptr<platform::ProgramLink> open_hand_over_link(const std::string& instance_name, const std::string& title,
                                                           std::function<void(const std::string& path)> open,
                                                           std::function<void()> quit,
                                                           platform::ProgramLink::Executor executor);

// The same for a program that takes no file. A start that finds the program running asks it to
// come to the front and ends when it answers that it did (`raised`); a running program that does
// not answer within `answer_ms` leaves this start running on as a further instance, without the
// lock.
struct RaiseStart {
    bool raised = false;
    std::unique_ptr<platform::InstanceLock> lock;
};
RaiseStart lock_or_raise(const std::string& instance_name, int answer_ms);

// The running program's side of lock_or_raise: `raise` on the UI thread for each later start, and
// `quit` for a request to end.
std::unique_ptr<platform::ProgramLink> open_raise_link(const std::string& instance_name, const std::string& title,
                                                       std::function<void()> raise, std::function<void()> quit,
                                                       platform::ProgramLink::Executor executor);

} // namespace platform::ui
