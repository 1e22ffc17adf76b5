// A chart frame in a real MDI parent under a display: the tree beside the chart, real clicks on
// the tree, the frame's and the tree's commands through their menu ids, the splitter's width
// memory. Every wx assertion fails the test.
#include "frame/chart_frm.h"
#include "frame/chart_property_view.h"
#include "frame/chart_table_links.h"
#include "tree_fixture.h"
#include "view/chart_view_window.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>
#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <optional>

#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

namespace {

using namespace chart_test;

// The initialiser of a namespace-scope object runs before main, so the registration is made before
// the tests start. SetUp later asks whether wx came up.
[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("chart_frm_window_test");

// Works the event queue by hand for at least ms milliseconds. A test body blocks the main loop, so
// without this posted events, layout and simulated clicks would not arrive. With the 5 ms sleep
// the default of 150 gives at most about 30 rounds.
void pump(int ms = 150) {
    wxStopWatch watch;
    while (watch.Time() < ms) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        // Gives the display server time to answer and keeps the wait from taking a whole processor
        // core.
        wxMilliSleep(5);
    }
}

// The smallest concrete wxView, as OnDraw is pure virtual. The document and the frame need a view
// to hold on to; the drawing is done by the ChartViewWindow made in Open.
class PlainView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

// Counts the calls, so the test can tell that each of the two commands reached its own method
// exactly once.
class Group : public chart::NameGroupWindow {
public:
    int next = 0, previous = 0;
    void ShowNextStock() override { ++next; }
    void ShowPreviousStock() override { ++previous; }
};

// What the frame asks of its application, answered with constants. The questions that would open a
// dialog return null or false at once, so no modal window can block a test, while messages and
// followed selections are recorded.
class Services : public chart::ChartFrameServices {
public:
    // Stays null while the frame is being constructed; Open sets it straight afterwards.
    chart::ChartView* view = nullptr;
    // One profile for the frame and the chart window. An entry written before Open is there when
    // the frame is built, and an entry the frame writes can be read back.
    MapProfile profile;
    chart::WindowList<chart::ChartFrameWindow> frames;
    // Null stands for no name group: the next-stock command then ends in a message. Not owned.
    Group* group = nullptr;
    std::vector<std::string> messages;
    int follows = 0;

