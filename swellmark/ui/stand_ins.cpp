/*
 * Builds a placeholder window from a window name, with the analysis title and the shared result
 * buttons. The stock label is created empty and filled in by on_load().
 */
#include "stand_ins.h"

#include "control_ids.h"
#include "forms/controls.h"
#include "frame.h"
#include "result_buttons.h"

#include <engine/read_out_texts.h>
#include <engine/route.h>

#include <string>

namespace swellmark {

namespace {

// Captioned by the window they stand for, so that nobody takes them for the real one.
std::string stand_in_caption(const char* name) {
    return std::string(name) + "（準備中）";
}

} // namespace

ResultStandIn::ResultStandIn(Frame& frame, const char* name)
    : Form(frame.forms(), forms::FormDesign(name, 11880, 8595).titled(stand_in_caption(name)).at_top_left()),
      frame_(frame) {
    new forms::Label(*this, ids::label(1), {240, 240, 6000, 255}, frame.state().AnalysisTitle);
    stock_ = new forms::Label(*this, ids::label(2), {240, 600, 6000, 255}, "");
    bool all_stocks = std::string(name) == window::ScanHistogram;
    add_result_buttons(
        *this, frame, {{0, 8160, 1335, 375}, {1440, 8160, 1335, 375}, {2880, 8160, 1335, 375}, {4320, 8160, 1335, 375}},
        all_stocks ? NextStock::First : NextStock::Following);
}

void ResultStandIn::on_load() {
    const SwellState& state = frame_.state();
    // Analysis 8 covers all stocks, so its label stays empty. Otherwise the day count follows the
    // stock: a DayCount of 120 adds "（120日）".
    if (state.AnalysisType != 8) stock_->set_text(stock_label(state) + "（" + std::to_string(state.DayCount) + "日）");
}

} // namespace swellmark
