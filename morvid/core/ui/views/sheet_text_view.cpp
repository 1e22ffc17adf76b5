/*
 * Draws a sheet in four parts that must stay aligned: the header's first cell in the corner, its
 * other cells in the top band, the first cell of each line in the left band, and the remaining
 * cells in the body. Screen and print share DrawFirstCell and DrawOtherCells, which take their
 * widths from the SheetLines object and multiply them by the cell width. When those widths change,
 * ColumnsChanged leads back to SetCellSize, which renews the bands, the scroll bars and the
 * picture.
 */
#include "sheet_text_view.h"

#include <algorithm>

namespace morvid {

using platform::ui::Canvas;
using platform::ui::SystemColor;

namespace {

// Only the two low bits of an alignment reach the format, so it cannot switch on other drawing
// flags. A column beyond the list is left-aligned, and in print the text may run past its cell.
unsigned CellFormat(const std::vector<int>& alignments, std::size_t column, bool printing) {
    unsigned format = platform::ui::DtSingleLine;
    if (column < alignments.size()) format |= static_cast<unsigned>(alignments[column]) & 0x3;
    if (printing) format |= platform::ui::DtNoClip;
    return format;
}

} // namespace

// The lines have to be a SheetLines object, because sheet() casts to that type without a check.
CSheetTextView::CSheetTextView(PAppProfile& profile, ViewFrame& frame, CBaseDocument* document)
    : CTextView(profile, frame, document,
                std::make_unique<SheetLines>(frame.Edition().sheet_first_column, frame.Edition().plain_volume)) {}

void CSheetTextView::SetCellSize() {
    // The base class goes first, as the bands are computed from the cell width and line height: a
    // first column of 8 cells at 7 pixels makes a band of 56. The scroll bars follow once both
    // bands are set.
    CTextView::SetCellSize();
    left_band_ = sheet().widths().empty() ? 0 : sheet().widths()[0] * cell_width_;
    top_band_ = line_height_;
    UpdateScrollBars();
    if (has_host()) host().invalidate();
}

void CSheetTextView::DrawFirstCell(Canvas& dc, const std::string& text, int x, int y,
                                   const std::vector<int>& alignments) {
    // Without a tab, substr gets npos and the whole text is the first cell.
    const std::size_t tab = text.find('\t');
    const int width = sheet().widths().empty() ? 0 : sheet().widths()[0] * cell_width_;
    dc.draw_text({x, y, x + width, y + line_height_}, text.substr(0, tab), CellFormat(alignments, 0, dc.is_printing()));
}

void CSheetTextView::DrawOtherCells(Canvas& dc, const std::string& text, int x, int y,
                                    const std::vector<int>& alignments) {
    const std::vector<std::string> cells = SplitCells(text);
    const auto& widths = sheet().widths();
    // Cell 0 is skipped, since DrawFirstCell draws it. A line with fewer cells than columns simply
    // leaves the last columns blank.
    for (std::size_t i = 1; i < cells.size() && i < widths.size(); ++i) {
        const int right = x + widths[i] * cell_width_;
        dc.draw_text({x, y, right, y + line_height_}, cells[i], CellFormat(alignments, i, dc.is_printing()));
        x = right;
    }
    // A surplus exists only if the line has a cell for every column, so the loop has then moved x
    // to the right edge of the last one.
    const std::size_t surplus = CellOffset(text, static_cast<int>(widths.size()));
    if (surplus != std::string::npos) TextOut(dc, x, y, text.substr(surplus));
}

void CSheetTextView::DrawLine(Canvas& dc, int line, int x, int y) {
    const std::uint32_t value = lines_->GetLineValue(line);
    dc.set_text_color((value & LINE_SELECTED) ? dc.system_color(SystemColor::HighlightText)
                                              : LineColour(value, dc.is_printing()));
    DrawOtherCells(dc, lines_->GetLineText(line), x, y, sheet().body_alignments());
}

int CSheetTextView::DrawnLineWidth(Canvas& dc, int line) {
    // The cells clip their text; only the surplus after the last column runs free.
    const auto& widths = sheet().widths();
    int cells = 0;
    for (std::size_t i = 1; i < widths.size(); ++i)
        cells += widths[i];
    int width = cells * cell_width_;
    const std::string text = lines_->GetLineText(line);
    const std::size_t surplus = CellOffset(text, static_cast<int>(widths.size()));
    // The surplus is measured with the canvas's font, as its drawn width can differ from its
    // character count times the cell width.
    if (surplus != std::string::npos) width += dc.text_extent(text.substr(surplus)).cx;
    return std::max(width, LineWidthPixels(line));
}

void CSheetTextView::DrawCorner(Canvas& dc) {
    dc.set_text_color(dc.system_color(SystemColor::WindowText));
    DrawFirstCell(dc, sheet().header(), 0, 0, sheet().header_alignments());
}

void CSheetTextView::DrawTopBand(Canvas& dc, const CellRange&) {
    dc.set_text_color(dc.system_color(SystemColor::WindowText));
    // Only x comes from CellToClient, so the header cells move sideways with the body columns
    // while the row stays at the top.
    DrawOtherCells(dc, sheet().header(), CellToClient(0, 0).x, 0, sheet().header_alignments());
}

void CSheetTextView::DrawLeftBand(Canvas& dc, const CellRange& range) {
    const int width = sheet().widths().empty() ? 0 : sheet().widths()[0] * cell_width_;
    // The range's bottom is exclusive and may lie past the last line, hence the second limit.
    for (int line = range.first_line; line < range.bottom && line < lines_->GetLineCount(); ++line) {
        const int y = CellToClient(0, line).y;
        const std::uint32_t value = lines_->GetLineValue(line);
        const bool selected = (value & LINE_SELECTED) != 0;
        // On screen the band is filled line by line, so a selected line's highlight covers its
        // first cell too.
        if (!dc.is_printing())
            dc.fill_rect({0, y, width, y + line_height_},
                         dc.system_color(selected ? SystemColor::Highlight : SystemColor::Window));
        dc.set_text_color(selected ? dc.system_color(SystemColor::HighlightText) : LineColour(value, false));
        DrawFirstCell(dc, lines_->GetLineText(line), 0, y, sheet().body_alignments());
    }
}

int CSheetTextView::PrintWidthCells() const {
    return (sheet().widths().empty() ? 0 : sheet().widths()[0]) + text_width_;
}

void CSheetTextView::PrintBody(Canvas& dc, const platform::ui::PrintInfo& info) {
    const int left = print_rect_.left;
    const int others = left + (sheet().widths().empty() ? 0 : sheet().widths()[0] * cell_width_);
    int y = print_rect_.top + PrintHeaderHeight(info);
    DrawFirstCell(dc, sheet().header(), left, y, sheet().header_alignments());
    DrawOtherCells(dc, sheet().header(), others, y, sheet().header_alignments());
    const int first = (info.current_page - 1) * lines_per_page_;
    for (int i = 0; i < lines_per_page_ && first + i < lines_->GetLineCount(); ++i) {
        // Stepping down before drawing puts the first line one pitch below the header row, the
        // space PrintBodyGap answers for.
        y += print_pitch_;
        const std::string text = lines_->GetLineText(first + i);
        DrawFirstCell(dc, text, left, y, sheet().body_alignments());
        DrawOtherCells(dc, text, others, y, sheet().body_alignments());
    }
}

} // namespace morvid