    chart::ChartView* GetChartView() override { return view; }
    std::unique_ptr<chart::ChartSeries> CreateSeries(const chart::SeriesDefinition&) override { return nullptr; }
    void SetStep(int) override {}
    void UpdateAllViews(long) override {}
    void SetChartTitle(const ledra::StockCode&, const char*) override {}
    bool GetStockName(const ledra::StockCode&, std::string&) override { return false; }
    void ShowMessage(const std::string& text, const char*) override { messages.push_back(text); }
    bool GetReplaceName() override { return false; }
    bool GetReplaceNameWithCode() override { return false; }
    bool GetConfirmFailedReplacement() override { return false; }
    void DeleteAllLines() override {}
    void KeepLinesByDate() override {}
    void RestoreLinesByDate() override {}
    std::unique_ptr<chart::ChartSeries> AskSeries(chart::ChartSeries*) override { return nullptr; }
    chart::ChartPane* NewPane() override { return new NamedPane; }
    void FollowTreeSelection() override { ++follows; }
    chart::ChartProfile& Profile() override { return profile; }
    chart::WindowList<chart::ChartFrameWindow>* ChartFrames() override { return &frames; }
    chart::NameGroupWindow* CurrentNameGroup() override { return group; }
    bool AskReplacement(chart::SeriesInstrument&, chart::SeriesInstrument&) override { return false; }
    bool IsStockAvailable(const chart::SeriesInstrument&) override { return true; }
};

// SetUp builds only the parent, the document and its view. A test can therefore fill the profile
// first and then call Open, which creates the frame and the chart. TearDown takes the windows down
// before the members they point to are destroyed.
class ChartFrmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp leaves out the test body, but TearDown still runs and then finds manager
        // null.
        if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
        manager = new wxDocManager;
        parent = new wxDocMDIParentFrame(manager, nullptr, wxID_ANY, "charts", wxPoint(10, 10), wxSize(900, 600));
        parent->CreateStatusBar();
        parent->Show();
        document = new wxDocument;
        // Puts the document on the manager's list, which is what CloseDocuments walks in TearDown.
        manager->AddDocument(document);
        chartView = new PlainView;
        // Also adds the view to the document's list of views, so closing the document disposes of
        // it.
        chartView->SetDocument(document);
    }
    // Each series gets one sequence of 50 dated values when `values` is set.
    void Open(bool values = false) {
        // The frame calls back for its chart half with the parent window and its own tree. The
        // chart window is given that same tree, so the selection and the series items are shared
        // from the start.
        frame = new chart::ChartFrm(document, chartView, parent, "chart", services,
                                    [this](wxWindow* p, chart::ChartTree& tree) -> chart::ChartFrm::ChartPart {
                                        view.wanted.columnCount = 120;
                                        auto* window = new chart::ChartViewWindow(p, view, &services.profile,
                                                                                  &chartDocument, &tree);
                                        return {window, &view};
                                    });
        // From here the order matters: the services know the view, the panes are appended, and
        // initial_update comes last, when the content is complete.
        services.view = &view;
        // Two unnamed panes with the series a and b in each, so the tree has to label the panes by
        // position. With values this makes four sequences.
        for (const char* name : {"", ""}) {
            auto* pane = new NamedPane(name);
            view.AppendPane(pane);
            for (const char* series : {"a", "b"}) {
                std::vector<ledra::RealSequence*> own;
                if (values) {
                    sequences.push_back(std::make_unique<Values>());
                    for (int pos = 0; pos < 50; ++pos)
                        sequences.back()->Set(pos, pos);
                    // The sequence lives on the heap, so its address in own stays valid when the
                    // vector of sequences grows.
                    set.append(*sequences.back());
                    own.push_back(sequences.back().get());
                }
                // Without values own is empty and the series has a name but no data, which is
                // enough for the tree.
                pane->AppendSeries(std::make_unique<SequenceSeries>(series, own));
            }
        }
        view.initial_update();
        frame->Show();
        // Lets the window appear and the splitter settle before a test measures positions.
        pump();
    }
    void TearDown() override {
        // Nothing was built when SetUp skipped the test.
        if (!manager) return;
        // Null when the test never opened a frame or has already destroyed it itself.
        if (frame) frame->Destroy();
        pump();
        // With true the document closes even if it is modified, without asking. This needs the
        // manager, so it comes before the delete.
        manager->CloseDocuments(true);
        parent->Destroy();
        // Idle processing deletes windows whose destruction was put off. The parent frame works
        // with the manager, so it has to be gone before the manager is.
        wxTheApp->ProcessIdle();
        delete manager;
    }
    // Sends the menu event straight to the frame's handler, without opening a menu. The handler
    // has run when ProcessEvent returns; the pump is for what it posted.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, platform::ui::wx_id(id));
        frame->GetEventHandler()->ProcessEvent(event);
        pump(50);
    }
    // Returns {enabled, checked} as the frame's update handler leaves them. An event that no
    // handler touches reads as disabled and unchecked.
    std::pair<bool, bool> State(int id) {
        wxUpdateUIEvent event(platform::ui::wx_id(id));
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
        return {event.GetEnabled(), event.GetChecked()};
    }
    // Selects an item with the real mouse pointer, so the click passes through the native control
    // as a user's would. The item must be visible.
    void Click(wxTreeItemId item) {
        wxTreeCtrl* control = frame->GetPropertyView()->GetControl();
        // The item's place on the screen once the frame's layout has settled: on a loaded machine
        // the splitter may still move the tree after the first look.
        auto place = [&]() -> std::optional<wxPoint> {
            wxRect rect;
            // With true the rectangle covers the label alone, so a point 3 pixels in from its left
            // edge at half height hits the text and not the expand button.
            if (!control->GetBoundingRect(item, rect, true)) return std::nullopt;
            return control->ClientToScreen(rect.GetPosition() + wxPoint(3, rect.height / 2));
        };
        std::optional<wxPoint> at = place();
        wxStopWatch watch;
        // before starts empty, so one look is not enough: the place counts as settled when two
        // looks at least 100 ms apart agree, or after 3 seconds.
        for (std::optional<wxPoint> before; at != before && watch.Time() < 3000;) {
            before = at;
            pump(100);
            at = place();
        }
        ASSERT_TRUE(at);
        wxUIActionSimulator sim;
        sim.MouseMove(*at);
        // The pointer has to arrive before the button goes down, or the press would land at the
        // old place.
        pump(50);
        sim.MouseClick();
        // The click handed over: wait for the selection.
        watch.Start();
        // Pumps at least once, so the click is handled even if the item was selected already.
        // After 5 seconds it gives up quietly, and the caller's expectations show the failure.
        do
            pump(50);
        while (control->GetSelection() != item && watch.Time() < 5000);
        pump();
    }

    // Declared before view and so destroyed after it: the series in its panes were given raw
    // pointers to these values.
    std::vector<std::unique_ptr<Values>> sequences;
    ledra::SequenceSet set;
    wxDocManager* manager = nullptr;
    wxDocMDIParentFrame* parent = nullptr;
    wxDocument* document = nullptr;
    PlainView* chartView = nullptr;
    Services services;
    RecordingDocument chartDocument;
    TestView view;
    // Owned by wx and released with Destroy, never with delete.
    chart::ChartFrm* frame = nullptr;
};

