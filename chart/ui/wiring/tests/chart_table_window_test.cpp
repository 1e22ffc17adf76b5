// The chart's companions in the charting program, run in this process on a display: the demo
// chart opens its table through the document's table command; the table follows the chart and
// moves it, its menu brings the chart back, and it closes alone or with its chart. A name group
// steps the same chart. Any wx assertion fails the test.
#include "document/chart_document.h"
#include "frame/chart_frm.h"
#include "frame/indicator_table.h"
#include "namegroup/name_group_view.h"
#include "shell/lumet_app.h"
#include "shell/main_frame.h"
#include "shell/splash_wnd.h"
#include "wiring/chart_document_view.h"
#include "wiring/chart_table_template.h"
#include "wiring/chart_templates.h"
#include "wiring/name_group_template.h"

#include <ledra/stock.h>
#include <platform/paths.h>
#include <platform/settings_store.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/wx_text.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::ui::wx_id;

constexpr int kViewTable = 32793;
constexpr int kShowChart = 32794;

const fs::path& folder() {
    static const fs::path made = fs::path(platform::paths::temp_dir()) / "chart-table";
    return made;
}

std::string boxes_file() {
    return (folder() / "boxes.txt").string();
}

std::string boxes_shown() {
    std::ifstream in(boxes_file());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// lumet's application in this process, with no file to open.
class LumetInProcess : public ::testing::Environment {
public:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        fs::remove_all(folder());
        fs::create_directories(folder());
        // The demo's sample chart, here over the test's own prices of its index.
        const std::string unused = (folder() / "demo.dat").string();
        const std::string dbtool = platform::paths::join(platform::paths::suite_bin_dir(), "ledra-dbtool");
        const std::string command = "'" + dbtool + "' demo '" + unused + "'";
        if (std::system(command.c_str()) != 0) return;
        fs::remove(unused);
        ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes_file().c_str(), 1);
        // No save question: a document closed by mistake shows as one no longer modified.
        platform::settings::set_number(platform::Hive::User, "Software\\Corvane\\Lumetra\\Preferences",
                                       "ConfirmModification", 0);
        chart::wire_chart_templates();
        chart::wire_name_group_template();
        wxApp::SetInstance(new chart::LumetApp);
        static char name[] = "lumet_chart_table_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        running = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        testing_support::fail_on_wx_assertions();
        chart::CSplashWnd::Dismiss();
    }
    void TearDown() override {
        if (!running) return;
        chart::LumetApp::get().doc_manager().CloseDocuments(true);
        if (wxWindow* main = chart::LumetApp::get().main_frame()) main->Destroy();
        wxTheApp->ProcessIdle();
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    static inline bool running = false;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new LumetInProcess);

void pump(int ms = 200) {
    testing_support::pump_wx_events(ms);
}

void command(wxWindow& window, int id) {
    wxCommandEvent event(wxEVT_MENU, wx_id(id));
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
    pump();
}

platform::ui::DocView* table_view(wxDocument& document) {
    for (wxView* view : document.GetViewsVector())
        if (auto* shown = dynamic_cast<platform::ui::DocView*>(view))
            if (dynamic_cast<chart::IndicatorTable*>(&shown->view())) return shown;
    return nullptr;
}

std::string cell(chart::IndicatorTable& table, int row, int column) {
    std::ostringstream out;
    table.WriteRowCells(out, row, column, column + 1);
    return out.str();
}

class ChartTable : public ::testing::Test {
protected:
    void SetUp() override {
        if (!LumetInProcess::running) GTEST_SKIP() << "no display or no sample chart";
        std::ofstream(boxes_file(), std::ios::trunc).close();
        wxDocument* opened = chart::LumetApp::get().OpenDocumentFile(
            (folder() / reinterpret_cast<const char*>(u8"移動平均.lqg")).string());
        document = dynamic_cast<chart::document::ChartDocument*>(opened);
        ASSERT_TRUE(document);
        for (wxView* view : document->GetViewsVector())
            if (auto* shown = dynamic_cast<chart::ChartDocumentView*>(view)) chartView = shown;
        ASSERT_TRUE(chartView && chartView->frame());
        pump();
    }
    void TearDown() override {
        chart::LumetApp::get().doc_manager().CloseDocuments(true);
        pump();
    }

