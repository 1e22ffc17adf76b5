#include <platform/ui/grid/table_window.h>

#include <platform/ui/line_breaks.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <new>
#include <ostream>
#include <sstream>

namespace platform::ui {
namespace {

// Integer results of the layout arithmetic held to int (a derived layout may be anything).
int to_int(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

constexpr const char* kMeasureText = "00000000";

} // namespace

TableWindow::TableWindow() = default;

void TableWindow::GetLayout(TableLayout& out, Size unit, int count) {
    out.rowHeight = unit.cy + 1;
    for (int i = 0; i <= count; ++i)
        out.columnEdges[i] = to_int(static_cast<long long>(i) * (unit.cx + 1));
    for (int i = 0; i < count; ++i)
        out.columnFormats[i] = DtRight;
    out.startAtEnd = true;
}

void TableWindow::GetExportRange(int& first, int& end, int& firstColumn, int& endColumn) {
    first = 0;
    end = rows_;
    firstColumn = 0;
    endColumn = columns_;
}

void TableWindow::OnClick(unsigned, int, int) {}

void TableWindow::OnDoubleClick(unsigned, int, int) {}

void TableWindow::ClampedExportRange(int& first, int& end, int& firstColumn, int& endColumn) {
    GetExportRange(first, end, firstColumn, endColumn);
    first = std::clamp(first, 0, rows_);
    end = std::clamp(end, first, rows_);
    firstColumn = std::clamp(firstColumn, 0, columns_);
    endColumn = std::clamp(endColumn, firstColumn, columns_);
}

void TableWindow::GetCellRect(Rect& rect, int row, int column) const {
    long long top = static_cast<long long>(row - first_row_) * layout_.rowHeight;
    const int inset = geometry_.cellsFromLeftEdge ? 0 : 1;
    rect.left = layout_.columnEdges[column] - horizontal_offset_ + inset;
    rect.top = to_int(top + 1);
    rect.right = layout_.columnEdges[column + 1] - horizontal_offset_ - 1 + inset;
    rect.bottom = to_int(top + layout_.rowHeight);
}

void TableWindow::GetRowRect(Rect& rect, int row) const {
    long long top = static_cast<long long>(row - first_row_) * layout_.rowHeight;
    rect.left = -horizontal_offset_;
    rect.top = to_int(top + 1);
    rect.right = (HasLayout() ? layout_.columnEdges[columns_] : 0) - horizontal_offset_ - 1;
    rect.bottom = to_int(top + layout_.rowHeight);
}

int TableWindow::ColumnAt(int x) const {
    if (!HasLayout()) return -1;
    long long at = static_cast<long long>(x) + horizontal_offset_;
    for (int i = 1; i <= columns_; ++i)
        if (at < layout_.columnEdges[i]) return i - 1;
    return -1;
}

void TableWindow::EnsureVisible(int row, int column) {
    if (!HasLayout() || !IsCellInTable(row, column)) return;
    if (row < first_row_)
        OnVScroll(SbThumbPosition, row);
    else if (row - page_rows_ >= first_row_)
        OnVScroll(SbThumbPosition, row - page_rows_ + 1);
    int left = layout_.columnEdges[column];
    int right = layout_.columnEdges[column + 1];
    if (left < horizontal_offset_)
        OnHScroll(SbThumbPosition, left);
    else if (right - page_width_ > horizontal_offset_)
        OnHScroll(SbThumbPosition, right - page_width_ + 1);
}

int TableWindow::AddRows(int count) {
    rows_ = to_int(std::max(0LL, static_cast<long long>(rows_) + count));
    Size client = host().client_size();
    ApplySizeRules(client.cx, client.cy);
    host().set_scroll_range(ScrollBar::Vertical, 0, rows_, true);
    return rows_;
}

void TableWindow::WriteRow(std::ostream& out, int row) {
    WriteRowCells(out, row, 0, columns_);
}

void TableWindow::WriteRowCells(std::ostream& out, int row, int firstColumn, int endColumn) {
    if (row < 0 || row >= rows_) return;
    firstColumn = std::max(firstColumn, 0);
    endColumn = std::min(endColumn, columns_);
    for (int c = firstColumn; c < endColumn && out; ++c) {
        if (c > firstColumn) out << '\t';
        Colorref color = 0;
        WriteCell(out, color, row, c);
    }
}

void TableWindow::WriteTable(std::ostream& out, bool crlf) {
    WaitCursor wait(host());
    int first, end, firstColumn, endColumn;
    ClampedExportRange(first, end, firstColumn, endColumn);
    for (int r = first; r < end && out; ++r) {
        WriteRowCells(out, r, firstColumn, endColumn);
        out << (crlf ? "\r\n" : "\n");
    }
}

std::optional<std::pair<int, int>> TableWindow::FindCell(CellStep step, int row, int column,
                                                         const std::function<bool(int, int)>& accept) const {
    auto in = [&](int r, int c) { return IsCellInTable(r, c) && accept(r, c); };
    switch (step) {
    case CellStep::Next:
        for (int c = column + 1; c < columns_; ++c)
            if (in(row, c)) return std::pair{row, c};
        for (int r = std::max(row + 1, 0); r < rows_; ++r)
            for (int c = 0; c < columns_; ++c)
                if (in(r, c)) return std::pair{r, c};
        break;
    case CellStep::Previous:
        for (int c = std::min(column, columns_) - 1; c >= 0; --c)
            if (in(row, c)) return std::pair{row, c};
        for (int r = std::min(row, rows_) - 1; r >= 0; --r)
            for (int c = columns_ - 1; c >= 0; --c)
                if (in(r, c)) return std::pair{r, c};
        break;
    case CellStep::Down:
        for (int r = std::max(row + 1, 0); r < rows_; ++r)
            if (in(r, column)) return std::pair{r, column};
        break;
    case CellStep::Up:
        for (int r = std::min(row, rows_) - 1; r >= 0; --r)
            if (in(r, column)) return std::pair{r, column};
        break;
    }
    return std::nullopt;
}

void TableWindow::OnFileExport() {
    std::optional<std::string> path = host().save_file_dialog({"txt", geometry_.exportFilter, true, {}});
    if (!path) return;
    // Binary, with the line ends written here; a failure shows only when the buffer is flushed,
    // so the stream is judged after closing.
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    if (out) {
        WriteTable(out, true);
        out.close();
    }
    if (!out)
        host().message_box("指定されたテキストファイルに書き込めません。", "テキストファイルへ出力", MbButtons::Ok,
                           MbIcon::Warning);
}

void TableWindow::CopyToClipboard(const std::string& text) {
    if (!host().set_clipboard_text(text))
        host().message_box("クリップボードに書き込めませんでした。", "", MbButtons::Ok, MbIcon::Warning);
}

void TableWindow::OnEditCopy() {
    std::ostringstream out;
    {
        WaitCursor wait(host());
        WriteTable(out, true);
    }
    CopyToClipboard(out.str());
}

void TableWindow::OnInitialUpdate() {
    View::OnInitialUpdate();
    if (HasLayout()) {
        // Fit the frame to the table: a small table shrinks it, a large one is trimmed to whole
        // rows. Only a top-level frame is resized; a tab's size is its parent's.
        Size client = host().client_size();
        int rowHeight = RowHeight();
        int wantWidth = to_int(std::min<long long>(layout_.columnEdges[columns_] + 1LL, client.cx));
        const int extra = geometry_.fitExactHeight ? 0 : 1;
        long long wantHeight = static_cast<long long>(rows_) * layout_.rowHeight + extra;
        if (wantHeight > client.cy) wantHeight = client.cy / rowHeight * rowHeight;
        if (host().frame_is_top_level()) {
            Size frame = host().frame_size();
            host().resize_frame({frame.cx + wantWidth - client.cx, to_int(frame.cy + wantHeight - client.cy + extra)});
        }
        // Size events arrive late on GTK: the rules run now on the size the client has.
        client = host().client_size();
        ApplySizeRules(client.cx, client.cy);
    }
    if (layout_.startAtEnd) {
        first_row_ = std::max(0, rows_ - page_rows_);
        host().set_scroll_pos(ScrollBar::Vertical, first_row_, false);
    } else {
        first_row_ = 0;
    }
    horizontal_offset_ = 0;
}

void TableWindow::OnUpdate(View* sender, long hint) {
    View::OnUpdate(sender, hint);
    int r = 0, c = 0;
    GetSize(r, c);
    rows_ = std::max(r, 0);
    columns_ = std::max(c, 0);
    Size unit;
    {
        std::unique_ptr<Canvas> canvas = host().client_canvas();
        if (const Font* font = GetFont()) canvas->set_font(font);
        unit = canvas->text_extent(kMeasureText);
    }
    try {
        layout_.columnEdges.assign(static_cast<std::size_t>(columns_) + 1, 0);
        layout_.columnFormats.assign(static_cast<std::size_t>(columns_), DtRight);
    } catch (const std::exception&) {
        layout_.columnEdges.clear();
        layout_.columnFormats.clear();
        return;
    }
    GetLayout(layout_, unit, columns_);
    // A layout that changed the array sizes would be read past its end.
    layout_.columnEdges.resize(static_cast<std::size_t>(columns_) + 1,
                              layout_.columnEdges.empty() ? 0 : layout_.columnEdges.back());
    layout_.columnFormats.resize(static_cast<std::size_t>(columns_), DtRight);
    host().set_scroll_range(ScrollBar::Vertical, 0, rows_ - 1, false);
    host().set_scroll_page(ScrollBar::Vertical, page_rows_, false);
    host().set_scroll_range(ScrollBar::Horizontal, 0, layout_.columnEdges[columns_], false);
    host().set_scroll_page(ScrollBar::Horizontal, page_width_, false);
}

void TableWindow::ApplySizeRules(int cx, int cy) {
    if (!HasLayout()) return;
    page_rows_ = std::max(cy, 0) / RowHeight();
    first_row_ = std::min(first_row_, std::max(0, rows_ - page_rows_));
    host().set_scroll_page(ScrollBar::Vertical, page_rows_, false);
    page_width_ = std::max(cx, 0);
    horizontal_offset_ = std::min(
        horizontal_offset_, std::max(0, to_int(static_cast<long long>(layout_.columnEdges[columns_]) - page_width_ + 1)));
    host().set_scroll_page(ScrollBar::Horizontal, page_width_, false);
}

void TableWindow::OnSize(int cx, int cy) {
    ApplySizeRules(cx, cy);
}

void TableWindow::OnHScroll(int code, int pos) {
    if (!HasLayout()) return;
    long long offset = horizontal_offset_;
    switch (code) {
    case SbLineLeft:
        offset -= page_width_ / 10;
        break;
    case SbLineRight:
        offset += page_width_ / 10;
        break;
    case SbPageLeft:
        offset -= page_width_;
        break;
    case SbPageRight:
        offset += page_width_;
        break;
    case SbThumbPosition:
        offset = pos;
        break;
    default:
        return;
    }
    offset = std::min(offset, static_cast<long long>(layout_.columnEdges[columns_]) - page_width_ + 1);
    offset = std::max(offset, 0LL);
    int old = horizontal_offset_;
    if (offset == old) return;
    horizontal_offset_ = to_int(offset);
    host().set_scroll_pos(ScrollBar::Horizontal, horizontal_offset_, true);
    host().scroll_window(old - horizontal_offset_, 0);
}

void TableWindow::OnVScroll(int code, int pos) {
    int row = first_row_;
    switch (code) {
    case SbLineUp:
        if (first_row_ > 0) row = first_row_ - 1;
        break;
    case SbLineDown:
        if (static_cast<long long>(first_row_) + page_rows_ < rows_) row = first_row_ + 1;
        break;
    case SbPageUp:
        row = std::max(0, to_int(static_cast<long long>(first_row_) - page_rows_));
        break;
    case SbPageDown:
        if (rows_ - page_rows_ > 0)
            row = to_int(std::min<long long>(static_cast<long long>(first_row_) + page_rows_, rows_ - page_rows_));
        break;
    case SbThumbPosition:
        row = std::clamp(pos, 0, std::max(0, rows_ - 1));
        break;
    default:
        return;
    }
    if (row == first_row_) return;
    long long d = static_cast<long long>(first_row_) - row;
    first_row_ = row;
    host().set_scroll_pos(ScrollBar::Vertical, first_row_, true);
    if (d < page_rows_) {
        host().scroll_window(0, to_int(d * layout_.rowHeight));
        host().update_window();
    } else {
        host().invalidate();
    }
}

bool TableWindow::OnMouseWheel(int delta) {
    if (delta > 0)
        OnVScroll(SbLineUp, 0);
    else if (delta < 0)
        OnVScroll(SbLineDown, 0);
    return true;
}

bool TableWindow::OnKeyDown(const KeyEvent& key) {
    switch (key.key) {
    case VkPageUp:
        OnVScroll(SbPageUp, 0);
        return true;
    case VkPageDown:
        OnVScroll(SbPageDown, 0);
        return true;
    case VkUp:
        OnVScroll(SbLineUp, 0);
        return true;
    case VkDown:
        OnVScroll(SbLineDown, 0);
        return true;
    case VkLeft:
        OnHScroll(SbLineLeft, 0);
        return true;
    case VkRight:
        OnHScroll(SbLineRight, 0);
        return true;
    default:
        return false;
    }
}

void TableWindow::OnLButtonDown(unsigned flags, Point point) {
    OnClick(flags, point.y / RowHeight() + first_row_, ColumnAt(point.x));
}

void TableWindow::OnLButtonDblClk(unsigned flags, Point point) {
    OnDoubleClick(flags, point.y / RowHeight() + first_row_, ColumnAt(point.x));
}

bool TableWindow::OnCommand(int id) {
    switch (id) {
    case kCommandExport:
        OnFileExport();
        return true;
    case kCommandCopy:
    case kCommandCopyAll:
        OnEditCopy();
        return true;
    default:
        return false;
    }
}

void TableWindow::OnDraw(Canvas& canvas) {
    if (!HasLayout()) return;
    if (printing() && !print_row_lines_.empty()) {
        DrawWrappedPrintRows(canvas);
        return;
    }
    if (!printing()) {
        if (const Font* font = GetFont()) canvas.set_font(font);
        canvas.set_transparent_background(true);
        canvas.set_background_color(canvas.system_color(SystemColor::Window));
        canvas.set_text_color(canvas.system_color(SystemColor::WindowText));
    }
    // One partly visible row more than the page.
    long long end = static_cast<long long>(first_row_) + page_rows_ + 1;
    if (printing()) end = std::min<long long>(end, print_end_row_);
    end = std::min<long long>(end, rows_);
    Colorref standard = canvas.text_color();
    // A printed page holds one band of columns (after the repeated ones on a page across).
    std::vector<std::pair<int, int>> columns;
    if (printing()) {
        columns = PrintedColumns();
    } else {
        for (int c = 0; c < columns_; ++c)
            columns.emplace_back(c, horizontal_offset_);
    }
    for (int r = std::max(first_row_, 0); r < end; ++r) {
        for (const auto& [c, offset] : columns) {
            Rect rect;
            GetCellRect(rect, r, c);
            rect.left += horizontal_offset_ - offset;
            rect.right += horizontal_offset_ - offset;
            if (!canvas.is_visible(rect)) continue;
            Colorref color = standard;
            std::ostringstream text;
            WriteCell(text, color, r, c);
            std::string s = text.str();
            if (s.empty()) continue;
            if (color != standard) canvas.set_text_color(color);
            canvas.draw_text(rect, s, layout_.columnFormats[c]);
            if (color != standard) canvas.set_text_color(standard);
        }
    }
}

bool TableWindow::ScalePrintLayout() {
    // A screen row height of 1 would divide by zero.
    long long divisor = std::max(saved_row_height_ - 1, 1);
    try {
        print_column_edges_.assign(saved_column_edges_.size(), 0);
    } catch (const std::exception&) {
        print_column_edges_.clear();
        return false;
    }
    for (std::size_t i = 0; i < saved_column_edges_.size(); ++i)
        print_column_edges_[i] = to_int(static_cast<long long>(saved_column_edges_[i]) * print_text_height_ / divisor);
    print_row_height_ = std::max(1, to_int(static_cast<long long>(saved_row_height_) * print_text_height_ / divisor));
    return true;
}

void TableWindow::WidenPrintColumns(Canvas& printer) {
    // The screen's widths, scaled, were measured at another size (and rounded to its pixels):
    // a column grows until its widest printed value fits with half a digit to spare.
    const int spare = std::max(1, printer.text_extent("0").cx / 2);
    const int end = std::min(print_end_row_, rows_);
    long long shift = 0;
    for (int c = 0; c < columns_; ++c) {
        const long long left = print_column_edges_[c] + shift;
        long long width = static_cast<long long>(print_column_edges_[c + 1]) - print_column_edges_[c];
        for (int r = print_first_row_; r < end; ++r) {
            Colorref ignored = 0;
            std::ostringstream text;
            WriteCell(text, ignored, r, c);
            const std::string s = text.str();
            if (!s.empty() && !WrapsWhenPrinted(c))
                width = std::max<long long>(width, printer.text_extent(s).cx + 1 + spare);
        }
        print_column_edges_[c] = to_int(left);
        shift = left + width - print_column_edges_[c + 1];
    }
    print_column_edges_[columns_] = to_int(print_column_edges_[columns_] + shift);
}

void TableWindow::NarrowWrappingColumns(Canvas& printer, int room) {
    // A wrapping column too wide for what is left of its page keeps its rows' other values beside
    // it by taking that room (its values wrap onto more lines), as long as the room holds a few
    // characters; with less it goes on the page across as any other column.
    const int least = printer.text_extent(kMeasureText).cx;
    int bandStart = 0;
    for (int c = 1; c < columns_; ++c) {
        const int bandRoom = bandStart == 0 ? room : room - print_repeat_width_;
        const long long width = static_cast<long long>(print_column_edges_[c + 1]) - print_column_edges_[c];
        const long long left =
            static_cast<long long>(bandRoom) - (print_column_edges_[c] - print_column_edges_[bandStart]);
        if (WrapsWhenPrinted(c) && c >= print_repeat_end_ && width > left) {
            // Else it starts a page across, beside the repeated columns.
            const long long across = static_cast<long long>(room) - print_repeat_width_;
            const long long fitted = left >= least ? left : across >= least ? std::min(width, across) : width;
            const int shift = to_int(width - fitted);
            for (int e = c + 1; e <= columns_; ++e)
                print_column_edges_[e] -= shift;
        }
        if (print_column_edges_[c + 1] - print_column_edges_[bandStart] > bandRoom) bandStart = c;
    }
}

void TableWindow::PlanRepeatedColumns(int room) {
    // Repeated columns wider than half the page would leave the pages across little room.
    print_repeat_end_ = std::clamp(RepeatedPrintColumns(), 0, std::max(columns_ - 1, 0));
    print_repeat_width_ = print_column_edges_[print_repeat_end_] - print_column_edges_[0];
    bool fits = print_repeat_width_ <= room / 2;
    // Nor are they repeated beside a column that would then no longer fit its page (a wrapping
    // one narrows).
    for (int c = print_repeat_end_; fits && c < columns_; ++c)
        fits = WrapsWhenPrinted(c) || print_column_edges_[c + 1] - print_column_edges_[c] <= room - print_repeat_width_;
    if (!fits) {
        print_repeat_end_ = 0;
        print_repeat_width_ = 0;
    }
}

std::vector<std::pair<int, int>> TableWindow::PrintedColumns() const {
    std::vector<std::pair<int, int>> columns;
    if (print_band_start_ > 0)
        for (int c = 0; c < print_repeat_end_; ++c)
            columns.emplace_back(c, print_column_edges_[0]);
    for (int c = print_band_start_; c < std::min(print_band_end_, columns_); ++c)
        columns.emplace_back(c, horizontal_offset_);
    return columns;
}

void TableWindow::SplitPrintBands(int room) {
    // Columns that do not fit beside the others go on a page of their own to the right: a value
    // is never cut at the page's edge.
    // A page across holds the repeated columns first.
    print_bands_.assign(1, 0);
    for (int c = 1; c < columns_; ++c) {
        const int bandRoom = print_bands_.back() == 0 ? room : room - print_repeat_width_;
        if (print_column_edges_[c + 1] - print_column_edges_[print_bands_.back()] > bandRoom) print_bands_.push_back(c);
    }
    print_bands_.push_back(columns_);
}

int TableWindow::WidestPrintColumn() const {
    int widest = 0;
    for (int c = 0; c < columns_; ++c)
        widest = std::max(widest, print_column_edges_[c + 1] - print_column_edges_[c]);
    return widest;
}

std::optional<Font> TableWindow::ShrunkPrintFont(const PrintInfo& info, int room, int widest) const {
    const Font* current = PrintFont();
    Font font = current ? *current : Font{};
    // A font of the device's default size has no height to shrink: its line, in screen pixels,
    // stands for it (a positive height is the line's).
    int size = std::abs(font.height);
    const int sign = font.height < 0 ? -1 : 1;
    if (size == 0) size = to_int(static_cast<long long>(print_text_height_) * 96 / std::max(info.dpi.cy, 1));
    // Text does not narrow quite in proportion to its size: at least a unit a step.
    const int smaller = std::min(size - 1, to_int(static_cast<long long>(size) * room / std::max(widest, 1)));
    if (smaller < 1) return std::nullopt;
    font.height = sign * smaller;
    return font;
}

bool TableWindow::PlanPrint(Canvas& printer, const PrintInfo& info) {
    // The table prints in the face and proportions the screen shows, at the printer's size.
    print_font_.reset();
    printer.set_font(PrintFont());
    print_text_height_ = printer.text_extent(kMeasureText).cy;
    // The header's band and the page's margins keep the size of the screen's face.
    print_margin_height_ = print_text_height_;
    if (!ScalePrintLayout()) return false;
    WidenPrintColumns(printer);
    const int room = info.page_pixels.cx - info.page_pixels.cx / 16;
    // A column wider than the page by itself has no page across to go to: the whole table prints
    // smaller until its widest column fits, so that no value is cut.
    for (int widest = WidestPrintColumn(); widest > room;) {
        std::optional<Font> smaller = ShrunkPrintFont(info, room, widest);
        if (!smaller) break;
        print_font_ = std::move(smaller);
        printer.set_font(PrintFont());
        print_text_height_ = printer.text_extent(kMeasureText).cy;
        if (!ScalePrintLayout()) return false;
        WidenPrintColumns(printer);
        widest = WidestPrintColumn();
    }
    PlanRepeatedColumns(room);
    NarrowWrappingColumns(printer, room);
    SplitPrintBands(room);
    // A page too short for a row still prints one row a page.
    print_page_rows_ = std::max(
        1, to_int((static_cast<long long>(info.page_pixels.cy) - 4LL * print_margin_height_) / print_row_height_));
    print_row_pages_ = (print_end_row_ - print_first_row_) / print_page_rows_ + 1;
    PlanWrappedRows(printer, info);
    return true;
}

std::vector<std::string> TableWindow::PrintLines(Canvas& printer, const std::string& text, int width) const {
    return break_lines(text, std::max(width, 1),
                       [&](std::string_view part) { return printer.text_extent(std::string(part)).cx; });
}

void TableWindow::PlanWrappedRows(Canvas& printer, const PrintInfo& info) {
    print_row_lines_.clear();
    print_page_starts_.clear();
    bool wraps = false;
    for (int c = 0; c < columns_; ++c)
        wraps = wraps || WrapsWhenPrinted(c);
    const int end = std::min(print_end_row_, rows_);
    if (!wraps || end <= print_first_row_) return;
    // A row is as high as the most lines one of its cells needs; a page takes the rows that fit
    // below each other, at least one.
    const long long room = std::max(1LL, static_cast<long long>(info.page_pixels.cy) - 4LL * print_margin_height_);
    long long used = 0;
    for (int r = print_first_row_; r < end; ++r) {
        int lines = 1;
        for (int c = 0; c < columns_; ++c) {
            if (!WrapsWhenPrinted(c)) continue;
            Colorref ignored = 0;
            std::ostringstream text;
            WriteCell(text, ignored, r, c);
            const std::string s = text.str();
            if (s.empty()) continue;
            const int width = print_column_edges_[c + 1] - print_column_edges_[c] - 2;
            lines = std::max(lines, static_cast<int>(PrintLines(printer, s, width).size()));
        }
        print_row_lines_.push_back(lines);
        const long long height = print_row_height_ + static_cast<long long>(lines - 1) * print_text_height_;
        if (print_page_starts_.empty() || used + height > room) {
            print_page_starts_.push_back(r);
            used = 0;
        }
        used += height;
    }
    print_row_pages_ = static_cast<int>(print_page_starts_.size());
}

void TableWindow::DrawWrappedPrintRows(Canvas& printer) {
    // first_row_ is the page's first row, page_rows_ its count of rows.
    const int end = std::min({first_row_ + page_rows_, print_end_row_, rows_});
    const Colorref standard = printer.text_color();
    const std::vector<std::pair<int, int>> columns = PrintedColumns();
    const int inset = geometry_.cellsFromLeftEdge ? 0 : 1;
    long long top = 0;
    for (int r = std::max(first_row_, print_first_row_); r < end; ++r) {
        const int lines = print_row_lines_[static_cast<std::size_t>(r - print_first_row_)];
        for (const auto& [c, offset] : columns) {
            Colorref color = standard;
            std::ostringstream text;
            WriteCell(text, color, r, c);
            const std::string s = text.str();
            if (s.empty()) continue;
            // The first line stands where a one-line row has it: every value beside its row's
            // other values, a wrapped one going on below.
            Rect rect;
            rect.left = layout_.columnEdges[c] - offset + inset;
            rect.right = layout_.columnEdges[c + 1] - offset - 1 + inset;
            rect.top = to_int(top + 1);
            rect.bottom = to_int(top + print_row_height_);
            if (color != standard) printer.set_text_color(color);
            if (!WrapsWhenPrinted(c)) {
                printer.draw_text(rect, s, layout_.columnFormats[c]);
            } else {
                const std::vector<std::string> parts = PrintLines(printer, s, rect.right - rect.left - 1);
                Rect line = rect;
                for (const std::string& part : parts) {
                    line.bottom = line.top + print_row_height_ - 1;
                    printer.draw_text(line, part, layout_.columnFormats[c]);
                    line.top += print_text_height_;
                }
            }
            if (color != standard) printer.set_text_color(standard);
        }
        top += print_row_height_ + static_cast<long long>(lines - 1) * print_text_height_;
    }
}

bool TableWindow::OnPreparePrinting(Canvas& printer, PrintInfo& info) {
    saved_row_height_ = layout_.rowHeight;
    saved_column_edges_ = layout_.columnEdges;
    saved_page_rows_ = page_rows_;
    saved_first_row_ = first_row_;
    saved_horizontal_offset_ = horizontal_offset_;
    int firstColumn, endColumn;
    ClampedExportRange(print_first_row_, print_end_row_, firstColumn, endColumn);
    if (!PlanPrint(printer, info)) return true;
    const int bands = static_cast<int>(print_bands_.size()) - 1;
    info.max_page = print_row_pages_ * std::max(bands, 1);
    return true;
}

void TableWindow::OnPrint(Canvas& printer, PrintInfo& info) {
    // The print layout is in place only while this page is drawn, so an open preview never
    // leaves it behind; it is planned again when the table's columns changed meanwhile.
    saved_row_height_ = layout_.rowHeight;
    saved_column_edges_ = layout_.columnEdges;
    saved_page_rows_ = page_rows_;
    saved_first_row_ = first_row_;
    saved_horizontal_offset_ = horizontal_offset_;
    if (!HasLayout()) return;
    if (print_column_edges_.size() != layout_.columnEdges.size() || print_bands_.size() < 2) {
        if (!PlanPrint(printer, info)) return;
    } else {
        printer.set_font(PrintFont());
    }
    // The pages of one band of rows stand side by side: all columns of a row are on
    // consecutive pages.
    const int bands = std::max(static_cast<int>(print_bands_.size()) - 1, 1);
    const int rowPage = (info.current_page - 1) / bands;
    const int band = (info.current_page - 1) % bands;
    print_band_start_ = print_bands_[band];
    print_band_end_ = print_bands_[std::min<std::size_t>(band + 1, print_bands_.size() - 1)];
    std::vector<int> screenEdges = layout_.columnEdges;
    layout_.rowHeight = print_row_height_;
    layout_.columnEdges = print_column_edges_;
    page_rows_ = print_page_rows_;
    // On a page across the band stands right of the repeated columns.
    horizontal_offset_ = print_column_edges_[print_band_start_] - (print_band_start_ > 0 ? print_repeat_width_ : 0);
    first_row_ = to_int(static_cast<long long>(rowPage) * page_rows_ + print_first_row_);
    if (!print_page_starts_.empty()) {
        const std::size_t page = std::min<std::size_t>(rowPage, print_page_starts_.size() - 1);
        first_row_ = print_page_starts_[page];
        page_rows_ =
            (page + 1 < print_page_starts_.size() ? print_page_starts_[page + 1] : print_end_row_) - first_row_;
    }
    set_printing(true);
    print_page_header(printer, info);
    printer.set_font(PrintFont());
    printer.set_origin({info.page_pixels.cx / 16, 2 * print_margin_height_});
    OnDraw(printer);
    set_printing(false);
    layout_.columnEdges.swap(screenEdges);
    layout_.rowHeight = saved_row_height_;
    page_rows_ = saved_page_rows_;
    first_row_ = saved_first_row_;
    horizontal_offset_ = saved_horizontal_offset_;
}

void TableWindow::OnEndPrinting(PrintInfo&) {
    host().invalidate();
    host().update_window();
}

} // namespace platform::ui
