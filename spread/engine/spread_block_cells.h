#pragma once
// The spread blocks of one trading day: for a code with n contract months an (n + 1)-square
// triangle whose row r >= 1 stands for contract n - r and column c >= 1 for contract c - 1, the
// diagonal holding the closes and the cells below it the later month's close less the earlier
// one's. The two-code table stacks both blocks and a cross block of every month of the first code
// against every month of the second, each times its trade ratio.
#include "engine/monthly_spread_cells.h"
#include "engine/multi_futures_doc2.h"
#include "engine/pending_selection.h"

#include <optional>
#include <ostream>

namespace corspr {

constexpr const char* BlockDayPrompt = "ブロックに表示したい取引日を入力してください。";
constexpr const char* BlockDayRefused = "このブロックは指定された取引日を表示できません。";

// One cell of the block of a spread at a position, row and column counted from its header cell.
void write_block_cell(std::ostream& out, const ledra::FuturesSpread& spread, int position, int row, int column);

// Rows and columns of the two-code table and where its second block and cross block start.
struct BlockLayout2 {
    int rows = 0;
    int columns = 0;
    int b2 = 0;
    int b3 = 0;
};
BlockLayout2 block_layout2(const MultiFuturesDoc2& doc);
void write_block2_cell(std::ostream& out, const MultiFuturesDoc2& doc, const BlockLayout2& layout, int position,
                       int row, int column);

// The difference between contract 1 and contract 0; the date cell for a single month, which has
// no difference.
TableCell block_initial_selection(const ledra::FuturesSpread& spread);
TableCell block2_initial_selection(const BlockLayout2& layout);
bool is_block_selectable(const ledra::FuturesSpread& spread, int row, int column);
bool is_block2_selectable(const MultiFuturesDoc2& doc, const BlockLayout2& layout, int row, int column);

// What activating a cell runs.
enum class BlockAction { None, GivenDay, SpreadChart, TradeRatios };
BlockAction block_activation(int row, int column);
BlockAction block2_activation(const BlockLayout2& layout, int row, int column);

// Command enabling at the block's position with the selected cell.
bool can_show_next_day(const ledra::FuturesSpread& spread, int position);
bool can_show_previous_day(const ledra::FuturesSpread& spread, int position);
bool can_show_next_day2(const MultiFuturesDoc2& doc, int position);
bool can_show_previous_day2(const MultiFuturesDoc2& doc, int position);
bool can_show_spread_chart(int column);
bool can_show_all_months2(const BlockLayout2& layout, int row);
// A day the given-day command may show (within the spread, or within both spreads).
bool block_accepts_day(const ledra::FuturesSpread& spread, int position);
bool block2_accepts_day(const MultiFuturesDoc2& doc, int position);

// The two-name chart of the selected difference (ratios 1) or cross cell (the document's ratios),
// the shown day marked; none for a cell that is neither.
std::optional<PendingSelection> block_spread_chart_selection(const MultiFuturesDoc& doc, int position, int row,
                                                             int column);
std::optional<PendingSelection> block2_spread_chart_selection(const MultiFuturesDoc2& doc, const BlockLayout2& layout,
                                                              int position, int row, int column);
// The all-months table of the block's code (the second code from its block on) on the shown day.
PendingSelection block_all_months_selection(const MultiFuturesDoc& doc, int position);
PendingSelection block2_all_months_selection(const MultiFuturesDoc2& doc, const BlockLayout2& layout, int position,
                                             int row);

} // namespace corspr
