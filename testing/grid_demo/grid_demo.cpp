/*
 * Fills tables with made-up data and puts them in windows. Each table keeps only a reference to
 * its DemoDocument and reads sizes and texts from it on demand, so what the editor stores is there
 * for the value table on the same document. create_grid_demo goes through wx document templates,
 * then fills the documents, picks out the views and starts the first update; open_table_frame
 * builds one table by hand and ties its lifetime to the frame.
 */
#include "grid_demo.h"

#include <platform/ui/grid/table_item_edit.h>
#include <platform/ui/wx_text.h>

#include <wx/menu.h>

#include <istream>
#include <ostream>

namespace grid_demo {

wxIMPLEMENT_DYNAMIC_CLASS(DemoDocument, platform::ui::Document);

namespace {

constexpr int kMenuCopyAll = 1001;
constexpr int kMenuExport = 1002;
constexpr int kMenuPrintDirect = 1003;

struct MenuCommand {
    int menu;
    int command;
};
// Used by command_of_menu alone; a menu id without an entry here comes back as command 0.
constexpr MenuCommand kMenuCommands[] = {
    {wxID_COPY, TableWindow::kCommandCopy},
    {kMenuCopyAll, TableWindow::kCommandCopyAll},
    {kMenuExport, TableWindow::kCommandExport},
    {wxID_PRINT, platform::ui::kCommandFilePrint},
    {kMenuPrintDirect, platform::ui::kCommandFilePrintDirect},
    {wxID_PREVIEW, platform::ui::kCommandFilePrintPreview},
};

// Returns a reference, so the fallback has to be static. A position outside the data, or past the
// end of a short row, reads as empty text.
const std::string& cell(const DemoDocument& d, int row, int column) {
    static const std::string none;
    if (row < 0 || row >= static_cast<int>(d.cells.size())) return none;
    const auto& r = d.cells[row];
    return column >= 0 && column < static_cast<int>(r.size()) ? r[column] : none;
}

int row_count(const DemoDocument& d) {
    return static_cast<int>(d.cells.size());
}

// The heading row decides the width for all rows; a document without rows has no columns.
int column_count(const DemoDocument& d) {
    return d.cells.empty() ? 0 : static_cast<int>(d.cells[0].size());
}

} // namespace

void PriceTable::GetSize(int& rows, int& columns) {
    rows = row_count(document_);
    columns = column_count(document_);
}

void PriceTable::WriteCell(std::ostream& out, Colorref& color, int row, int column) {
    out << cell(document_, row, column);
    // Colours the closing price of rows 5, 10, 15 and so on; elsewhere the colour passed in stays
    // as it was.
    if (row > 0 && column == 3 && row % 5 == 0) color = rgb(255, 0, 0);
}

void PriceTable::GetInitialSelection(int& row, int& column) {
    // With 200 rows this is row 199; column 1 is the first that IsSelectable accepts.
    row = row_count(document_) - 1;
    column = 1;
}

void ListTable::GetSize(int& rows, int& columns) {
    rows = row_count(document_);
    columns = column_count(document_);
}

void ListTable::GetLayout(TableLayout& layout, Size unit, int columns) {
    // The base fills the layout first, so that the settings below replace its values.
    TableWindow::GetLayout(layout, unit, columns);
    for (int i = 0; i < columns; ++i)
        layout.columnFormats[i] = DtLeft;
    layout.startAtEnd = false;
}

void ListTable::WriteCell(std::ostream& out, Colorref&, int row, int column) {
    out << cell(document_, row, column);
}

void PriceEditor::GetSize(int& rows, int& columns) {
    rows = row_count(document_);
    columns = column_count(document_);
}

void PriceEditor::WriteCell(std::ostream& out, Colorref&, int row, int column) {
    out << cell(document_, row, column);
}

void PriceEditor::GetInitialCell(int& row, int& column) {
    row = 1;
    column = 0;
}

// Takes the whole stream, blanks included, so " 12" is refused. Each attempt goes into parsed
// before the check, refused ones too. Nine digits at most keep std::stol in range even where long
// has 32 bits. "007" is stored as "7"; a refused text leaves the document unchanged. Row and
// column must lie inside the document, as they index it without the bounds check that cell()
// makes.
bool PriceEditor::ParseCell(std::istream& in, int row, int column) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    parsed.push_back({{row, column}, text});
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    document_.cells[row][column] = std::to_string(std::stol(text));
    return true;
}

void ValueTable::GetSize(int& rows, int& columns) {
    rows = row_count(document_);
    columns = column_count(document_);
}

void ValueTable::WriteCell(std::ostream& out, Colorref&, int row, int column) {
    out << cell(document_, row, column);
}

int command_of_menu(int id) {
    for (const MenuCommand& m : kMenuCommands)
        if (m.menu == id) return m.command;
    return 0;
}

namespace {

wxString wide(const char* cp932) {
    return to_wx(cp932);
}

// The returned factory keeps the title pointer, not a copy, so the text must outlive the template;
// the callers pass literals.
FrameFactory tab_in(wxDocMDIParentFrame* parent, const char* title) {
    return [parent, title](wxDocument& document, DocView& view) -> wxWindow* {
        auto* frame = new wxDocMDIChildFrame(&document, &view, parent, wxID_ANY, wide(title));
        view.SetFrame(frame);
        return frame;
    };
}

// CreateDocument already makes the first view, so that view exists before the cells are stored.
// The cast needs a template made for DemoDocument.
DemoDocument* new_document(wxDocTemplate* templ, std::vector<std::vector<std::string>> cells) {
    auto* document = static_cast<DemoDocument*>(templ->CreateDocument(wxEmptyString, wxDOC_NEW));
    document->cells = std::move(cells);
    return document;
}

// Views are numbered in the order they were added to the document.
DocView* view_of(wxDocument* document, size_t index) {
    return static_cast<DocView*>(document->GetViewsVector().at(index));
}

} // namespace