// One session with a single frame: the blocks build on the selection and the order left by the
// ones before, so they can't be rearranged freely.
TEST_F(ChartFrmTest, TreeBesideChartFollowsClicksAndCommands) {
    // Must come before Open, as the stored width is applied when the frame is built: 140 is the
    // sash position expected below.
    services.profile.WriteInt("Geometry", "ChartPropertyPaneWidth", 140);
    Open();
    ASSERT_TRUE(frame->IsCreated());
    EXPECT_EQ(chart::ChartFrm::FromView(chartView), frame);
    EXPECT_EQ(chart::ChartFrm::FromView(frame->GetPropertyView()), frame);
    EXPECT_EQ(chart::ChartFrm::FromView(nullptr), nullptr);
    chart::DocViewLink link;
    // A view that is not a property view is refused; for the real one the link receives its kind
    // and a pointer to the tree.
    EXPECT_FALSE(chart::ChartPropertyView::Classify(*chartView, link));
    ASSERT_TRUE(chart::ChartPropertyView::Classify(*frame->GetPropertyView(), link));
    EXPECT_EQ(link.kind, chart::DocViewLink::PropertyView);
    EXPECT_EQ(link.view, &frame->GetPropertyTree());
    EXPECT_EQ(services.frames.front(), frame);
    EXPECT_EQ(frame->GetSplitter()->GetSashPosition(), 140);
    wxTreeCtrl* control = frame->GetPropertyView()->GetControl();
    chart::PropertyTree& tree = frame->GetPropertyTree();
    wxTreeItemId first(view.GetFirstPane()->treeItem);
    EXPECT_EQ(control->GetItemText(first), platform::ui::to_wx("1段目"));

    // Real clicks select the series; Up keeps the moved series selected.
    wxTreeItemId second(view.GetFirstPane()->GetFirstSeries()->next->treeItem);
    // The first pane goes from a, b to b, a with the Up command below.
    Click(second);
    EXPECT_EQ(tree.SelectedSeries(), view.GetFirstPane()->GetFirstSeries()->next);
    EXPECT_GT(services.follows, 0);
    EXPECT_TRUE(State(chart::IdUp).first);
    Command(chart::IdUp);
    EXPECT_EQ(view.GetFirstPane()->GetFirstSeries()->GetName(), "b");
    EXPECT_EQ(tree.SelectedSeries(), view.GetFirstPane()->GetFirstSeries());

    // Hide with its check mark, and back.
    Command(chart::IdHide);
    EXPECT_FALSE(view.GetFirstPane()->GetFirstSeries()->IsVisible());
    // The check mark means hidden, and the command stays enabled so that it can be undone.
    EXPECT_EQ(State(chart::IdHide), (std::pair<bool, bool>{true, true}));
    Command(chart::IdHide);
    EXPECT_TRUE(view.GetFirstPane()->GetFirstSeries()->IsVisible());

    // The second pane moved down: labels follow positions.
    Click(wxTreeItemId(view.GetFirstPane()->treeItem));
    // The selected first pane holds b, a and the other a, b. Finding b at the head of the second
    // pane proves that the panes themselves changed places, while the label at the top still
    // counts from one.
    Command(chart::IdDown);
    EXPECT_EQ(control->GetItemText(wxTreeItemId(view.GetFirstPane()->treeItem)), platform::ui::to_wx("1段目"));
    EXPECT_EQ(view.GetFirstPane()->GetNext()->GetFirstSeries()->GetName(), "b");

    // Width commands with their radio marks, on the frame's own menus.
    // (A frame of a document already has its bar with the file commands.)
    wxMenuBar* bar = frame->GetMenuBar();
    if (!bar) {
        bar = new wxMenuBar;
        frame->SetMenuBar(bar);
    }
    // Append hands the menu to the bar, which deletes it.
    for (const auto& [title, menu] : chart::ChartFrm::MakeDocumentMenus())
        bar->Append(menu, title);
    Command(chart::IdWidthMedium);
    EXPECT_EQ(services.profile.GetInt("Chart", "ColumnWidth", 0), 8);
    // Services::UpdateAllViews does nothing, so the view has to be told by hand.
    view.OnUpdate(nullptr, 0); // the document's update after the width command
    // Runs the update handlers for the menus at once instead of waiting for idle time.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    pump(50);
    EXPECT_TRUE(bar->IsChecked(platform::ui::wx_id(chart::IdWidthMedium)));
    EXPECT_FALSE(bar->IsChecked(platform::ui::wx_id(chart::IdWidthLarge)));
    EXPECT_EQ(bar->GetLabel(platform::ui::wx_id(chart::IdWidthMedium)), platform::ui::to_wx("中(&M)\tCtrl+3"));
    // The tree's plain keys stay the tree's.
    EXPECT_EQ(bar->GetLabel(platform::ui::wx_id(chart::IdDelete)), platform::ui::to_wx("削除(&D)"));
    EXPECT_EQ(bar->GetLabel(platform::ui::wx_id(chart::IdHide)), platform::ui::to_wx("非表示(&B)\tCtrl+B"));
    EXPECT_EQ(State(chart::IdStepWeekly), (std::pair<bool, bool>{true, false}));

    // Next and previous stock without and with a name group.
    Command(chart::IdNextStock);
    // No group is set yet, so the command reports this once and does nothing else that is
    // recorded.
    EXPECT_EQ(services.messages, std::vector<std::string>{chart::ChartFrm::NoNameGroup});
    Group group;
    services.group = &group;
    Command(chart::IdNextStock);
    Command(chart::IdPreviousStock);
    EXPECT_EQ(group.next, 1);
    EXPECT_EQ(group.previous, 1);
}

