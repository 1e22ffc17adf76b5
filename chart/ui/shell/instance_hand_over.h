#pragma once
// One charting program per user. A start that finds another running hands its file over and
// ends before it makes any window; the first start holds the instance lock for its whole life
// and answers the hand-over once the file is open.
#include <platform/program_link.h>

#include <functional>
#include <memory>
#include <string>

namespace chart {

inline constexpr const char* kInstanceName = "UniqueLumetProp";

// The lock when this start is the first (or the running one has died meanwhile); null once
// the running program has opened `path` (an absolute path, empty: only come to the front). A
// running program that has not registered or does not answer yet is asked again until it
// answers or its lock is gone; a dead one is never handed to.
std::unique_ptr<platform::InstanceLock> lock_or_hand_over(const std::string& path);

// The running program's side: its registration, answering each hand-over on the UI thread
// through `open` after the file is open (or refused); a request to end runs `quit`.
std::unique_ptr<platform::ProgramLink> open_hand_over_link(std::function<void(const std::string& path)> open,
                                                           std::function<void()> quit,
                                                           platform::ProgramLink::Executor executor);

} // namespace chart