    // The table through the chart frame's table command.
    chart::IndicatorTable* OpenTable() {
        command(*chartView->frame(), kViewTable);
        return chart::FindChartTable(*document);
    }

    chart::document::ChartDocument* document = nullptr;
    chart::ChartDocumentView* chartView = nullptr;
};

TEST_F(ChartTable, FollowsAndMovesTheChartAndBringsItBack) {
    chart::IndicatorTable* table = OpenTable();
    ASSERT_TRUE(table);
    platform::ui::DocView* view = table_view(*document);
    ASSERT_TRUE(view && view->window());
    EXPECT_EQ(document->doc().tableView(), static_cast<wxView*>(view));
    chart::IndicatorView& indicator = chartView->indicator();
    chart::ChartFrm& chartFrame = *chartView->frame();

    // One row per date column, the date first, then one column per sequence of the tree.
    std::vector<ledra::RealSequence*> sequences;
    std::vector<chart::ChartSeries*> owners;
    chartFrame.GetPropertyTree().CollectSequences(sequences, owners);
    ledra::SequenceSet& set = document->doc().set();
    ASSERT_GT(set.num_dates(), 10);
    ASSERT_GE(sequences.size(), 2u);
    EXPECT_EQ(table->GetRowCount(), set.num_dates());
    EXPECT_EQ(table->GetColumnCount(), static_cast<int>(sequences.size()) + 1);
    const int last = set.num_dates() - 1;
    std::ostringstream date;
    date << ledra::Stock::date(set.datepos(last));
    EXPECT_EQ(cell(*table, last, 0), date.str());
    EXPECT_NE(cell(*table, last, 1), "*");
    // The selection starts at the chart's cursor.
    EXPECT_EQ(table->GetSelectedRow(), indicator.GetCursorColumn());

    // A click on a cell moves the chart's cursor and the tree's selection.
    const int row = table->GetFirstRow() + 2;
    platform::ui::Rect rect;
    table->GetCellRect(rect, row, 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(view->window()->ClientToScreen(wxPoint(rect.left + 4, rect.top + 4)));
    pump(50);
    mouse.MouseClick();
    pump();
    EXPECT_EQ(table->GetSelectedRow(), row);
    EXPECT_EQ(table->GetSelectedColumn(), 2);
    EXPECT_EQ(indicator.GetCursorColumn(), row);
    EXPECT_EQ(chartFrame.GetPropertyTree().SelectedSeries(), owners[1]);

    // Shift+click extends the chart's selection; the table's text then holds only those dates.
    table->GetCellRect(rect, row + 4, 2);
    mouse.MouseMove(view->window()->ClientToScreen(wxPoint(rect.left + 4, rect.top + 4)));
    pump(50);
    mouse.KeyDown(WXK_SHIFT);
    pump(50);
    mouse.MouseClick();
    pump(50);
    mouse.KeyUp(WXK_SHIFT);
    pump();
    EXPECT_EQ(indicator.GetBaseColumn(), row);
    EXPECT_EQ(indicator.GetCursorColumn(), row + 4);
    std::ostringstream text;
    table->WriteTable(text, false);
    const std::string written = text.str();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 5);

    // The chart's cursor moves the table's selection, the tree's its column.
    indicator.SetCursorColumn(row + 3, false);
    EXPECT_EQ(table->GetSelectedRow(), row + 3);
    EXPECT_EQ(table->GetSelectedColumn(), 2);
    chartFrame.GetPropertyTree().SelectItem(owners.back()->treeItem);
    pump(50);
    EXPECT_EQ(table->GetSelectedRow(), row + 3);
    EXPECT_EQ(table->GetSelectedColumn(), static_cast<int>(owners.size()));

    // The menu: the main menu's with the table's commands; 32794 brings the chart forward.
    wxMenuBar* bar = view->GetFrame() ? dynamic_cast<wxFrame*>(view->GetFrame())->GetMenuBar() : nullptr;
    ASSERT_TRUE(bar);
    wxMenu* viewMenu = nullptr;
    ASSERT_TRUE(bar->FindItem(wx_id(kShowChart), &viewMenu));
    EXPECT_EQ(bar->GetLabel(wx_id(kShowChart)), platform::ui::to_wx("チャート(&C)"));
    EXPECT_TRUE(viewMenu->FindItem(wx_id(32771)));
    EXPECT_EQ(bar->GetMenuLabel(bar->FindMenu(platform::ui::to_wx("表示"))), platform::ui::to_wx("表示(&V)"));
    EXPECT_TRUE(bar->FindItem(wx_id(chart::IndicatorTable::kCommandExport)));
    EXPECT_TRUE(bar->FindItem(wx_id(chart::IndicatorTable::kCommandCopy)));
    command(*view->GetFrame(), kShowChart);
    EXPECT_EQ(chart::LumetApp::get().main_frame()->GetActiveChild(), &chartFrame);

    // The table command again brings the same table forward.
    command(chartFrame, kViewTable);
    EXPECT_EQ(table_view(*document), view);
    EXPECT_EQ(chart::LumetApp::get().main_frame()->GetActiveChild(), view->GetFrame());
    EXPECT_EQ(boxes_shown(), "");
}