GridDemo create_grid_demo() {
    GridDemo demo;
    demo.manager = new wxDocManager;
    demo.frame = new DemoFrame(demo.manager, nullptr, wxID_ANY, "Grid demo", wxPoint(0, 0), wxSize(900, 700));
    wxDocMDIParentFrame* parent = demo.frame;
    auto make = [&](const char* name, const char* title, auto view) {
        return new ViewTemplate(demo.manager, name, "*.*", "", name, name, wxCLASSINFO(DemoDocument), view,
                                tab_in(parent, title), wxTEMPLATE_INVISIBLE);
    };
    auto* prices = make("prices", "値段表", [](wxDocument& d) -> std::unique_ptr<View> {
        return std::make_unique<PriceTable>(static_cast<DemoDocument&>(d));
    });
    auto* list = make("list", "銘柄一覧", [](wxDocument& d) -> std::unique_ptr<View> {
        return std::make_unique<ListTable>(static_cast<DemoDocument&>(d));
    });
    auto* editor = make("editor", "値の入力", [](wxDocument& d) -> std::unique_ptr<View> {
        return std::make_unique<PriceEditor>(static_cast<DemoDocument&>(d));
    });
    auto* values = make("values", "入力した値", [](wxDocument& d) -> std::unique_ptr<View> {
        return std::make_unique<ValueTable>(static_cast<DemoDocument&>(d));
    });

    wxMenu* edit = new wxMenu;
    edit->Append(wxID_COPY, wide("コピー(&C)\tCtrl+C"));
    edit->Append(kMenuCopyAll, wide("全銘柄コピー(&C)"));
    edit->Append(kMenuExport, wide("テキストファイルへ出力(&S)..."));
    edit->AppendSeparator();
    edit->Append(wxID_PRINT, wide("印刷(&P)...\tCtrl+P"));
    edit->Append(kMenuPrintDirect, wide("直接印刷"));
    edit->Append(wxID_PREVIEW, wide("印刷プレビュー(&V)"));
    auto* bar = new wxMenuBar;
    bar->Append(edit, wide("編集(&E)"));
    parent->SetMenuBar(bar);
    wxDocManager* manager = demo.manager;
    // Print and preview are left out although the command table lists them; wxDocManager has
    // handlers of its own for those two ids.
    for (int id : {int(wxID_COPY), kMenuCopyAll, kMenuExport, kMenuPrintDirect}) {
        parent->Bind(
            wxEVT_MENU,
            [manager](wxCommandEvent& event) {
                auto* view = dynamic_cast<DocView*>(manager->GetCurrentView());
                if (view && view->window()) view->window()->run_command(command_of_menu(event.GetId()));
            },
            id);
    }

    std::vector<std::vector<std::string>> priceCells{{"日付", "始値", "高値", "終値"}};
    // Rows 1 to 199 under the heading make 200. The dates are just a running number, 20260001 to
    // 20260199, not calendar days.
    for (int r = 1; r < 200; ++r)
        priceCells.push_back({std::to_string(20260000 + r), std::to_string(1000 + r), std::to_string(1100 + r),
                              std::to_string(1050 + r)});
    std::vector<std::vector<std::string>> listCells{{"コード", "銘柄", "市場"}};
    for (int r = 1; r < 30; ++r)
        listCells.push_back({std::to_string(1300 + r), "銘柄" + std::to_string(r), "東証"});
    std::vector<std::vector<std::string>> editCells{{"始値", "高値", "終値"}};
    for (int r = 1; r < 6; ++r)
        editCells.push_back({std::to_string(100 * r), std::to_string(100 * r + 1), std::to_string(100 * r + 2)});

    DemoDocument* priceDoc = new_document(prices, std::move(priceCells));
    DemoDocument* listDoc = new_document(list, std::move(listCells));
    DemoDocument* editDoc = new_document(editor, std::move(editCells));
    // Must follow the creation of editDoc: the editor is then view 0 and this one view 1, as the
    // lookups below expect.
    values->CreateView(editDoc);
    demo.prices = view_of(priceDoc, 0);
    demo.list = view_of(listDoc, 0);
    demo.editor = view_of(editDoc, 0);
    demo.values = view_of(editDoc, 1);
    // price_editor() goes through demo.editor, so that has to be set first.
    demo.price_editor().SetEditorFactory(TableItemEdit::factory(demo.editor->window()));
    parent->Show();
    // Loaded: each view gets its initial update now, in the size its tab has.
    for (wxDocument* d :
         {static_cast<wxDocument*>(priceDoc), static_cast<wxDocument*>(listDoc), static_cast<wxDocument*>(editDoc)})
        d->UpdateAllViews();
    return demo;
}

wxFrame* open_table_frame(int rows) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "table", wxPoint(50, 50), wxSize(420, 350));
    auto* document = new DemoDocument;
    // The heading counts as one of the rows: 4 gives it and three more, while 1 or less gives the
    // heading alone.
    document->cells.push_back({"a", "b", "c"});
    for (int r = 1; r < rows; ++r)
        document->cells.push_back({"x", std::to_string(r), "y"});
    auto* view = new ListTable(*document);
    auto* window = new ViewWindow(frame, *view);
    frame->Bind(wxEVT_DESTROY, [frame, window, view, document](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of child windows travel up to the frame as well; only the frame's own may
        // free the objects.
        if (event.GetEventObject() != frame) return;
        // The order matters: the window lets go of the view before that is deleted, and the view
        // refers to the document, which therefore goes last.
        window->detach();
        delete view;
        delete document;
    });
    frame->Show();
    view->initial_update();
    return frame;
}

} // namespace grid_demo
