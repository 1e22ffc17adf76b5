#include "frame.h"

#include "forms/runtime.h"
#include "stock_picker.h"

#include <engine/picker_grid.h>
#include <engine/read_out_texts.h>
#include <engine/route.h>

namespace swellmark {

Frame::Frame(std::unique_ptr<ServerFactory> factory) : state_(std::make_unique<SwellState>()), db_(std::move(factory)) {
    define_windows(*this);
    // The server objects go before the program does.
    forms::at_end([this] { db_.release(); });
    // A window closed by its close box leaving nothing on the screen ends the program; a hidden
    // picker alone would keep an invisible process holding the database.
    forms_.on_last_closed([] { forms::End(0); });
}

Frame::~Frame() = default;

void Frame::Main() {
    state_->ChosenIndex = 1;
    forms_.show(window::Menu);
}

bool Frame::HighlightChosen() {
    auto* picker = forms_.load_as<StockPicker>(window::Picker);
    if (!picker) return false;
    picker->highlight_chosen();
    return true;
}

void Frame::show_picker(const std::string& caption) {
    if (forms::Form* picker = forms_.load(window::Picker)) {
        picker->set_caption(caption);
        forms_.show(window::Picker);
    }
}

void Frame::show_result_window() {
    if (const AnalysisRoute* route = route_of(state_->AnalysisType)) forms_.show(route->result_window);
}

void Frame::other_stock(forms::Form& from, bool back_to_first) {
    move_to_next_stock(*state_, back_to_first);
    from.unload();
    if (!HighlightChosen()) return;
    auto* picker = forms_.load_as<StockPicker>(window::Picker);
    picker->set_chosen_text(stock_label(*state_));
    forms_.show(window::Picker);
}

void Frame::change_parameters(forms::Form& from) {
    std::optional<ParameterReturn> back = result_parameter_return(from.name());
    from.unload();
    if (!back) {
        forms_.show(window::Menu);
        return;
    }
    if (back->title) state_->AnalysisTitle = back->title;
    forms_.show(back->dialog);
}

void Frame::change_analysis(forms::Form& from) {
    from.unload();
    forms_.show(window::Menu);
}

void Frame::end() {
    forms::End(0);
}

} // namespace swellmark