TEST_F(ChartTable, ClosesAloneOrWithItsChart) {
    // Closed alone, the table leaves the chart open and modified; the chart's cursor then moves
    // with no table.
    ASSERT_TRUE(OpenTable());
    document->Modify(true);
    table_view(*document)->GetFrame()->Close();
    pump();
    EXPECT_FALSE(table_view(*document));
    EXPECT_EQ(document->doc().tableView(), nullptr);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(boxes_shown(), "");
    chartView->indicator().SetCursorColumn(5, false);
    EXPECT_EQ(chartView->indicator().GetCursorColumn(), 5);

    // Opened again, it closes with its chart; so does the document.
    ASSERT_TRUE(OpenTable());
    document->Modify(false);
    chartView->frame()->Close();
    pump(400);
    EXPECT_TRUE(chart::LumetApp::get().doc_manager().GetDocumentsVector().empty());
    EXPECT_EQ(boxes_shown(), "");
}

// A name group steps the open chart: an entry whose remark starts with a date puts the chart's
// cursor on that date (a Saturday: the Friday before), where later updates of the chart keep it.
TEST_F(ChartTable, ANameGroupPutsTheChartCursorOnItsRemarkDate) {
    const fs::path path = folder() / "group.lqn";
    std::ofstream(path) << "1000\t00/00/00\t0\t2025/03/15 決算\n1000\t00/00/00\t0\t\n";
    ASSERT_TRUE(chart::LumetApp::get().OpenDocumentFile(path.string()));
    pump();
    auto* group = dynamic_cast<chart::NameGroupView*>(chart::LumetApp::get().current_name_group());
    ASSERT_TRUE(group);
    chart::IndicatorView& indicator = chartView->indicator();
    ledra::SequenceSet& set = document->doc().set();
    const int friday = ledra::Stock::datepos(ledra::Date(2025, 3, 14));
    ASSERT_GE(friday, 0);

    group->ShowStock(0);
    pump();
    EXPECT_EQ(set.datepos(indicator.GetCursorColumn()), friday);
    EXPECT_EQ(document->doc().cursorPosition(), friday);
    document->UpdateAllViews();
    pump();
    EXPECT_EQ(set.datepos(indicator.GetCursorColumn()), friday);
    // An entry without a date leaves the cursor where it is.
    group->ShowStock(1);
    pump();
    EXPECT_EQ(set.datepos(indicator.GetCursorColumn()), friday);
    EXPECT_EQ(group->GetCurrentIndex(), 1);
    EXPECT_EQ(boxes_shown(), "");
}

} // namespace
