#include "reaction_list_window.h"

#include "control_ids.h"
#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/over_reaction_texts.h>
#include <engine/route.h>

namespace swellmark {

using namespace forms::palette;

namespace {

constexpr const char* RunCaption = "実　　　　行";
constexpr const char* RunInstruction = "実行するなら「実行」ボタンをクリックしてください";
constexpr const char* FinishedStatus = "終了しました　→　→　→　→　→　→　→　→";

} // namespace

ReactionListWindow::ReactionListWindow(Frame& frame)
    : ScanWindow(frame, forms::FormDesign(window::ReactionList, 7815, 7020)),
      list_(frame.state(), frame.db(), hooks([this] { show_new_lines(); })) {
    new forms::Label(*this, ids::label(2), {240, 480, 4935, 255}, ScanTakesTime, Green, forms::Alignment::Centre);
    label3_ = new forms::Label(*this, ids::label(3), {240, 840, 4935, 255}, "", Red, forms::Alignment::Centre);
    command4_ = new forms::CommandButton(*this, ids::command(4), {1860, 1320, 1695, 375}, RunCaption,
                                         [this] { press(); });
    progress_ = new forms::ProgressBar(*this, ids::progress(1), {240, 1920, 4935, 255});
    label4_ = new forms::Label(*this, ids::label(4), {240, 2400, 4935, 255}, "", Navy, forms::Alignment::Centre);
    leave_buttons_[0] = new forms::CommandButton(*this, ids::command(1), {240, 5160, 1575, 375}, "パラメタ変更",
                                                 [this] { frame_.change_parameters(*this); });
    leave_buttons_[1] = new forms::CommandButton(*this, ids::command(2), {1920, 5160, 1575, 375}, "解析変更",
                                                 [this] { frame_.change_analysis(*this); });
    new forms::CommandButton(*this, ids::command(3), {3600, 5160, 1575, 375}, "終　　了", [this] { frame_.end(); });
    list1_ = new forms::ListBox(*this, ids::list(1), {5400, 480, 2175, 5460});
    label1_ = new forms::Label(*this, ids::label(1), {240, 6240, 7335, 255}, "", Maroon);
    label1_->set_back_color(Grey);
    label3_->reserve(RunInstruction);
    label3_->reserve(StopInstruction);
    label4_->reserve(FinishedStatus);
}

void ReactionListWindow::on_load() {
    set_caption(list_caption(frame_.state()));
    label3_->set_text(RunInstruction);
    SwellState& state = frame_.state();
    frame_.db().LoadNames(state);
    // Room for what a scan shows at its end: the heading, any stock found, the closing lines.
    label1_->reserve(list_heading(state));
    for (int n = 1; n <= state.listed_count(); ++n)
        list1_->reserve(found_line(state.listed_count(), state.ListCodes[n], state.ListNames[n]));
    for (const char* line : ClosingLines)
        list1_->reserve(line);
}

void ReactionListWindow::show_new_lines() {
    const std::vector<std::string>& lines = list_.lines();
    for (std::size_t i = list1_->list_count(); i < lines.size(); ++i)
        list1_->add_item(lines[i]);
}

void ReactionListWindow::press() {
    list1_->clear_items();
    begin_press(*label3_, StopInstruction);
    label4_->set_text("");
    bool starting = !list_.running();
    if (starting) {
        command4_->set_caption(StopCaption);
        // Leaving the window would destroy it under its own scan: while it runs, the way out is
        // its stop (or the close box, which stops it).
        for (forms::CommandButton* button : leave_buttons_)
            button->Enable(false);
    }
    ScanOutcome outcome = list_.press();
    if (starting)
        for (forms::CommandButton* button : leave_buttons_)
            button->Enable(true);
    if (outcome == ScanOutcome::StopAsked) {
        // Every press ends with the normal pointer; the running scan stops at its next stock.
        list1_->clear_items();
        forms::set_hourglass(false);
        return;
    }
    if (outcome == ScanOutcome::Stopped) {
        return_after_stop();
        return;
    }
    label4_->set_text(FinishedStatus);
    label1_->set_text(list_.heading());
    show_new_lines();
    // A finished list may be run again: the button offers that again.
    command4_->set_caption(RunCaption);
    forms::set_hourglass(false);
}

} // namespace swellmark
