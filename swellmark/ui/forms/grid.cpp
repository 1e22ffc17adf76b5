/*
 * Shows a table of text cells with fixed heading rows and columns, in which a cell can be clicked
 * and selected. The panel holds the texts, colours, widths and selection; one inner class paints
 * the fixed rows from them and the other hands the remaining rows to a scrolling table. Grid rows
 * count from the top of the whole grid, so the table's row 0 is grid row fixed_rows_. Changes of
 * size or shape end in relayout(), which places both parts and updates the table, while new texts
 * and colours only repaint. Clicks in either part meet in clicked().
 */
#include "grid.h"

#include "form.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <ostream>

namespace swellmark::forms {

using platform::ui::Canvas;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;
using platform::ui::TableLayout;

namespace {

// Canvases are given the address of this font, so it is one object that outlives every paint.
const platform::ui::Font& grid_font() {
    static const platform::ui::Font font{"ＭＳ Ｐゴシック", -12};
    return font;
}

const Colorref LineColor = rgb(192, 192, 192);
const Colorref FixedLineColor = rgb(128, 128, 128);

// Asked of the system at each call, so a changed button colour shows at the next paint.
Colorref fixed_back_color() {
    return platform::ui::from_wx_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

unsigned text_format(Alignment alignment) {
    unsigned format = platform::ui::DtVCenter | platform::ui::DtSingleLine;
    switch (alignment) {
    case Alignment::Centre:
        return format | platform::ui::DtCenter;
    case Alignment::Right:
        return format | platform::ui::DtRight;
    case Alignment::Left:
        break;
    }
    return format | platform::ui::DtLeft;
}

// A cell drawn in its own box: a little room from the lines round it.
Rect text_box(Rect cell) {
    cell.left += 2;
    cell.right -= 2;
    return cell;
}

} // namespace

// The fixed rows above the body, drawn in place whatever the body's scrolling.
class Grid::Header : public wxWindow {
public:
    explicit Header(Grid& grid) : wxWindow(&grid, wxID_ANY), grid_(grid) {
        // The paint handler clears the whole area itself, including what lies right of the last
        // column, so no separate erase is wanted.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { paint(); });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            int row = event.GetY() / std::max(grid_.row_height_, 1);
            // From window to table coordinates: with columns 50 and 70 wide and the body scrolled
            // by 10, a click at x 45 becomes 55 and hits column 1. A click right of the last
            // column matches none and is dropped.
            int x = event.GetX() + offset();
            for (int c = 0; c < grid_.columns_; ++c) {
                if (x >= grid_.column_left(c) && x < grid_.column_left(c + 1)) {
                    grid_.clicked(row, c);
                    break;
                }
            }
        });
    }

private:
    int offset() const;

    void paint() {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.Clear();
        platform::ui::WxCanvas canvas(dc);
        canvas.set_font(&grid_font());
        canvas.set_transparent_background(true);
        int h = grid_.row_height_;
        int right = grid_.column_left(grid_.columns_) - offset();
        for (int r = 0; r < std::min(grid_.fixed_rows_, grid_.rows_); ++r) {
            for (int c = 0; c < grid_.columns_; ++c) {
                Rect cell{grid_.column_left(c) - offset(), r * h, grid_.column_left(c + 1) - offset(), (r + 1) * h};
                if (cell.empty()) continue;
                canvas.fill_rect(cell, fixed_back_color());
                canvas.set_text_color(grid_.text_color(r, c));
                canvas.draw_text(text_box(cell), grid_.text(r, c), text_format(grid_.header_alignment_[c]));
            }
        }
        canvas.set_pen(platform::ui::PenStyle::Solid, 1, FixedLineColor);
        for (int c = 0; c <= grid_.columns_; ++c) {
            int x = grid_.column_left(c) - offset();
            canvas.line({x, 0}, {x, grid_.fixed_rows_ * h});
        }
        // The last line is pulled up one pixel to stay inside the window: one fixed row of height
        // 20 gives lines at 0 and 19, not 20.
        for (int r = 0; r <= grid_.fixed_rows_; ++r)
            canvas.line({-offset(), std::min(r * h, grid_.fixed_rows_ * h - 1)},
                        {right, std::min(r * h, grid_.fixed_rows_ * h - 1)});
    }

