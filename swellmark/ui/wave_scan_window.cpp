/*
 * Runs the wave scan from a single button that both starts and stops it. The first press stays
 * inside scan_.press() until the scan ends, while the hooks let events through; a second press
 * therefore arrives nested in the first. Only the outer press leaves the window, for the histogram
 * or the menu.
 */
#include "wave_scan_window.h"

#include "control_ids.h"
#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/route.h>

#include <platform/thread_crew.h>

namespace swellmark {

using namespace forms::palette;

WaveScanWindow::WaveScanWindow(Frame& frame)
    : ScanWindow(frame, forms::FormDesign(window::WaveScan, 4545, 2580).titled("計算します")),
      scan_(frame.state(), frame.db(), hooks()) {
    // The stocks are loaded and passed on every processor the program may use.
    scan_.set_workers(platform::available_processors());
    new forms::Label(*this, ids::label(1), {1200, 240, 1935, 255}, ScanTakesTime, Green);
    label2_ = new forms::Label(*this, ids::label(2), {480, 720, 3615, 255}, "", Blue);
    command1_ = new forms::CommandButton(*this, ids::command(1), {1560, 1320, 1335, 375}, "実　　　行",
                                         [this] { press(); });
    // The label switches between these two texts, so room is reserved for both.
    label2_->reserve(StartInstruction);
    label2_->reserve(StopInstruction);
    progress_ = new forms::ProgressBar(*this, ids::progress(1), {240, 2040, 4095, 255});
}

void WaveScanWindow::on_load() {
    label2_->set_fore_color(Blue);
    label2_->set_text(StartInstruction);
    frame_.db().LoadNames(frame_.state());
}

void WaveScanWindow::press() {
    set_caption("計算中です");
    begin_press(*label2_, StopInstruction);
    // Tested before scan_.press(), which is what starts the scan; on a stopping press the button
    // already has this caption.
    if (!scan_.running()) command1_->set_caption(StopCaption);
    switch (scan_.press()) {
    case ScanOutcome::StopAsked:
        // This is the nested press. It must leave the window loaded, because the outer press is
        // still running in it and does the unloading once the scan returns.
        return;
    case ScanOutcome::Completed:
        forms::set_hourglass(false);
        unload();
        frame_.forms().show(window::ScanHistogram);
        return;
    default:
        return_after_stop("中止");
        return;
    }
}

} // namespace swellmark
