/*
 * Lets the user pick one listed stock from a grid and sends it on to the analysis. Loading the
 * window reads the names, fills the grid and marks the stock already chosen; a click moves the
 * mark and records the choice in the shared state. Prices are loaded only on confirmation, which
 * opens the result window if there are days to show. GridRow and GridCol in the state remember the
 * red cell, so the mark is moved only through move_red().
 */
#include "stock_picker.h"

#include "control_ids.h"
#include "forms/palette.h"
#include "forms/runtime.h"
#include "frame.h"

#include <engine/picker_grid.h>
#include <engine/route.h>

namespace swellmark {

using forms::Alignment;

namespace {

using forms::palette::Black;
using forms::palette::DarkRed;
using forms::palette::Red;

} // namespace

StockPicker::StockPicker(Frame& frame)
    : Form(frame.forms(), forms::FormDesign(window::Picker, 11880, 8595).at_top_left().back(forms::palette::Grey)),
      frame_(frame) {
    label1_ = new forms::Label(*this, ids::label(1), {120, 120, 2415, 255}, "");
    new forms::Label(*this, ids::label(3), {4440, 120, 4335, 255},
                     "表示する銘柄を左クリックし，指定してください　→　→　→", DarkRed);
    label2_ = new forms::Label(*this, ids::label(2), {8880, 120, 975, 255}, "");
    text1_ = new forms::TextField(*this, ids::text(1), {9840, 120, 1575, 270}, forms::Border::Fixed, DarkRed);
    grid_ = new forms::Grid(*this, ids::grid(1), {0, 600, 11535, 7335});
    // The same test guards cell_clicked(), so what can be selected and what can be chosen agree.
    grid_->set_selectable([this](int row, int column) { return is_stock_cell(frame_.state(), {row, column}); });
    grid_->on_click([this](int row, int column) { cell_clicked(row, column); });
    new forms::CommandButton(*this, ids::command(2), {0, 8160, 1335, 375}, "パラメタ変更",
                             [this] { change_parameters(); });
    new forms::CommandButton(*this, ids::command(3), {1440, 8160, 1335, 375}, "解 析  変更",
                             [this] { frame_.change_analysis(*this); });
    new forms::CommandButton(*this, ids::command(4), {2880, 8160, 1335, 375}, "終　　了", [this] { frame_.end(); });
    new forms::CommandButton(*this, ids::command(1), {10440, 8160, 1335, 375}, "指定ＯＫ", [this] { confirm(); });
}

void StockPicker::on_load() {
    SwellState& state = frame_.state();
    set_caption(state.AnalysisTitle);
    // The names come first: the count text, the grid and the chosen stock's text are all made from
    // the state afterwards.
    frame_.db().LoadNames(state);
    label1_->set_text(picker_count_text(state));
    label2_->set_text("指定銘柄：");
    // The all-stock histogram needs no stock: the picker leads straight back to it.
    if (state.AnalysisType == 8) {
        unload();
        frame_.forms().show(window::ScanHistogram);
        return;
    }
    fill_grid();
    // An empty list has no cell to mark and no stock to show.
    if (is_stock_cell(state, cell_of(state.ChosenIndex))) highlight_chosen();
    text1_->set_text(chosen_stock_text(state));
}

void StockPicker::fill_grid() {
    const SwellState& state = frame_.state();
    grid_->set_size(picker_rows(state.listed_count()), PickerColumns);
    grid_->set_fixed(1, 1);
    // The header column is in effect hidden; its numbers stay in its cells.
    grid_->set_column_width(0, 5);
    for (int c = 1; c < PickerColumns; ++c) {
        grid_->set_column_width(c, 1400);
        grid_->set_column_alignment(c, Alignment::Left, Alignment::Centre);
    }
    grid_->set_texts(picker_cells(state));
    // Every code and name whole, in the rows and in the field that shows the one chosen.
    grid_->fit_row_height();
    // Starts at 1, so that column 0 keeps the narrow width set above.
    for (int c = 1; c < PickerColumns; ++c)
        grid_->fit_column_width(c);
    // The lists are read from 1 up to and including listed_count(); entry 0 is not a stock here.
    for (int s = 1; s <= state.listed_count(); ++s)
        text1_->reserve(state.ListCodes[s] + " " + state.ListNames[s]);
}

void StockPicker::move_red(int row, int column) {
    SwellState& state = frame_.state();
    // The old cell turns black before the new one turns red. When both are the same cell, as on a
    // second click, the reverse order would leave the chosen stock black.
    grid_->set_text_color(state.GridRow, state.GridCol, Black);
    grid_->select(row, column);
    grid_->set_text_color(row, column, Red);
    state.GridRow = static_cast<std::int16_t>(row);
    state.GridCol = static_cast<std::int16_t>(column);
}

void StockPicker::highlight_chosen() {
    // The chosen index must belong to a listed stock: nothing is checked here, and on_load() tests
    // the cell before it calls.
    GridCell cell = cell_of(frame_.state().ChosenIndex);
    move_red(cell.row, cell.column);
}

void StockPicker::cell_clicked(int row, int column) {
    SwellState& state = frame_.state();
    // A header cell or an empty cell after the last stock chooses nothing.
    if (!is_stock_cell(state, {row, column})) return;
    move_red(row, column);
    text1_->set_text(grid_->text(row, column));
    choose_stock_at(state, {row, column});
}

void StockPicker::confirm() {
    SwellState& state = frame_.state();
    // A choice that cannot be taken sets the day count to 0, so it ends in the same message as a
    // stock without prices, and the picker stays open for another choice.
    if (take_chosen_stock(state))
        frame_.db().LoadPrices(state);
    else
        state.DayCount = 0;
    if (state.DayCount <= 0) {
        forms::message_box("データが無いため表示できません。", platform::MbButtons::Ok, platform::MbIcon::Warning);
        return;
    }
    // Runs only with a positive day count, and before the result window opens on the same state.
    set_screen_days(state);
    frame_.show_result_window();
}

void StockPicker::change_parameters() {
    SwellState& state = frame_.state();
    // An analysis type with no parameter dialog to return to gives an empty result, and the menu
    // is shown instead.
    std::optional<ParameterReturn> back = picker_parameter_return(state.AnalysisType);
    unload();
    if (!back) {
        frame_.forms().show(window::Menu);
        return;
    }
    state.AnalysisTitle = back->title;
    frame_.forms().show(back->dialog);
}

} // namespace swellmark