    Grid& grid_;
};

// The body rows (those below the fixed rows), in a scrolled table window.
class Grid::Body : public platform::ui::SelectionTable {
public:
    explicit Body(Grid& grid) : grid_(grid) {}

    // With one fixed row, table row 2 is grid row 3. The grid's own methods take grid rows, so
    // every table row passes through here on its way to them.
    int grid_row(int table_row) const { return table_row + grid_.fixed_rows_; }

    void OnInitialUpdate() override {
        // The grid keeps its place: no fitting of the window to the table.
        OnUpdate(nullptr, 0);
    }

    void OnHScroll(int code, int pos) override {
        SelectionTable::OnHScroll(code, pos);
        // The header does not scroll itself; it reads the body's offset when it paints, so it must
        // be painted again after the table has moved.
        if (grid_.header_) grid_.header_->Refresh();
    }

    void OnDraw(Canvas& canvas) override {
        canvas.set_font(&grid_font());
        // The grey boxes and lines go first, because filling them after the table has drawn its
        // texts would cover the texts of the header columns. draw_cells() reads the layout, so it
        // waits until there is one.
        if (HasLayout()) draw_cells(canvas);
        SelectionTable::OnDraw(canvas);
    }

protected:
    void GetSize(int& rows, int& columns) override {
        rows = std::max(grid_.rows_ - grid_.fixed_rows_, 0);
        columns = grid_.columns_;
    }

    void GetLayout(TableLayout& layout, Size, int columns) override {
        layout.rowHeight = grid_.row_height_;
        layout.startAtEnd = false;
        for (int c = 0; c < columns; ++c) {
            // Running sums of the widths: from a left edge of 0, widths 50 and 70 give edges 0, 50
            // and 120.
            layout.columnEdges[c + 1] = layout.columnEdges[c] + grid_.widths_[c];
            layout.columnFormats[c] = text_format(grid_.body_alignment_[c]);
        }
    }

    void WriteCell(std::ostream& out, Colorref& color, int row, int column) override {
        int r = grid_row(row);
        out << grid_.text(r, column);
        color = grid_.text_color(r, column);
    }

    void GetInitialSelection(int& row, int& column) override {
        // The reverse of grid_row(); without a selection row_ is -1 and the result stays negative.
        row = grid_.row_ - grid_.fixed_rows_;
        column = grid_.column_;
    }

    bool IsSelectable(int row, int column) override { return grid_.selectable(grid_row(row), column); }

    void Activate(int, int, unsigned) override {}

    void OnClick(unsigned, int row, int column) override {
        // Tested before the conversion to a grid row: with one fixed row, table row -1 would turn
        // into grid row 0 and pass for a click on the heading.
        if (column < 0 || row < 0 || row >= GetRowCount()) return;
        grid_.clicked(grid_row(row), column);
    }

private:
    // Grey header columns and the lines between the cells.
    void draw_cells(Canvas& canvas) {
        const TableLayout& layout = GetTableLayout();
        int first = GetFirstRow();
        // One row more than a full page, for the row cut off at the bottom, but not past the last:
        // with 100 rows, first 5 and a page of 10, rows 5 to 15 are drawn.
        int end = std::min(GetRowCount(), first + GetPageRows() + 1);
        int offset = GetHorizontalOffset();
        int right = layout.columnEdges[GetColumnCount()] - offset;
        int bottom = (end - first) * layout.rowHeight;
        for (int r = first; r < end; ++r) {
            for (int c = 0; c < std::min(grid_.fixed_columns_, GetColumnCount()); ++c) {
                Rect cell;
                GetCellRect(cell, r, c);
                if (!cell.empty()) canvas.fill_rect(cell, fixed_back_color());
            }
        }
        canvas.set_pen(platform::ui::PenStyle::Solid, 1, LineColor);
        for (int c = 0; c <= GetColumnCount(); ++c) {
            int x = layout.columnEdges[c] - offset;
            canvas.line({x, 0}, {x, bottom});
        }
        for (int r = first; r <= end; ++r) {
            int y = (r - first) * layout.rowHeight;
            canvas.line({-offset, y}, {right, y});
        }
    }

    Grid& grid_;
};

