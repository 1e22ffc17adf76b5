#pragma once
// The base view of every table of the suite: a scrollable grid whose cell texts the derived
// class writes on demand. The derived class answers how many rows and columns there are
// (GetSize), how the columns are laid out (GetLayout) and what a cell shows (WriteCell); this
// class scrolls, paints, hit-tests, prints page by page and exports tab-separated text to a
// file or the clipboard. Headings are ordinary cells and scroll with the rest.
//
// It reaches its window only through the ViewHost and draws only on a Canvas, so everything
// here runs headless. The base never asks WriteCell for a cell outside 0..rows - 1 and
// 0..columns - 1, and never reads columnEdges outside 0..columns.
#include <platform/ui/framework_commands.h>
#include <platform/ui/view.h>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

struct TableLayout {
    int rowHeight = 0;
    std::vector<int> columnEdges;        // columns + 1 entries: left edges, then the right edge
    std::vector<unsigned> columnFormats; // columns entries: TextFormat alignment flags
    bool startAtEnd = false;             // open scrolled to the last rows
};

// How a table's cells, selection frame, fitted frame and exported file look. The default is the
// suite's common table; a program whose tables were drawn otherwise sets its own.
struct TableGeometry {
    // Cells run from edge[c] to edge[c + 1] - 1 (otherwise from edge[c] + 1 to edge[c + 1]).
    bool cellsFromLeftEdge = false;
    // The selection frame runs one pixel above and two right of the cell, keeping its left and
    // bottom (otherwise one pixel round it; a row frame one above, two right, one below).
    bool frameAboveAndRight = false;
    // The fitted frame holds exactly the rows (otherwise one pixel more).
    bool fitExactHeight = false;
    // The filter of the export's save dialog.
    std::string exportFilter = "テキストファイル (*.txt)|*.txt";
};

class TableWindow : public View {
public:
    // Commands by their own numbers.
    static constexpr int kCommandExport = 32834;
    static constexpr int kCommandCopy = 57634;
    static constexpr int kCommandCopyAll = 32846;
    // Printing takes the framework's commands (platform/ui/framework_commands.h).

    TableWindow();

    // The font the table draws and measures with: the one its window's owner keeps (the main
    // frame), none without a window. A new font is taken up at the next update.
    const Font* GetFont() const { return has_host() ? host().table_font() : nullptr; }

    void SetGeometry(TableGeometry geometry) { geometry_ = std::move(geometry); }
    const TableGeometry& GetGeometry() const { return geometry_; }

    int GetRowCount() const { return rows_; }
    int GetColumnCount() const { return columns_; }
    int GetFirstRow() const { return first_row_; }
    int GetPageRows() const { return page_rows_; }
    int GetPageWidth() const { return page_width_; }
    int GetHorizontalOffset() const { return horizontal_offset_; }
    const TableLayout& GetTableLayout() const { return layout_; }

    void GetCellRect(Rect& rect, int row, int column) const;
    void GetRowRect(Rect& rect, int row) const;
    // The column under client x, or -1 right of the last column.
    int ColumnAt(int x) const;
    // Scrolls so that the cell is in view; a cell outside the table is ignored.
    void EnsureVisible(int row, int column);
    // Grows the row count without asking GetSize (a table appending rows one at a time).
    int AddRows(int count);

    void WriteRow(std::ostream& out, int row);
    void WriteRowCells(std::ostream& out, int row, int firstColumn, int endColumn);
    // The export range, rows ended by CR LF (crlf) or LF.
    void WriteTable(std::ostream& out, bool crlf);

    // Save as text (32834) and copy to the clipboard (57634, 32846).
    void OnFileExport();
    void OnEditCopy();

    void OnInitialUpdate() override;
    void OnUpdate(View* sender, long hint) override;
    void OnDraw(Canvas& canvas) override;
    bool OnPreparePrinting(Canvas& printer, PrintInfo& info) override;
    void OnPrint(Canvas& printer, PrintInfo& info) override;
    void OnEndPrinting(PrintInfo& info) override;
    void OnSize(int cx, int cy) override;
    void OnHScroll(int code, int pos) override;
    void OnVScroll(int code, int pos) override;
    bool OnMouseWheel(int delta) override;
    bool OnKeyDown(const KeyEvent& key) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnLButtonDblClk(unsigned flags, Point point) override;
    bool OnCommand(int id) override;

protected:
    virtual void GetSize(int& rows, int& columns) = 0;
    // `unit` is the extent of "00000000" in the table font.
    virtual void GetLayout(TableLayout& layout, Size unit, int columns);
    virtual void WriteCell(std::ostream& out, Colorref& color, int row, int column) = 0;
    virtual void GetExportRange(int& firstRow, int& endRow, int& firstColumn, int& endColumn);
    // The hit cell; the row may lie beyond the last row and the column is -1 right of the table.
    virtual void OnClick(unsigned flags, int row, int column);
    virtual void OnDoubleClick(unsigned flags, int row, int column);
    // Whether a column's printed values wrap onto more lines inside their cell (the row grows)
    // instead of widening the column: a free text too long for any page across. Such a column
    // narrows to the room left beside the columns before it rather than go on a page across,
    // when that room holds a few characters.
    virtual bool WrapsWhenPrinted(int /*column*/) const { return false; }
    // How many leading columns name a row: every page across prints them again at its left, so
    // that the values there stand beside what they belong to.
    virtual int RepeatedPrintColumns() const { return 0; }

