// The grid framework's demo tables in a real window under a display (Xvfb in the test command),
// driven in this process with real key and mouse input.
#include "grid_demo.h"

#include <testing/window_session.h>
#include <platform/message_box.h>
#include <platform/ui/grid/table_item_edit.h>
#include <platform/ui/recording_canvas.h>
#include <platform/ui/wx_text.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/settings.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>


namespace {

using namespace platform::ui;
using grid_demo::GridDemo;

// Null until the suite has started a display session, and so also the flag SetUp and
// TearDownTestSuite test before they touch the demo.
std::unique_ptr<wxEventLoop> loop;
std::unique_ptr<wxEventLoopActivator> active;
// One demo serves the whole suite, so scroll position, selection and stored values left by one
// test are what the next one finds.
GridDemo demo;
// Texts of the message boxes answered by the handler. A test that counts them clears the list
// first, and one that adds to it empties it again.
std::vector<std::string> boxes;

// Lets the toolkit run for a while.
void pump(int ms = 150) {
    // Each round drains the native events, then the events posted within the program, then the
    // idle work, where layout and deferred deletion happen. The time is checked between rounds, so
    // a slow handler can make the call longer than asked.
    wxStopWatch watch;
    while (watch.Time() < ms) {
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        loop->ProcessIdle();
        wxMilliSleep(5);
    }
}

// Polls for a result that arrives through the event loop. Only the nominal 50 ms steps are
// counted, so 5000 gives 100 checks with a pump after each, and a last check sees the effect of
// the final pump.
template <class Check> bool eventually(Check check, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (check()) return true;
        pump(50);
    }
    return check();
}

// Reads the colour back from the display rather than from the window, so a test sees what was
// really painted.
wxColour screen_pixel(wxPoint at) {
    wxScreenDC screen;
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, 1, 1, &screen, at.x, at.y);
    // The bitmap has to be released from the memory DC before it is converted, since wx does not
    // allow other use of a selected bitmap.
    memory.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

class GridWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without a display the suite leaves loop null, and each test is then skipped instead of
        // failing.
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) return;
        // GTK's file chooser stores its settings through dconf, which has no session bus here.
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        testing_support::start_wx_in_process("platform_ui_grid_window_tests");
        ASSERT_TRUE(testing_support::wx_in_process_running());
        // Boxes are answered at once with their default, as a real modal box would block the test
        // with nobody to close it.
        platform::set_message_box_handler([](const platform::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return platform::default_answer(r);
        });
        loop = std::make_unique<wxEventLoop>();
        // Code under test may ask wx for the active loop, so this one is made active before the
        // demo windows exist.
        active = std::make_unique<wxEventLoopActivator>(loop.get());
        demo = grid_demo::create_grid_demo();
        pump(500);
    }
    static void TearDownTestSuite() {
        if (!loop) return;
        // The order matters: documents go first with their views, then the frame. Destroy only
        // schedules the deletion of a frame, so the pump carries it out before the manager is
        // deleted.
        demo.manager->CloseDocuments(true);
        demo.frame->Destroy();
        pump(200);
        delete demo.manager;
        // The activator puts back the previous loop when it goes, so it must go before the loop it
        // refers to.
        active.reset();
        loop.reset();
        platform::set_message_box_handler({});
        testing_support::end_wx_in_process();
    }
    void SetUp() override {
        if (!loop) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    }

    // Shows a tab and gives its view window.
    static ViewWindow* show(DocView* view) {
        // The wait after activation lets the tab switch and its layout settle, so that client
        // coordinates taken afterwards are the final ones.
        static_cast<wxMDIChildFrame*>(view->GetFrame())->Activate();
        pump(300);
        return view->window();
    }
    // Screen point of a client point of a window; the pointer is moved there.
    static wxPoint at(wxWindow* window, wxPoint client) {
        wxPoint p = window->ClientToScreen(client);
        wxUIActionSimulator sim;
        sim.MouseMove(p);
        pump(50);
        return p;
    }
    static void click(wxWindow* window, wxPoint client) {
        // The simulated click lands wherever the pointer is, so the pointer is moved and the move
        // processed first.
        at(window, client);
        wxUIActionSimulator sim;
        sim.MouseClick();
        pump(200);
    }
    // The key goes to whichever window has the focus, so a test first clicks the window it means.
    static void key(int code, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(code, modifiers);
        pump(150);
    }
    // The rectangle follows the current scroll position, so a point taken before a scroll no
    // longer names the same cell after it.
    static wxPoint cell_centre(TableWindow& table, int row, int column) {
        Rect r;
        table.GetCellRect(r, row, column);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(GridWindow, SelectionTableOpensAtItsEndAndFollowsKeysAndMouse) {
    ViewWindow* window = show(demo.prices);
    grid_demo::PriceTable& table = demo.price_table();
    // The test uses rows first + 2 and first + 3, which must both be visible on the opening page.
    ASSERT_GT(table.GetPageRows(), 3);
    // With 200 rows the last page starts at 200 less the rows of a page, and the last row is 199.
    EXPECT_EQ(table.GetFirstRow(), 200 - table.GetPageRows());
    EXPECT_EQ(table.GetSelectedRow(), 199);

    int first = table.GetFirstRow();
    int row = first + 2;
    click(window, cell_centre(table, row, 2));
    EXPECT_EQ(table.GetSelectedRow(), row);
    EXPECT_EQ(table.GetSelectedColumn(), 2);
    EXPECT_EQ(wxWindow::FindFocus(), window);
    // The frame is painted in the highlight colour on the cell's left edge.
    Rect frame;
    table.GetCellRect(frame, row, 2);
    // The cell's rectangle starts one pixel inside the column's edge, so the frame line is at left
    // - 1.
    wxPoint edge = window->ClientToScreen(wxPoint(frame.left - 1, (frame.top + frame.bottom) / 2));
    wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // Painting follows the click through the event loop, so the pixel is polled rather than read
    // once.
    EXPECT_TRUE(eventually([&] { return screen_pixel(edge) == highlight; }, 2000))
        << screen_pixel(edge).GetAsString().utf8_str() << " at " << edge.x << "," << edge.y;

    // The keys trace column 2 to 3 with Tab, one row down, back to 2 with Left and to 1 with
    // Shift+Tab, so the selection ends at (row + 1, 1).
    key(WXK_TAB);
    EXPECT_EQ(table.GetSelectedColumn(), 3);
    key(WXK_DOWN);
    EXPECT_EQ(table.GetSelectedRow(), row + 1);
    key(WXK_LEFT);
    EXPECT_EQ(table.GetSelectedColumn(), 2);
    key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(table.GetSelectedColumn(), 1);
    // Page Up, Ctrl+Down and the wheel move the view alone; the selected row is checked again
    // after them.
    key(WXK_PAGEUP);
    EXPECT_EQ(table.GetFirstRow(), first - table.GetPageRows());
    key(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ(table.GetFirstRow(), first - table.GetPageRows() + 1);
    EXPECT_EQ(table.GetSelectedRow(), row + 1);
    // The wheel event is built by hand and given straight to the window's handler. A rotation of
    // -120 with a delta of 120 is one notch down, which scrolls one row.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(table.GetFirstRow(), first - table.GetPageRows() + 2);

    // Enter activates the selected cell.
    key(WXK_RETURN);
    ASSERT_EQ(table.activated.size(), 1u);
    // The view now ends near row first + 1 while the selection is at first + 3, so Enter acts on
    // the selected cell even when it is scrolled out of sight.
    EXPECT_EQ(table.activated[0], (std::pair<int, int>{row + 1, 1}));

    // Copy through the menu's accelerator: the whole table, read back from the clipboard.
    if (wxTheClipboard->Open()) {
        // Emptied first, so a text left from before cannot pass for the copy.
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    key('C', wxMOD_CONTROL);
    wxTextDataObject text;
    // The key press only starts the copy, so the clipboard is read until it holds some text.
    ASSERT_TRUE(eventually([&] {
        bool got = false;
        if (wxTheClipboard->Open()) {
            got = wxTheClipboard->GetData(text);
            wxTheClipboard->Close();
        }
        return got && !text.GetText().empty();
    }));
    wxString copied = text.GetText();
    EXPECT_TRUE(copied.StartsWith(to_wx("日付\t始値\t高値\t終値\r\n20260001\t1001\t1101\t1051\r\n")))
        << copied.utf8_str();
    // Row 0 holds the headings, so 200 rows end with record 199.
    EXPECT_TRUE(copied.EndsWith(wxString("20260199\t1199\t1299\t1249\r\n")));

    // Integer hints pass through the document: a positive one returns to the initial cell.
    update_all_views(*demo.prices->GetDocument(), nullptr, 0);
    // The initial cell is also in column 1, so the row is what tells a kept selection from one
    // sent back.
    EXPECT_EQ(table.GetSelectedRow(), row + 1);
    update_all_views(*demo.prices->GetDocument(), nullptr, 1);
    EXPECT_EQ(table.GetSelectedRow(), 199);
    EXPECT_EQ(table.GetSelectedColumn(), 1);
}

TEST_F(GridWindow, RowTableStepsColumnsWithTab) {
    ViewWindow* window = show(demo.list);
    grid_demo::ListTable& table = demo.list_table();
    EXPECT_EQ(table.GetFirstRow(), 0);
    click(window, cell_centre(table, 3, 0));
    ASSERT_EQ(table.GetSelectedRow(), 3);
    // The click has already reported a row, which would otherwise be counted with the Tab steps.
    table.changed.clear();
    for (int i = 0; i < 3; ++i)
        key(WXK_TAB);
    EXPECT_EQ(table.GetSelectedRow(), 4);
    EXPECT_EQ(table.GetSelectedColumn(), 0);
    // From (3, 0) the three Tabs give (3, 1), (3, 2) and (4, 0). The row is reported at each step,
    // even when only the column changed.
    EXPECT_EQ(table.changed, (std::vector<int>{3, 3, 4}));
    ASSERT_TRUE(window->run_command(TableWindow::kCommandCopy));
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    // Copy in a row table takes the selected row alone, with no line end after it.
    EXPECT_EQ(text.GetText(), to_wx("1304\t銘柄4\t東証"));

    // The table font, mapped to an installed face, is taken up at the next update.
    Font large{"ＭＳ Ｐゴシック", -30};
    int before = table.GetTableLayout().rowHeight;
    demo.frame->font = &large; // the main frame keeps it; the table finds it through its window
    // Storing the pointer does not lay the table out again; the row height changes with the update
    // that follows.
    EXPECT_EQ(table.GetTableLayout().rowHeight, before);
    update_all_views(*demo.list->GetDocument(), nullptr, 0);
    EXPECT_GE(table.GetTableLayout().rowHeight, 30);
    // The frame holds a plain pointer to a local font, so it is cleared before the test returns.
    demo.frame->font = nullptr;
    update_all_views(*demo.list->GetDocument(), nullptr, 0);
    EXPECT_EQ(table.GetTableLayout().rowHeight, before);
}

// Answers the save dialog with a name: set when it opens, confirmed a moment later (GTK's file
// chooser gets no typed keys without a window manager giving it the focus).
class SaveDialogAnswer : public wxModalDialogHook {
public:
    // The hook is active just for the object's lifetime, so a test keeps the answer in a block
    // around the command.
    explicit SaveDialogAnswer(wxString path) : path_(std::move(path)) { Register(); }
    ~SaveDialogAnswer() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        // wxID_NONE lets a dialog open as usual, so dialogs other than file choosers pass through
        // untouched.
        if (!files) return wxID_NONE;
        ++shown;
        files->SetPath(path_);
        // EndModal needs the dialog's modal loop to be running, and Enter is called before it
        // starts. The timer fires inside that loop, half a second later.
        confirm_.Bind(wxEVT_TIMER, [files](wxTimerEvent&) { files->EndModal(wxID_OK); });
        confirm_.StartOnce(500);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxString path_;
    wxTimer confirm_;
};

std::string read_file(const std::string& path) {
    std::string content;
    // Opened as binary so that line ends are compared as written. A file that cannot be opened
    // reads as an empty string.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            content.append(buffer, n);
        std::fclose(file);
    }
    return content;
}

TEST_F(GridWindow, ExportCompletesTheNameFromTheSaveDialog) {
    ViewWindow* window = show(demo.list);
    char dir[] = "/tmp/grid-window-XXXXXX";
    // mkdtemp writes the real name over the X characters in dir, so base may be taken only
    // afterwards.
    ASSERT_NE(::mkdtemp(dir), nullptr);
    std::string base = dir;
    {
        // The name is given without an extension, and the file is then looked for as out.txt.
        SaveDialogAnswer answer(wxString::FromUTF8(base + "/out"));
        ASSERT_TRUE(window->run_command(TableWindow::kCommandExport));
        EXPECT_GE(answer.shown, 1);
    }
    // In code page 932 the headings take 6 + 1 + 4 + 1 + 4 bytes and the line end 2, which leaves
    // 2 of the 20 for the start of the first code.
    EXPECT_EQ(read_file(base + "/out.txt").substr(0, 20), "コード\t銘柄\t市場\r\n13");
    // Completed to an existing file: asked again, and "No" (the default answer) writes nothing.
    boxes.clear();
    {
        SaveDialogAnswer answer(wxString::FromUTF8(base + "/out"));
        window->run_command(TableWindow::kCommandExport);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("out.txt"), std::string::npos);
    // The preview test later expects the list to be empty.
    boxes.clear();
    std::remove((base + "/out.txt").c_str());
    ::rmdir(dir);
}

TEST_F(GridWindow, EditorCommitsWithTabAndEnterAndKeepsTheFocus) {
    ViewWindow* window = show(demo.editor);
    grid_demo::PriceEditor& editor = demo.price_editor();
    // The edit control is a child of the view window and is found by its fixed id.
    auto* edit = dynamic_cast<TableItemEdit*>(wxWindow::FindWindowById(TableEditor::kEditorId, window));
    ASSERT_NE(edit, nullptr);
    click(window, cell_centre(editor, 2, 1));
    ASSERT_EQ(editor.GetCurrentRow(), 2);
    ASSERT_EQ(editor.GetCurrentColumn(), 1);
    // The click lands on the table, but the focus must end in the edit control, or the typing
    // below would miss it.
    EXPECT_EQ(wxWindow::FindFocus(), edit);
    EXPECT_EQ(edit->GetValue(), "201");

    wxUIActionSimulator sim;
    // The loaded text is selected, so typing replaces "201" instead of adding to it.
    sim.Text("077");
    pump(150);
    key(WXK_TAB);
    ASSERT_FALSE(editor.parsed.empty());
    // The parser gets the text as typed, with its leading zero; the stored value is 77, which is
    // what the other view draws.
    EXPECT_EQ(editor.parsed.back().second, "077");
    EXPECT_EQ(editor.GetCurrentColumn(), 2);
    EXPECT_EQ(wxWindow::FindFocus(), edit);
    // The other view of the document was updated with the stored value.
    RecordingCanvas canvas;
    // Drawing on a recording canvas reads the other view's content without bringing its tab to the
    // front.
    demo.value_table().OnDraw(canvas);
    bool shown = false;
    for (const auto& t : canvas.texts())
        shown |= t.text == "77";
    EXPECT_TRUE(shown);

    // Rejected: stays, text selected for correction.
    sim.Text("5x");
    pump(150);
    key(WXK_RETURN);
    EXPECT_EQ(editor.GetCurrentColumn(), 2);
    EXPECT_EQ(editor.parsed.back().second, "5x");
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 2);
    key(WXK_ESCAPE);
    // Escape brings back the text loaded for (2, 2). The 9 typed next must replace it, as the last
    // check of this test finds "9" in that cell.
    EXPECT_EQ(edit->GetValue(), "202");
    sim.Text("9");
    pump(150);
    key(WXK_RETURN);
    // Column 2 is the last, so Enter goes on to the first column of the next row.
    EXPECT_EQ(editor.GetCurrentRow(), 3);
    EXPECT_EQ(editor.GetCurrentColumn(), 0);
    EXPECT_EQ(edit->GetValue(), "300");
    EXPECT_EQ(wxWindow::FindFocus(), edit);
    // Left without Shift stays in the text; Shift+Left goes back a cell.
    key(WXK_LEFT);
    EXPECT_EQ(editor.GetCurrentColumn(), 0);
    key(WXK_LEFT, wxMOD_SHIFT);
    EXPECT_EQ(editor.GetCurrentRow(), 2);
    EXPECT_EQ(editor.GetCurrentColumn(), 2);
    EXPECT_EQ(edit->GetValue(), "9");
}

TEST_F(GridWindow, PreviewShowsPagesAndLeavesTheScreenLayout) {
    ViewWindow* window = show(demo.prices);
    TableWindow& table = demo.price_table();
    // A copy, since the table's own layout is what the preview could change.
    TableLayout before = table.GetTableLayout();
    int first = table.GetFirstRow();
    ASSERT_TRUE(window->run_command(kCommandFilePrintPreview));
    wxPreviewFrame* preview = nullptr;
    // The command does not hand back its window, so the preview is looked for among the top-level
    // windows.
    ASSERT_TRUE(eventually([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* p = dynamic_cast<wxPreviewFrame*>(w); p && p->IsShown()) preview = p;
        return preview != nullptr;
    }));
    // Pages are rendered as the preview paints, so the layout is compared only after that had time
    // to happen.
    pump(500);
    EXPECT_EQ(table.GetTableLayout().rowHeight, before.rowHeight);
    EXPECT_EQ(table.GetTableLayout().columnEdges, before.columnEdges);
    EXPECT_EQ(table.GetFirstRow(), first);
    preview->Close(true);
    pump(300);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GridWindow, PrintCommandsAskForAPrinterFirst) {
    // Answers every print dialog with Cancel.
    struct CancelPrinting : wxModalDialogHook {
        CancelPrinting() { Register(); }
        ~CancelPrinting() override { Unregister(); }
        int asked = 0;
        // A value other than wxID_NONE keeps the dialog from opening and becomes the result of its
        // ShowModal.
        int Enter(wxDialog*) override {
            ++asked;
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
    } cancel;
    ViewWindow* window = show(demo.list);
    // Direct print without a printer chosen yet asks too, rather than wait for none.
    for (int command : {kCommandFilePrint, kCommandFilePrintDirect}) {
        int before = cancel.asked;
        // A cancelled dialog still counts as a handled command, hence true.
        EXPECT_TRUE(window->run_command(command));
        EXPECT_EQ(cancel.asked, before + 1) << command;
    }
    pump(100);
}

TEST_F(GridWindow, ATopLevelFrameIsFittedToTheTable) {
    // Five rows fit on the screen whole, while 200 have to be cut to the height available.
    for (int rows : {5, 200}) {
        wxFrame* frame = grid_demo::open_table_frame(rows);
        pump(300);
        auto* window = dynamic_cast<ViewWindow*>(frame->GetChildren().front());
        ASSERT_NE(window, nullptr);
        auto* table = dynamic_cast<TableWindow*>(window->view());
        ASSERT_NE(table, nullptr);
        const TableLayout& layout = table->GetTableLayout();
        wxSize client = window->GetClientSize();
        // The last column edge is itself a drawn line, so the width is one pixel more than its
        // position.
        EXPECT_EQ(client.x, layout.columnEdges.back() + 1) << rows;
        if (rows == 5) {
            EXPECT_EQ(client.y, 5 * layout.rowHeight + 2);
        } else {
            // A cut window still ends on a whole row, with one pixel over for the line.
            EXPECT_EQ((client.y - 1) % layout.rowHeight, 0) << client.y;
            EXPECT_EQ(table->GetFirstRow(), 0); // this table does not start at its end
        }
        frame->Destroy();
        pump(100);
    }
}

// A table draws in the font its main frame keeps, found through its window: a tab through the
// frame's parents, a window of its own through the program's top window.
TEST_F(GridWindow, TablesTakeTheFontTheirMainFrameKeeps) {
    Font chosen{"ＭＳ ゴシック", -16};
    demo.frame->font = &chosen;
    // The addresses are compared, so the table must return the frame's own pointer and not an
    // equal font.
    EXPECT_EQ(demo.list_table().GetFont(), &chosen);
    EXPECT_EQ(demo.price_editor().GetFont(), &chosen);

    wxFrame* frame = grid_demo::open_table_frame(5);
    pump(100);
    auto* window = dynamic_cast<ViewWindow*>(frame->GetChildren().front());
    ASSERT_NE(window, nullptr);
    auto* table = dynamic_cast<TableWindow*>(window->view());
    ASSERT_NE(table, nullptr);
    // The new frame finds the font through the top window, so opening it must not have taken that
    // place from the demo's frame.
    ASSERT_EQ(wxTheApp->GetTopWindow(), demo.frame);
    EXPECT_EQ(table->GetFont(), &chosen);

    demo.frame->font = nullptr;
    // GetFont looks the pointer up at each call, so the cleared font shows without an update.
    EXPECT_EQ(table->GetFont(), nullptr);
    EXPECT_EQ(demo.list_table().GetFont(), nullptr);
    frame->Destroy();
    pump(100);
}

} // namespace
