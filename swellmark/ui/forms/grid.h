#pragma once
// A read-only grid: rows and columns of texts under fixed header rows and beside fixed header
// columns (grey, never selected), with a width and an alignment per column and a text colour
// per cell. One body cell is the current one (framed); a click on a cell selects it when it may
// be selected and then reports its row and column. The header rows stay in place while the body
// scrolls.
#include "controls.h"
#include "twips.h"

#include <platform/ui/grid/selection_table.h>
#include <platform/ui/view_window.h>

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace swellmark::forms {

class Form;

class Grid : public wxPanel {
public:
    Grid(Form& form, int id, const Twips& place);
    ~Grid() override;

    // Rows and columns, the fixed ones included; texts and colours are kept where they fit.
    void set_size(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    void set_fixed(int rows, int columns);
    int fixed_rows() const { return fixed_rows_; }
    int fixed_columns() const { return fixed_columns_; }
    void set_column_width(int column, int twips);
    // Widens the column to its widest text, as the grid's font draws it.
    void fit_column_width(int column);
    // Makes the rows high enough for a line of the grid's font.
    void fit_row_height();
    // Every row is as high (20 pixels unless set).
    void set_row_height(int twips);
    static constexpr int DefaultRowHeight = 300;
    // How body cells and header cells of the column align their text.
    void set_column_alignment(int column, Alignment body, Alignment header);

    void set_text(int row, int column, std::string cp932);
    const std::string& text(int row, int column) const;
    // Every cell's text, row by row.
    void set_texts(std::vector<std::string> cells);
    void set_text_color(int row, int column, Colorref color);
    Colorref text_color(int row, int column) const;

    // The current cell (nothing selected: −1, −1).
    void select(int row, int column);
    int row() const { return row_; }
    int column() const { return column_; }

    // Which body cells a click selects (every one by default).
    void set_selectable(std::function<bool(int row, int column)> selectable) { selectable_ = std::move(selectable); }
    // A click on a cell of the grid, header cells included.
    void on_click(std::function<void(int row, int column)> handler) { on_click_ = std::move(handler); }

    bool is_cell(int row, int column) const;
    // The cell's place on the screen (the visible part of a body cell), for whoever points at it.
    wxRect cell_screen_rect(int row, int column) const;

private:
    class Body;
    class Header;
    friend class Body;
    friend class Header;

    std::size_t at(int row, int column) const { return static_cast<std::size_t>(row) * columns_ + column; }
    int column_left(int column) const;
    int row_height() const { return row_height_; }
    // The width that shows every column.
    wxSize columns_need() const;
    void clicked(int row, int column);
    bool selectable(int row, int column) const;
    void relayout();

    int rows_ = 0;
    int columns_ = 0;
    int fixed_rows_ = 1;
    int fixed_columns_ = 1;
    int row_height_ = 20;
    int row_ = -1;
    int column_ = -1;
    std::vector<std::string> texts_;
    std::vector<Colorref> colors_;
    std::vector<int> widths_; // pixels
    std::vector<Alignment> body_alignment_;
    std::vector<Alignment> header_alignment_;
    std::function<bool(int, int)> selectable_;
    std::function<void(int, int)> on_click_;
    std::unique_ptr<Body> body_;
    Header* header_ = nullptr;
    platform::ui::ViewWindow* body_window_ = nullptr;
};

} // namespace swellmark::forms