    bool IsCellInTable(int row, int column) const { return row >= 0 && row < rows_ && column >= 0 && column < columns_; }
    // The directions in which the selection and the editor move.
    enum class CellStep { Next, Previous, Down, Up };
    // The first cell after (row, column) in a direction for which `accept` holds: Next runs
    // through the following columns, then each following row from column 0; Previous the same
    // backwards, each row from its last column; Down and Up through the rows of the column.
    // Only cells inside the table are offered.
    std::optional<std::pair<int, int>> FindCell(CellStep step, int row, int column,
                                                const std::function<bool(int, int)>& accept) const;
    // Places text on the clipboard, or shows the failure.
    void CopyToClipboard(const std::string& text);
    // The size rules for a client of cx by cy pixels.
    void ApplySizeRules(int cx, int cy);

    int rows_ = 0;
    int columns_ = 0;
    TableLayout layout_;
    int horizontal_offset_ = 0;
    int first_row_ = 0;
    int page_rows_ = 10000;
    int page_width_ = 10000;
    int saved_row_height_ = 0;
    std::vector<int> saved_column_edges_;
    int saved_page_rows_ = 0;
    int saved_first_row_ = 0;
    int saved_horizontal_offset_ = 0;
    int print_first_row_ = 0;
    int print_end_row_ = 0;

    bool HasLayout() const { return layout_.columnEdges.size() == static_cast<std::size_t>(columns_) + 1; }

private:
    int RowHeight() const { return layout_.rowHeight > 0 ? layout_.rowHeight : 1; }
    void ClampedExportRange(int& firstRow, int& endRow, int& firstColumn, int& endColumn);
    // The print layout for a printer text height, from the current screen layout.
    bool ScalePrintLayout();
    // Widens the scaled columns to the printed values of the print rows.
    void WidenPrintColumns(Canvas& printer);
    // Narrows each wrapping column that would spill onto a page across to the room its page has
    // left for it, when that room holds a few characters.
    void NarrowWrappingColumns(Canvas& printer, int room);
    // The columns each page across repeats, unless they take more than half of a page `room`
    // dots wide.
    void PlanRepeatedColumns(int room);
    // The columns of the page being printed, each with the offset its edges are drawn at.
    std::vector<std::pair<int, int>> PrintedColumns() const;
    // The first column of each page across, for a page `room` dots wide, and the column count.
    void SplitPrintBands(int room);
    // The width of the print layout's widest column.
    int WidestPrintColumn() const;
    // The print font a step smaller, towards a widest column of `widest` dots fitting `room`;
    // nothing when it cannot get smaller.
    std::optional<Font> ShrunkPrintFont(const PrintInfo& info, int room, int widest) const;
    // The font the table prints in: its screen font, or a smaller one for a column too wide for
    // the page.
    const Font* PrintFont() const { return print_font_ ? &*print_font_ : GetFont(); }
    // Font, layout, bands and row pages of a print; false when the layout cannot be allocated.
    bool PlanPrint(Canvas& printer, const PrintInfo& info);
    // The lines of each print row and the first row of each page, when a column wraps; nothing
    // changes for a table without one.
    void PlanWrappedRows(Canvas& printer, const PrintInfo& info);
    // A printed cell's value of a wrapping column, in lines that fit the cell.
    std::vector<std::string> PrintLines(Canvas& printer, const std::string& text, int width) const;
    // The rows of a page of a table with a wrapping column, each as high as its lines.
    void DrawWrappedPrintRows(Canvas& printer);

    TableGeometry geometry_;
    int print_text_height_ = 0;
    int print_margin_height_ = 0;
    std::optional<Font> print_font_;
    int print_row_height_ = 1;
    int print_page_rows_ = 1;
    int print_row_pages_ = 1;
    std::vector<int> print_column_edges_;
    std::vector<int> print_bands_;
    int print_band_start_ = 0;
    int print_band_end_ = 0;
    int print_repeat_end_ = 0;           // the columns before it repeat on each page across
    int print_repeat_width_ = 0;         // their width
    std::vector<int> print_row_lines_;   // from print_first_row_; empty when no column wraps
    std::vector<int> print_page_starts_; // the first row of each page down, with print_row_lines_
};

} // namespace platform::ui
