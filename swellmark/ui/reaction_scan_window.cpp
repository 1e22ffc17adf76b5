/*
 * Runs the all-stock over-reaction scan from a single button that first starts it and then stops
 * it. The work happens inside scan_.press(), and its outcome decides the next window: the chart
 * after a complete scan, otherwise the inherited ways back. The results reach the chart through
 * the shared state.
 */
#include "reaction_scan_window.h"

#include "control_ids.h"
#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/route.h>

#include <platform/thread_crew.h>

namespace swellmark {

using namespace forms::palette;

ReactionScanWindow::ReactionScanWindow(Frame& frame)
    : ScanWindow(frame, forms::FormDesign(window::ReactionScan, 4245, 2385)),
      scan_(frame.state(), frame.db(), hooks()) {
    // The stocks are loaded and passed on every processor the program may use.
    scan_.set_workers(platform::available_processors());
    new forms::Label(*this, ids::label(1), {1080, 240, 2055, 255}, ScanTakesTime, Green, forms::Alignment::Centre);
    label2_ = new forms::Label(*this, ids::label(2), {240, 660, 3735, 255}, "", Blue, forms::Alignment::Centre);
    command1_ = new forms::CommandButton(*this, ids::command(1), {1440, 1140, 1335, 375}, "実　　　　行",
                                         [this] { press(); });
    label2_->reserve(StartInstruction);
    label2_->reserve(StopInstruction);
    progress_ = new forms::ProgressBar(*this, ids::progress(1), {240, 1800, 3735, 255});
}

void ReactionScanWindow::on_load() {
    set_caption(frame_.state().AnalysisTitle);
    label2_->set_fore_color(Blue);
    label2_->set_text(StartInstruction);
    // The name list is read on load, so it is there before the button can start a scan.
    frame_.db().LoadNames(frame_.state());
}

void ReactionScanWindow::press() {
    begin_press(*label2_, StopInstruction);
    // Asked before scan_.press(), because the same button also delivers the stop: only a starting
    // press changes the caption.
    if (!scan_.running()) command1_->set_caption(StopCaption);
    switch (scan_.press()) {
    // This press merely asked for the stop. The press that started the scan is still under way and
    // deals with the window when it gets its own outcome.
    case ScanOutcome::StopAsked:
        return;
    case ScanOutcome::Completed: {
        forms::set_hourglass(false);
        unload();
        std::string title = frame_.state().AnalysisTitle;
        // If the chart finds no days to show, its on_load has already unloaded it and shown the
        // menu, so nothing more is shown here without a form.
        if (forms::Form* chart = frame_.forms().load(window::ReactionChart)) {
            chart->set_caption(title);
            frame_.forms().show(window::ReactionChart);
        }
        return;
    }
    case ScanOutcome::NoReferenceData:
        return_without_data();
        return;
    case ScanOutcome::Stopped:
        return_after_stop();
        return;
    }
}

// Does the leaving itself, back to the menu, and returns false so that the close box has nothing
// left to close.
bool ReactionScanWindow::close_when_idle() {
    unload();
    frame_.forms().show(window::Menu);
    return false;
}

} // namespace swellmark