// Defined here because it needs the complete Body, which comes after Header.
int Grid::Header::offset() const {
    return grid_.body_ ? grid_.body_->GetHorizontalOffset() : 0;
}

Grid::Grid(Form& form, int id, const Twips& place)
    : wxPanel(form.client(), platform::ui::wx_id(id), wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN) {
    SetFont(control_font());
    form.lay_out(this, place, [this] { return columns_need(); });
    body_ = std::make_unique<Body>(*this);
    header_ = new Header(*this);
    body_window_ = new platform::ui::ViewWindow(this, *body_);
    body_window_->SetFont(control_font());
    set_row_height(DefaultRowHeight);
    // Bound last: lay_out() above already sizes the panel, and relayout() uses the header, the
    // body and its window without testing for them.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        relayout();
    });
}

// Asked by the form at each fit_to_text(). The height 0 states no need, so the grid keeps its
// designed height unless the form stretches it, and a grid without column width asks for nothing.
wxSize Grid::columns_need() const {
    // Every column whole beside a vertical scroll bar, inside the border.
    int width = column_left(columns_);
    if (width == 0) return {};
    return {width + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + (GetSize().x - GetClientSize().x), 0};
}

// Measures the texts of the fixed rows as well as the body, and only ever widens. The grid's own
// box follows at the form's next fit_to_text(), which asks columns_need() again.
void Grid::fit_column_width(int column) {
    if (column < 0 || column >= columns_) return;
    std::vector<wxString> texts;
    for (int r = 0; r < rows_; ++r)
        texts.push_back(platform::ui::to_wx(texts_[at(r, column)]));
    // A cell's text with a little room either side.
    int need = widest_text(*body_window_, texts).x + FromDIP(8);
    if (need > widths_[column]) {
        widths_[column] = need;
        relayout();
    }
}

// Only raises the height, so a set_row_height() after it replaces the result.
void Grid::fit_row_height() {
    int need = body_window_->GetCharHeight() + FromDIP(4);
    if (need > row_height_) {
        row_height_ = need;
        relayout();
    }
}

void Grid::set_row_height(int twips) {
    // At least one pixel, so that rows never collapse to nothing.
    row_height_ = std::max(FromDIP(pixels_of(twips)), 1);
    relayout();
}

// The members, body_ among them, are destroyed before the base panel deletes its child windows, so
// the tie is cut while both still exist.
Grid::~Grid() {
    // The window goes with the panel's children, before the table it shows.
    if (body_window_) body_window_->detach();
}

// Also gives the total width: a column past the end counts as the end, so widths 50, 70 and 30
// give 120 for column 2 and 150 for column 3 or 9.
int Grid::column_left(int column) const {
    int left = 0;
    for (int c = 0; c < std::min<int>(column, static_cast<int>(widths_.size())); ++c)
        left += widths_[c];
    return left;
}

// Cells inside both the old and the new size keep their text and colour; new ones are empty and
// black, and negative counts become 0.
void Grid::set_size(int rows, int columns) {
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    std::vector<std::string> texts(static_cast<std::size_t>(rows) * columns);
    std::vector<Colorref> colors(texts.size(), rgb(0, 0, 0));
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(columns, columns_); ++c) {
            // A cell's place depends on the column count: cell (1, 0) lies at index 3 in a grid of
            // 3 columns and at 4 in one of 4. The old cells are therefore moved one by one, while
            // rows_ and columns_ still hold the old size.
            texts[static_cast<std::size_t>(r) * columns + c] = std::move(texts_[at(r, c)]);
            colors[static_cast<std::size_t>(r) * columns + c] = colors_[at(r, c)];
        }
    texts_ = std::move(texts);
    colors_ = std::move(colors);
    widths_.resize(columns, FromDIP(pixels_of(960)));
    body_alignment_.resize(columns, Alignment::Left);
    header_alignment_.resize(columns, Alignment::Left);
    rows_ = rows;
    columns_ = columns;
    // A selection that fell outside the new size is dropped whole, never left with one valid
    // coordinate.
    if (!is_cell(row_, column_)) row_ = column_ = -1;
    relayout();
}

void Grid::set_fixed(int rows, int columns) {
    fixed_rows_ = std::max(rows, 0);
    fixed_columns_ = std::max(columns, 0);
    relayout();
}