// Goes the whole way with a real click: table cell, table selection, chart cursor and tree
// selection. Then it checks that moving the table from outside stays in the table.
TEST_F(ChartFrmTest, TableClicksMoveTheTreeAndTheChartCursor) {
    Open(true);
    chart::ChartTableLinks links(*document, set);
    chart::IndicatorTable table(links);
    auto* tableFrame = new wxFrame(parent, wxID_ANY, "table", wxPoint(300, 300), wxSize(500, 300));
    auto* window = new platform::ui::ViewWindow(tableFrame, table);
    tableFrame->Show();
    table.initial_update();
    pump();
    EXPECT_EQ(table.GetRowCount(), 50);
    // The date column and one column for each of the 2 x 2 series.
    EXPECT_EQ(table.GetColumnCount(), 5);
    platform::ui::Rect cell;
    // Value columns start at 1, so column 4 is the fourth series: b in the second pane. Row 3 is
    // the chart's column 3.
    table.GetCellRect(cell, 3, 4);
    wxUIActionSimulator sim;
    // Four pixels inside the corner, clear of the cell's border.
    sim.MouseMove(window->ClientToScreen(wxPoint(cell.left + 4, cell.top + 4)));
    pump(50);
    sim.MouseClick();
    pump();
    EXPECT_EQ(table.GetSelectedRow(), 3);
    EXPECT_EQ(table.GetSelectedColumn(), 4);
    EXPECT_EQ(view.GetCursorColumn(), 3);
    EXPECT_EQ(frame->GetPropertyTree().SelectedSeries(), view.GetFirstPane()->GetNext()->GetLastSeries());
    // The chart's cursor and the tree move the table without a loop back.
    table.FollowCursor(7);
    EXPECT_EQ(view.GetCursorColumn(), 3);
    EXPECT_EQ(table.GetSelectedRow(), 7);
    // table and links are locals, so the frame with the window onto table has to be gone before
    // the test returns.
    tableFrame->Destroy();
    pump(50);
}

