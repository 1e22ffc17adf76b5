/*
 * Shows the finished scan's counts as a bar chart that the scroll bar moves along. Loading fetches
 * the reference stock's prices, builds the chart from the shared state, draws it and then sets up
 * the scroll bar; without days it returns to the menu. Scrolling and resizing both end in draw(),
 * which needs the chart to exist.
 */
#include "reaction_chart_window.h"

#include "control_ids.h"
#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/over_reaction_texts.h>
#include <engine/reference_calendar.h>
#include <engine/route.h>

#include <platform/ui/wx_canvas.h>

namespace swellmark {

using namespace forms::palette;

ReactionChartWindow::ReactionChartWindow(Frame& frame)
    : Form(frame.forms(), forms::FormDesign(window::ReactionChart, 11865, 8595).at_top_left().covering(window::Picker)),
      frame_(frame) {
    label1_ = new forms::Label(*this, ids::label(1), {240, 60, 11535, 375}, "", Navy);
    // A 12-point proportional Gothic: 16 pixels.
    label1_->SetFont(platform::ui::to_wx_font({"ＭＳ Ｐゴシック", -16}));
    picture1_ = new forms::PictureBox(*this, ids::picture(1), {240, 480, 11775, 7095}, forms::Border::None);
    // The picture can be resized before on_load has made the chart, or when missing data kept it
    // from being made; there is nothing to draw then.
    picture1_->on_resize([this] {
        if (chart_) draw();
    });
    hscroll1_ = new forms::ScrollBar(*this, ids::scroll(1), {240, 7620, 11535, 255});
    hscroll1_->set_small_change(10);
    hscroll1_->set_large_change(50);
    new forms::CommandButton(*this, ids::command(1), {2400, 8040, 1695, 375}, "パラメタ変更",
                             [this] { frame_.change_parameters(*this); });
    new forms::CommandButton(*this, ids::command(3), {5040, 8040, 1695, 375}, "解 析 変 更",
                             [this] { frame_.change_analysis(*this); });
    new forms::CommandButton(*this, ids::command(4), {7680, 8040, 1695, 375}, "終　　　了", [this] { frame_.end(); });
}

void ReactionChartWindow::on_load() {
    SwellState& state = frame_.state();
    set_caption(state.AnalysisTitle);
    // LoadPrices goes by the state's chosen stock, so the reference code replaces whatever was
    // chosen before.
    state.ChosenCode = ReferenceCode;
    frame_.db().LoadPrices(state);
    // The graph runs along the reference days: without them there is nothing to show.
    if (state.DayCount <= 0 || state.ReferenceDayCount <= 0) {
        forms::message_box("データが無いため表示できません。", platform::MbButtons::Ok, platform::MbIcon::Warning);
        unload();
        frame_.forms().show(window::Menu);
        return;
    }
    label1_->set_text(occurrence_heading(state));
    chart_ = std::make_unique<OccurrenceChart>(state);
    draw();
    ScrollRange range = chart_->scroll_range();
    // The range comes before the value, so that the value falls within it, and the handlers are
    // attached last, so that on a first load this setup does not run scrolled().
    hscroll1_->set_min(range.minimum);
    hscroll1_->set_max(range.maximum);
    hscroll1_->set_value(range.value);
    hscroll1_->on_change([this] { scrolled(true); });
    hscroll1_->on_scroll([this] { scrolled(false); });
}

// The chart decides which position it really takes and returns it. A completed change writes that
// back to the bar; while scrolling is still going on the bar is left alone.
void ReactionChartWindow::scrolled(bool write_back) {
    int last = chart_->scroll_to(hscroll1_->value());
    if (write_back) hscroll1_->set_value(last);
    draw();
}

void ReactionChartWindow::draw() {
    chart_->draw(picture1_->picture());
    picture1_->Refresh();
}

} // namespace swellmark
