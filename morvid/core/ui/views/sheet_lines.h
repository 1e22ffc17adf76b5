#pragma once
// SheetLines: the lines of a sheet: tab-separated cells in columns of fixed widths (in cells),
// with per-column alignments for the body and for the header row, and the price rows of the
// daily sheets. Column 0 is the first cell of every line, shown in the sheet's left band.
#include "text_lines.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvid {

class CodeTables;

// Alignments of the cells (text-drawing formats).
inline constexpr int ALIGN_LEFT = 0;
inline constexpr int ALIGN_CENTRE = 1;
inline constexpr int ALIGN_RIGHT = 2;

class SheetLines : public TextLines {
public:
    // Six columns, the first `first_column` cells wide and the others 8; the first cell left,
    // the others right; the header's first cell centred.
    explicit SheetLines(int first_column = 8, bool plain_volume = false);

    // TextSink
    bool IsSheet() const override { return true; }
    void SetHeaderText(const std::string& text) override { header_ = text; }
    void SetColumnWidths(const std::vector<int>& widths) override;
    void SetBodyAlignments(const std::vector<int>& alignments) override;
    void SetHeaderAlignments(const std::vector<int>& alignments) override;
    // The column's width becomes the longest text of that cell over all lines (a run of tabs
    // is one separator); answers it.
    int FitColumnWidth(int column) override;

    void SetSingleColumnWidth(int width);
    // label, open, high, low, close, volume, each followed by a tab, and "  1:x.yy" for an
    // ex-rights rate other than 0 and 100. Prices are the values read as unsigned 32 bits times
    // the price factor, the volume likewise with the volume factor (plain where the edition
    // writes volumes plain).
    void AppendPriceRow(const std::string& label, double price_factor, std::int32_t open, std::int32_t high,
                        std::int32_t low, std::int32_t close, double volume_factor, std::int32_t volume,
                        std::int32_t rate);
    // The same, labelled with the open value's code, name and contract month.
    void AppendCodePriceRow(const CodeTables& tables, std::int32_t open_value, double price_factor, std::int32_t open,
                            std::int32_t high, std::int32_t low, std::int32_t close, double volume_factor,
                            std::int32_t volume, std::int32_t rate);

    // The widths of columns 1 and up, plus the text from the first surplus cell on.
    int LineLength(int line) const override;

    const std::vector<std::uint16_t>& widths() const { return widths_; }
    int other_width() const { return other_width_; }
    const std::vector<int>& body_alignments() const { return body_alignments_; }
    const std::vector<int>& header_alignments() const { return header_alignments_; }
    const std::string& header() const { return header_; }
    int column_count() const { return static_cast<int>(widths_.size()); }

private:
    void WidthsChanged();

    std::vector<std::uint16_t> widths_;
    int other_width_ = 0;
    std::vector<int> body_alignments_;
    std::vector<int> header_alignments_;
    std::string header_;
    bool plain_volume_;
};

// The cells of a line: the text split at every tab.
std::vector<std::string> SplitCells(const std::string& line);
// Where the cells from `first` on begin (the text after its tab), or npos when the line has
// fewer cells.
std::size_t CellOffset(const std::string& line, int first);

} // namespace morvid
