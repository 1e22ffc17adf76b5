#pragma once
// CSheetTextView: tab-separated lines shown as columns of fixed character widths with
// alignments per column. The first cell of every line stands in the fixed left band, a header
// row (a tab-separated text of its own) in the fixed top band; printing repeats the header row
// on every page.
#include "sheet_lines.h"
#include "text_view.h"

namespace morvid {

class CSheetTextView : public CTextView {
public:
    CSheetTextView(PAppProfile& profile, ViewFrame& frame, CBaseDocument* document);

    SheetLines& sheet() { return static_cast<SheetLines&>(*lines_); }
    const SheetLines& sheet() const { return static_cast<const SheetLines&>(*lines_); }

    // The cell size, then the left band (column 0's width) and the top band (one line).
    void SetCellSize() override;
    // The cell size again after the widths changed.
    void UpdateBands() { SetCellSize(); }

    // The text up to the first tab, aligned in column 0's width.
    void DrawFirstCell(platform::ui::Canvas& dc, const std::string& text, int x, int y,
                       const std::vector<int>& alignments);
    // Cells 1 and up from x, each aligned in its column's width; the text from the first cell
    // past the last column on, tabs included, unaligned after the last column.
    void DrawOtherCells(platform::ui::Canvas& dc, const std::string& text, int x, int y,
                        const std::vector<int>& alignments);

protected:
    void DrawLine(platform::ui::Canvas& dc, int line, int x, int y) override;
    int DrawnLineWidth(platform::ui::Canvas& dc, int line) override;
    void DrawCorner(platform::ui::Canvas& dc) override;
    void DrawTopBand(platform::ui::Canvas& dc, const CellRange& range) override;
    void DrawLeftBand(platform::ui::Canvas& dc, const CellRange& range) override;
    int PrintBodyGap(const platform::ui::PrintInfo& info) override { return PrintLinePitch(info); }
    void PrintBody(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info) override;
    // The first column stands left of the lines' cells.
    int PrintWidthCells() const override;

    void ColumnsChanged() override { UpdateBands(); }
};

} // namespace morvid