TEST_F(ChartFrmTest, AnyUpdateGivesTheTreeTheMainFrameFont) {
    Open();
    platform::ui::Font font;
    font.face = "Sans";
    font.height = -20;
    // SetFont is static and returns the pointer set before, which is kept for the end of the test.
    const platform::ui::Font* previous = chart::ChartView::SetFont(&font);
    platform::ui::update_all_views(*document, nullptr, 1);
    pump(50);
    wxTreeCtrl* control = frame->GetPropertyView()->GetControl();
    EXPECT_EQ(control->GetFont(), platform::ui::to_wx_font(font, control->GetFont()));
    // The font set above is a local, so the former pointer has to be back before it goes out of
    // scope.
    chart::ChartView::SetFont(previous);
}

TEST_F(ChartFrmTest, OnlyADraggedDividerIsWritten) {
    Open();
    pump();
    wxSplitterWindow* splitter = frame->GetSplitter();
    // At least the default width, grown to the series' names; a grown width is not stored.
    EXPECT_GE(splitter->GetSashPosition(), 100);
    EXPECT_TRUE(frame->GetPropertyView()->IsFitting());
    // Nor is a width the program sets: only the user's hand counts.
    splitter->SetSashPosition(150);
    pump();
    EXPECT_EQ(services.profile.GetString("Geometry", "ChartPropertyPaneWidth"), "");

    // The divider dragged 30 pixels to the right.
    const int before = splitter->GetSashPosition();
    // The middle of the sash in both directions. Grabbing beside it would miss the divider.
    const wxPoint from =
        splitter->ClientToScreen(wxPoint(before + splitter->GetSashSize() / 2, splitter->GetClientSize().y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    pump(50);
    sim.MouseDown();
    pump(50);
    // Three steps of 10 pixels, so the splitter sees movement with the button held, as in a drag
    // by hand.
    for (int dx = 10; dx <= 30; dx += 10) {
        sim.MouseMove(from + wxPoint(dx, 0));
        pump(50);
    }
    sim.MouseUp();
    wxStopWatch watch;
    // Waits for the entry itself, since the release is handled some time after MouseUp returns. If
    // nothing is written in 5 seconds, the expectations below fail.
    while (services.profile.GetString("Geometry", "ChartPropertyPaneWidth").empty() && watch.Time() < 5000)
        pump(50);
    EXPECT_EQ(services.profile.GetInt("Geometry", "ChartPropertyPaneWidth", 0), before + 30);
    EXPECT_EQ(splitter->GetSashPosition(), before + 30);
    EXPECT_FALSE(frame->GetPropertyView()->IsFitting());
    // Destroyed here, while the parent still lives, to see that the frame leaves the services'
    // list and that the status bar shows the ready text. The null keeps TearDown from destroying
    // it again.
    frame->Destroy();
    frame = nullptr;
    pump();
    EXPECT_TRUE(services.frames.windows().empty());
    EXPECT_EQ(parent->GetStatusBar()->GetStatusText(), platform::ui::to_wx("レディ"));
}

} // namespace