void Grid::set_column_width(int column, int twips) {
    if (column < 0 || column >= columns_) return;
    widths_[column] = FromDIP(pixels_of(twips));
    relayout();
}

void Grid::set_column_alignment(int column, Alignment body, Alignment header) {
    if (column < 0 || column >= columns_) return;
    body_alignment_[column] = body;
    header_alignment_[column] = header;
    Refresh();
}

bool Grid::is_cell(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

void Grid::set_text(int row, int column, std::string cp932) {
    if (!is_cell(row, column)) return;
    texts_[at(row, column)] = std::move(cp932);
    header_->Refresh();
    body_window_->Refresh();
}

// The result refers into the grid's own store, so it must not be kept across a change of texts or
// size. Outside the grid it is a lasting empty string.
const std::string& Grid::text(int row, int column) const {
    static const std::string none;
    return is_cell(row, column) ? texts_[at(row, column)] : none;
}

// Takes the cells row after row. A short list leaves the rest empty and a long one is cut, so the
// store keeps rows times columns entries; colours stay as they were.
void Grid::set_texts(std::vector<std::string> cells) {
    cells.resize(texts_.size());
    texts_ = std::move(cells);
    header_->Refresh();
    body_window_->Refresh();
}

void Grid::set_text_color(int row, int column, Colorref color) {
    if (!is_cell(row, column)) return;
    colors_[at(row, column)] = color;
    header_->Refresh();
    body_window_->Refresh();
}

Colorref Grid::text_color(int row, int column) const {
    return is_cell(row, column) ? colors_[at(row, column)] : rgb(0, 0, 0);
}

// Remembers any position, but passes only body cells to the table. It does not ask selectable_;
// clicked() does that for the user's clicks.
void Grid::select(int row, int column) {
    row_ = row;
    column_ = column;
    if (row >= fixed_rows_ && column >= fixed_columns_ && is_cell(row, column))
        body_->Select(row - fixed_rows_, column, false);
}

bool Grid::selectable(int row, int column) const {
    return is_cell(row, column) && row >= fixed_rows_ && column >= fixed_columns_ &&
           (!selectable_ || selectable_(row, column));
}

void Grid::clicked(int row, int column) {
    if (!is_cell(row, column)) return;
    // The grid selects the cell before it reports the click, as a user sees it.
    if (selectable(row, column)) select(row, column);
    // Reported for every cell, header cells and unselectable ones included.
    if (on_click_) on_click_(row, column);
}

wxRect Grid::cell_screen_rect(int row, int column) const {
    if (!is_cell(row, column)) return {};
    int left = column_left(column) - body_->GetHorizontalOffset();
    int width = widths_[column];
    // Fixed rows are not in the table, so their box is worked out here, moved by the body's
    // horizontal scroll as the header paints it.
    if (row < fixed_rows_)
        return wxRect(header_->ClientToScreen(wxPoint(left, row * row_height_)), wxSize(width, row_height_));
    Rect cell;
    body_->GetCellRect(cell, row - fixed_rows_, column);
    return wxRect(body_window_->ClientToScreen(wxPoint(cell.left, cell.top)), wxSize(cell.width(), cell.height()));
}

// Safe to repeat; needed after any change to row height, widths, counts or the panel's size.
void Grid::relayout() {
    wxSize client = GetClientSize();
    int header_height = std::min(fixed_rows_, rows_) * row_height_;
    header_->SetSize(0, 0, client.x, header_height);
    // The body takes what the header leaves: a client height of 200 with one fixed row of 20 gives
    // it 180. A negative rest becomes 0, since wxWidgets reads -1 as a default size.
    body_window_->SetSize(0, header_height, client.x, std::max(client.y - header_height, 0));
    body_->update(nullptr, 0);
    wxSize body = body_window_->GetClientSize();
    body_->OnSize(body.x, body.y);
    // The selection is handed over again once the table has its new layout and size, because its
    // row there shifts when the number of fixed rows changes.
    if (row_ >= fixed_rows_ && column_ >= fixed_columns_ && is_cell(row_, column_))
        body_->Select(row_ - fixed_rows_, column_, false);
    header_->Refresh();
    body_window_->Refresh();
}

} // namespace swellmark::forms
