#pragma once
// The stock picker's arithmetic: every listed stock in a grid of eight a row under a header row
// and beside a header column, stock s in row Int((s − 1) / 8) + 1 and column (s − 1) mod 8 + 1,
// the texts of its cells and labels, and the choice of a stock by a click, by "銘柄変更" and
// by "指定ＯＫ".
#include "engine/swell_state.h"

#include <string>
#include <vector>

namespace swellmark {

inline constexpr int PickerColumns = 9; // the header column and eight stocks
inline constexpr int StocksPerRow = PickerColumns - 1;

struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};

// The header row and Int((ListCount − 1) / 8) + 1 body rows: 1 for an empty list, 3 for nine.
int picker_rows(int list_count);
// The stock number of a cell, 8 × (r − 1) + c (not checked against the list).
int stock_at(GridCell cell);
// The cell of a stock number.
GridCell cell_of(int stock);

// A cell's text: the header row "1" … "8", the header column " 0", " 8", " 16" …, a body cell
// "code name", or nothing after the last stock.
std::string picker_cell_text(const SwellState& state, GridCell cell);
// Every cell's text, row by row (PickerColumns a row): what the picker's load fills in.
std::vector<std::string> picker_cells(const SwellState& state);

// "データベース内銘柄数＝" and the count ("#,###": nothing for an empty list).
std::string picker_count_text(const SwellState& state);
// "code name" of the chosen stock (the picker's text field when it loads); nothing when the list
// holds no stock at ChosenIndex.
std::string chosen_stock_text(const SwellState& state);
// Whether a listed stock sits in the cell (never a header cell, never one after the last stock).
bool is_stock_cell(const SwellState& state, GridCell cell);

// A click on a stock's cell: ChosenIndex, ChosenCode and ChosenName become that stock's. False,
// with nothing changed, for a header cell or a cell after the last stock.
bool choose_stock_at(SwellState& state, GridCell cell);
// "銘柄変更": the next stock, the first after the last one (or the first at once, as the
// all-stock histogram asks); ChosenCode and ChosenName from the lists.
void move_to_next_stock(SwellState& state, bool back_to_first);
// "指定ＯＫ": ChosenCode and ChosenName taken again from the lists. False when the list holds no
// stock at ChosenIndex (an empty list): there is nothing to load.
bool take_chosen_stock(SwellState& state);
// After a load: ScreenDaysInput, or DayCount when it is 0 (all days on one screen).
void set_screen_days(SwellState& state);

} // namespace swellmark
