#pragma once
// swellstop: ends a wave-method program whose window has vanished while its process runs.
// It finds the program through the program links by the exact title "TW波動法", asks the
// user, asks the program to quit and waits for its process. It never ends a process by force.
// It talks to the user only through message boxes; its result is also its exit code.
#include <platform/message_box.h>

#include <string>
#include <vector>

namespace swellstop {

enum StopResult { Stopped = 0, NotRunning = 1, WaitRanOut = 2, WaitFailed = 3, Cancelled = 4 };

// The wait in milliseconds from the command line (arguments without the program's name).
int parse_wait(const std::vector<std::string>& args);

// The closing text of a result (CP932).
std::string closing_text(StopResult result);

// Runs the whole program; message boxes go through platform::message_box.
StopResult run(const std::vector<std::string>& args);

// The answer without a person at a display: the box goes to standard error, a question is
// taken as Cancel, so nothing is stopped unasked.
platform::MbAnswer answer_without_display(const platform::MessageBoxRequest& request);

} // namespace swellstop
