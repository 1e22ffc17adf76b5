#pragma once
// Tables of each kind in one window, for the window tests of the grid framework: a 200-row
// selection table opening at its end, a row-selection table, and an in-place editor whose
// document has a second, plain table showing the same values.
#include <platform/ui/doc_view.h>
#include <platform/ui/grid/selection_table.h>
#include <platform/ui/grid/table_editor.h>
#include <platform/ui/table_font_owner.h>

#include <wx/docmdi.h>
#include <wx/docview.h>

#include <string>
#include <vector>

namespace grid_demo {

using namespace platform::ui;

class DemoDocument : public platform::ui::Document {
    wxDECLARE_DYNAMIC_CLASS(DemoDocument);

public:
    std::vector<std::vector<std::string>> cells;
};

// 200 rows: a heading row, then dates and three prices; the prices are selectable and every
// fifth close is red.
class PriceTable : public SelectionTable {
public:
    explicit PriceTable(DemoDocument& document) : document_(document) {}
    std::vector<std::pair<int, int>> activated;

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, Colorref& color, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override { return row > 0 && column > 0; }
    void Activate(int row, int column, unsigned) override { activated.push_back({row, column}); }

private:
    DemoDocument& document_;
};

// A heading row and rows of names; Copy copies the selected row.
class ListTable : public RowSelectionTable {
public:
    explicit ListTable(DemoDocument& document) : document_(document) {}
    std::vector<int> changed;

protected:
    void GetSize(int& rows, int& columns) override;
    void GetLayout(TableLayout& layout, Size unit, int columns) override;
    void WriteCell(std::ostream& out, Colorref& color, int row, int column) override;
    void GetInitialRow(int& row) override { row = 1; }
    bool IsRowSelectable(int row) override { return row > 0; }
    void ActivateRow(int, unsigned) override {}
    void OnRowChanged(int row) override { changed.push_back(row); }

private:
    DemoDocument& document_;
};

// Whole numbers under a heading row; what is typed is stored without leading zeros.
class PriceEditor : public TableEditor {
public:
    explicit PriceEditor(DemoDocument& document) : document_(document) {}
    std::vector<std::pair<std::pair<int, int>, std::string>> parsed;

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, Colorref& color, int row, int column) override;
    void GetInitialCell(int& row, int& column) override;
    bool IsEditable(int row, int) override { return row > 0; }
    bool ParseCell(std::istream& in, int row, int column) override;

private:
    DemoDocument& document_;
};

// The editor document's second view: the same values, read only.
class ValueTable : public TableWindow {
public:
    explicit ValueTable(DemoDocument& document) : document_(document) {}

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, Colorref& color, int row, int column) override;

private:
    DemoDocument& document_;
};

// Menu ids of the demo and the commands they stand for (the demo's ids stay below 32767).
int command_of_menu(int id);

// The demo's main frame keeps the tables' font, as a program's main frame does.
class DemoFrame : public wxDocMDIParentFrame, public TableFontOwner {
public:
    using wxDocMDIParentFrame::wxDocMDIParentFrame;
    const Font* font = nullptr;
    const Font* table_font() const override { return font; }
};

struct GridDemo {
    wxDocManager* manager = nullptr;
    DemoFrame* frame = nullptr;
    DocView* prices = nullptr;
    DocView* list = nullptr;
    DocView* editor = nullptr;
    DocView* values = nullptr;
    PriceTable& price_table() const { return static_cast<PriceTable&>(prices->view()); }
    ListTable& list_table() const { return static_cast<ListTable&>(list->view()); }
    PriceEditor& price_editor() const { return static_cast<PriceEditor&>(editor->view()); }
    ValueTable& value_table() const { return static_cast<ValueTable&>(values->view()); }
};

// Builds the main frame with its menus and the tables as tabs, and shows it.
GridDemo create_grid_demo();
// A row table of `rows` rows alone in a top-level frame of 420 x 350, fitted to the table.
wxFrame* open_table_frame(int rows);

} // namespace grid_demo
