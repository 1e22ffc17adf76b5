/*
 * Converts between stock numbers and grid cells, writes the cell texts and keeps the chosen stock
 * in SwellState. Stocks count from 1 while row 0 and column 0 are headers, so is_stock_cell()
 * comes before a list is read by cell. Clicking and moving on both set ChosenIndex first and then
 * let take_chosen_stock() copy the code and name.
 */
#include "engine/picker_grid.h"

#include "engine/basic_numbers.h"
#include "engine/number_text.h"
#include "engine/read_out_texts.h"

namespace swellmark {

int picker_rows(int list_count) {
    // Int rounds down, so an empty list gives Int(-1 / 8) + 2 = 1; integer division would round to
    // 0 and give 2.
    return static_cast<int>(Int((list_count - 1) / static_cast<double>(StocksPerRow))) + 2;
}

int stock_at(GridCell cell) {
    // Undoes cell_of(): stock 10 sits in row 2, column 2, and 8 × 1 + 2 is 10 again.
    return StocksPerRow * (cell.row - 1) + cell.column;
}

GridCell cell_of(int stock) {
    // Int rounds down; Mod keeps the sign of the dividend, as C++'s % does.
    return {static_cast<int>(Int((stock - 1) / static_cast<double>(StocksPerRow))) + 1, (stock - 1) % StocksPerRow + 1};
}

bool is_stock_cell(const SwellState& state, GridCell cell) {
    // The column limit matters because stock_at() gives 9 both for row 1, column 9 and for row 2,
    // column 1.
    if (cell.row < 1 || cell.column < 1 || cell.column > StocksPerRow) return false;
    int stock = stock_at(cell);
    return stock >= 1 && stock <= state.listed_count();
}

std::string picker_cell_text(const SwellState& state, GridCell cell) {
    if (cell.row == 0) return cell.column >= 1 && cell.column <= StocksPerRow ? std::to_string(cell.column) : "";
    if (cell.column == 0) return S((cell.row - 1) * StocksPerRow);
    if (!is_stock_cell(state, cell)) return {};
    int stock = stock_at(cell);
    return state.ListCodes[stock] + " " + state.ListNames[stock];
}

std::vector<std::string> picker_cells(const SwellState& state) {
    int rows = picker_rows(state.listed_count());
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(rows) * PickerColumns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < PickerColumns; ++c)
            cells.push_back(picker_cell_text(state, {r, c}));
    return cells;
}

std::string picker_count_text(const SwellState& state) {
    return "データベース内銘柄数＝" + stock_count_text(state.ListCount);
}

std::string chosen_stock_text(const SwellState& state) {
    int stock = state.ChosenIndex;
    if (stock < 1 || stock > state.listed_count()) return {};
    return state.ListCodes[stock] + " " + state.ListNames[stock];
}

bool choose_stock_at(SwellState& state, GridCell cell) {
    if (!is_stock_cell(state, cell)) return false;
    state.ChosenIndex = static_cast<std::int16_t>(stock_at(cell));
    take_chosen_stock(state);
    return true;
}

void move_to_next_stock(SwellState& state, bool back_to_first) {
    // Computed as int, so adding 1 to the 16-bit index cannot overflow before the wrap to 1.
    int next = back_to_first ? 1 : state.ChosenIndex + 1;
    if (next > state.ListCount) next = 1;
    state.ChosenIndex = static_cast<std::int16_t>(next);
    take_chosen_stock(state);
}

bool take_chosen_stock(SwellState& state) {
    int stock = state.ChosenIndex;
    if (stock < 1 || stock > state.listed_count()) {
        // An index outside the list empties code and name, so that they do not go on naming an
        // earlier stock; ChosenIndex itself stays.
        state.ChosenCode.clear();
        state.set_chosen_name("");
        return false;
    }
    state.ChosenCode = state.ListCodes[stock];
    state.set_chosen_name(state.ListNames[stock]);
    return true;
}

void set_screen_days(SwellState& state) {
    state.ScreenDays = state.ScreenDaysInput != 0 ? state.ScreenDaysInput : state.DayCount;
}

} // namespace swellmark
