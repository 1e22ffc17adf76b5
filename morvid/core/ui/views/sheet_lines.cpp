/*
 * Keeps the column layout of tab-separated lines and locates cells by counting tabs. A width
 * change stores the new widths first, then renews the total of the columns after the first, and
 * only then tells the listener, which can therefore read both. SetColumnWidths also fits the
 * alignment lists to the column count, so widths have to be set before alignments.
 */
#include "sheet_lines.h"

#include <algorithm>

namespace morvid {

// Every tab ends a cell, so "a", tab, tab, "b" gives three cells with an empty one in the middle,
// and an empty line gives one empty cell.
std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

// Skips one tab per cell: in "a", tab, "b", tab, "c" cell 2 begins at offset 4. After a trailing
// tab the answer is the line's size, an empty cell and not npos, which substr still accepts.
std::size_t CellOffset(const std::string& line, int first) {
    std::size_t offset = 0;
    for (int cell = 0; cell < first; ++cell) {
        const std::size_t tab = line.find('\t', offset);
        if (tab == std::string::npos) return std::string::npos;
        offset = tab + 1;
    }
    return offset;
}

SheetLines::SheetLines(int first_column, bool plain_volume) : plain_volume_(plain_volume) {
    widths_ = {static_cast<std::uint16_t>(first_column), 8, 8, 8, 8, 8};
    body_alignments_ = {ALIGN_LEFT, ALIGN_RIGHT, ALIGN_RIGHT, ALIGN_RIGHT, ALIGN_RIGHT, ALIGN_RIGHT};
    // The header list has one entry more than there are columns; SetColumnWidths keeps that
    // surplus.
    header_alignments_ = {ALIGN_CENTRE, ALIGN_RIGHT, ALIGN_RIGHT, ALIGN_RIGHT, ALIGN_RIGHT, ALIGN_RIGHT, ALIGN_LEFT};
    other_width_ = 5 * 8;
}

// Column 0 is left out of the sum because it stands in the left band, apart from the cells that
// LineLength measures.
void SheetLines::WidthsChanged() {
    other_width_ = 0;
    for (std::size_t i = 1; i < widths_.size(); ++i)
        other_width_ += widths_[i];
    if (listener_) listener_->ColumnsChanged();
}

void SheetLines::SetSingleColumnWidth(int width) {
    // Widths are stored in 16 bits; the clamp keeps a negative or oversized value from wrapping
    // round.
    widths_ = {static_cast<std::uint16_t>(std::clamp(width, 0, 0xFFFF))};
    other_width_ = 0;
    if (listener_) listener_->ColumnsChanged();
}

void SheetLines::SetColumnWidths(const std::vector<int>& widths) {
    if (widths.size() == 1) {
        SetSingleColumnWidth(widths[0]);
        return;
    }
    widths_.clear();
    for (int width : widths)
        widths_.push_back(static_cast<std::uint16_t>(std::clamp(width, 0, 0xFFFF)));
    // Columns that stay keep their alignment and added ones start left-aligned: going from six to
    // eight columns, only 6 and 7 are new.
    body_alignments_.resize(widths_.size(), ALIGN_LEFT);
    header_alignments_.resize(widths_.size() + 1, ALIGN_LEFT);
    WidthsChanged();
}

void SheetLines::SetBodyAlignments(const std::vector<int>& alignments) {
    // Never more entries than the view has.
    std::copy_n(alignments.begin(), std::min(alignments.size(), body_alignments_.size()), body_alignments_.begin());
}

// As for the body, a short list changes only the leading entries and surplus entries are dropped.
void SheetLines::SetHeaderAlignments(const std::vector<int>& alignments) {
    std::copy_n(alignments.begin(), std::min(alignments.size(), header_alignments_.size()), header_alignments_.begin());
}

int SheetLines::FitColumnWidth(int column) {
    int longest = 0;
    for (const std::string& line : lines_) {
        // Cells counted with a run of tabs as one separator.
        int cell = 0;
        std::size_t i = 0;
        while (i < line.size() && cell < column) {
            if (line[i] == '\t') {
                while (i < line.size() && line[i] == '\t')
                    ++i;
                ++cell;
            } else {
                ++i;
            }
        }
        // A line that ends before the wanted cell has no say in the width.
        if (cell != column) continue;
        const std::size_t end = line.find('\t', i);
        longest = std::max(longest, static_cast<int>((end == std::string::npos ? line.size() : end) - i));
    }
    // An unknown column changes no width, but the measured length is still answered.
    if (column >= 0 && column < column_count()) {
        widths_[column] = static_cast<std::uint16_t>(std::min(longest, 0xFFFF));
        WidthsChanged();
    }
    return longest;
}

void SheetLines::AppendPriceRow(const std::string& label, double price_factor, std::int32_t open, std::int32_t high,
                                std::int32_t low, std::int32_t close, double volume_factor, std::int32_t volume,
                                std::int32_t rate) {
    AppendText(
        PriceRowText(label, price_factor, open, high, low, close, plain_volume_ ? 1.0 : volume_factor, volume, rate));
}

void SheetLines::AppendCodePriceRow(const CodeTables& tables, std::int32_t open_value, double price_factor,
                                    std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t close,
                                    double volume_factor, std::int32_t volume, std::int32_t rate) {
    AppendText(CodePriceRowText(tables, open_value, price_factor, open, high, low, close,
                                plain_volume_ ? 1.0 : volume_factor, volume, rate));
}

int SheetLines::LineLength(int line) const {
    if (!IsValidLine(line)) return 0;
    int length = other_width_;
    // With the six default columns, six one-letter cells each followed by a tab and then "xyz" put
    // the surplus at offset 12 of 15, so the length is 40 + 3 = 43.
    const std::size_t surplus = CellOffset(lines_[line], column_count());
    if (surplus != std::string::npos) length += static_cast<int>(lines_[line].size() - surplus);
    return length;
}

} // namespace morvid
