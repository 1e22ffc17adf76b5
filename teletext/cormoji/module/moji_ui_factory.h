#pragma once
// The user interface the module's calls get: the window program's dialogs when a toolkit
// application runs, standard error otherwise; in the test build a script may stand in.
#include "moji_receiver.h"
#include "moji_ui.h"

#include <memory>

namespace cormoji {

std::unique_ptr<MojiUi> make_moji_ui();
// The receivers' waits: 200 ms and 50 tries (the test build may shorten them through
// CORVANE_MOJI_WAIT_MS and CORVANE_MOJI_TRIES).
Timing receiver_timing();

} // namespace cormoji
