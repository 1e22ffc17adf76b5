// Both ledgers as real windows under a display (Xvfb in the test command), opened from files:
// the option table in its frame, the spread table beside the month chart. Every wx assertion
// fails the test.
#include "ledgers/ledger_windows.h"
#include "ledgers/option_ledger_document.h"
#include "ledgers/spread_frm.h"
#include "ledgers/spread_ledger_document.h"
#include "search/option_table.h"
#include "search/spread_table.h"

#include "model/binary_document_header.h"

#include <platform/file_io.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace chart {
namespace {

[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("ledger_window_test");

void pump() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

std::string TempFile(const char* name, const std::string& bytes) {
    const char* dir = std::getenv("TMPDIR");
    const std::string path = std::string(dir ? dir : "/tmp") + "/" + name;
    EXPECT_TRUE(platform::replace_file(path, bytes, 0600));
    return path;
}

struct LedgerWindows : ::testing::Test {
    wxFrame* top = nullptr;
    wxDocManager* manager = nullptr;
    void SetUp() override {
        if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
        top = new wxFrame(nullptr, wxID_ANY, "ledgers", wxDefaultPosition, wxSize(900, 600));
        top->Show();
        manager = new wxDocManager(0, false);
    }
    void TearDown() override {
        if (manager) {
            manager->CloseDocuments(true);
            delete manager;
        }
        if (top) top->Destroy();
        pump();
    }
    wxWindow* ChildFrame(wxDocument& document, wxView& view) {
        auto* frame =
            new wxDocChildFrame(&document, &view, top, wxID_ANY, "ledger", wxDefaultPosition, wxSize(800, 500));
        return frame;
    }
    wxDocument* Open(platform::ui::ViewTemplate* chosen, const std::string& path) {
        wxDocument* document = chosen->CreateDocument(path, 0);
        if (!document) return nullptr;
        if (!document->OnOpenDocument(path)) {
            document->DeleteAllViews();
            return nullptr;
        }
        for (wxView* view : document->GetViewsVector())
            if (auto* docView = dynamic_cast<platform::ui::DocView*>(view)) docView->initial_update();
        pump();
        return document;
    }
    // A spread ledger opened from a file of `settings`, with its table and month chart in a
    // document window (given back in `frame` when asked).
    wxDocument* OpenSpreadLedger(const SpreadLedgerSettings& settings, const char* name, wxFrame** frame = nullptr) {
        Archive ar;
        BinaryDocumentHeader::write(ar, DocumentKind::SpreadLedger);
        settings.Write(ar);
        auto* chosen = new platform::ui::ViewTemplate(
            manager, "spread", "*.lqg", ".lqg", "Spread", "Spread", wxCLASSINFO(SpreadLedgerDocument),
            &SpreadLedgerDocument::MakeTable, SpreadFrm::Factory([this, frame](wxDocument& d, wxView& v) {
                wxWindow* made = ChildFrame(d, v);
                if (frame) *frame = static_cast<wxFrame*>(made);
                return made;
            }));
        return Open(chosen, TempFile(name, ar.bytes()));
    }
};

TEST_F(LedgerWindows, OptionLedgerOpensItsTable) {
    OptionLedgerSettings settings;
    settings.SetCode(ledra::StockCode("1001"));
    settings.delivery = ledra::Date(2008, 6, 13);
    Archive ar;
    BinaryDocumentHeader::write(ar, DocumentKind::OptionLedger);
    settings.Write(ar);
    auto* chosen = new platform::ui::ViewTemplate(
        manager, "option", "*.lqg", ".lqg", "Option", "Option", wxCLASSINFO(OptionLedgerDocument),
        &OptionLedgerDocument::MakeTable,
        OptionLedgerDocument::Frame([this](wxDocument& d, wxView& v) { return ChildFrame(d, v); }));
    wxDocument* document = Open(chosen, TempFile("ledger.lqo", ar.bytes()));
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<platform::ui::DocView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    auto& table = dynamic_cast<OptionTable&>(view->view());
    EXPECT_EQ(table.GetRowCount(), 4 + 3);
    EXPECT_EQ(table.GetSelectedRow(), 0);
    EXPECT_GT(view->window()->GetClientSize().x, 0);

    // A right press selects the cell under it first.
    platform::ui::Rect cell;
    table.GetCellRect(cell, 3, 1);
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    press.SetPosition(wxPoint(cell.left + 2, cell.top + 2));
    press.SetEventObject(view->window());
    view->window()->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(table.GetSelectedRow(), 3);
    EXPECT_EQ(table.GetSelectedColumn(), 1);
}

TEST_F(LedgerWindows, SpreadLedgerShowsTheMonthChartBesideTheTable) {
    SpreadLedgerSettings settings;
    settings.SetCode(0, ledra::StockCode("1001"));
    settings.SetCode(1, ledra::StockCode("1002"));
    settings.legCount = 2;
    settings.ratio2 = 2;
    wxDocument* document = OpenSpreadLedger(settings, "ledger.lqs");
    ASSERT_NE(document, nullptr);
    platform::ui::DocView* tableView = nullptr;
    SpreadPositionDocView* chartView = nullptr;
    for (wxView* view : document->GetViewsVector()) {
        if (!tableView) tableView = dynamic_cast<platform::ui::DocView*>(view);
        if (!chartView) chartView = dynamic_cast<SpreadPositionDocView*>(view);
    }
    ASSERT_NE(tableView, nullptr);
    ASSERT_NE(chartView, nullptr);
    auto* splitter = dynamic_cast<SpreadSplitter*>(tableView->window()->GetParent());
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSashPosition(), SpreadFrm::LeftPaneWidth);
    auto& table = dynamic_cast<SpreadTable&>(tableView->view());
    const SpreadDoc& doc = dynamic_cast<SpreadLedgerDocument&>(*document).doc();
    EXPECT_EQ(doc.currentDate(), doc.numDates() - 1);
    EXPECT_EQ(table.GetRowCount(), 2 * doc.ActiveContracts(0) + doc.ActiveContracts(1) + 5);
    EXPECT_GT(chartView->view().columns().count(), 0);

    // A right press selects the cell under it first (the last column: at the newest day each
    // leg trades one month).
    const int last = table.GetColumnCount() - 1;
    ASSERT_GE(last, 2);
    platform::ui::Rect cell;
    table.GetCellRect(cell, 1, last);
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    press.SetPosition(wxPoint(cell.left + 2, cell.top + 2));
    tableView->window()->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(table.GetSelectedRow(), 1);
    EXPECT_EQ(table.GetSelectedColumn(), last);
}

TEST_F(LedgerWindows, MenuBarItemsFollowTheLedger) {
    // A one-leg ledger: no second leg's view, ratio or swap; at the newest day no next day.
    SpreadLedgerSettings settings;
    settings.SetCode(0, ledra::StockCode("1001"));
    settings.legCount = 1;
    settings.view = 0;
    wxFrame* child = nullptr;
    wxDocument* document = OpenSpreadLedger(settings, "menus.lqs", &child);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(child, nullptr);
    // The document window's menu as the program gives it: the ledger's commands, the views as
    // radio items.
    auto* menu = new wxMenu;
    for (int command : {32802, 32803, 32804})
        menu->AppendRadioItem(platform::ui::wx_id(command), wxString::Format("%d", command));
    for (int command : {32786, 32791, 32796, 32806, 32831, 32800})
        menu->Append(platform::ui::wx_id(command), wxString::Format("%d", command));
    auto* bar = new wxMenuBar;
    bar->Append(menu, "edit");
    child->SetMenuBar(bar);
    // What the toolkit does as the menu opens: it asks the window for each item's state.
    const auto opened = [&] { menu->UpdateUI(child->GetEventHandler()); };
    opened();
    const struct {
        int command;
        bool enabled;
    } states[] = {{32804, false}, {32786, false}, {32791, true}, {32806, false}, {32831, false}};
    for (const auto& state : states)
        EXPECT_EQ(menu->IsEnabled(platform::ui::wx_id(state.command)), state.enabled) << state.command;
    EXPECT_TRUE(menu->IsChecked(platform::ui::wx_id(32803)));
    EXPECT_FALSE(menu->IsChecked(platform::ui::wx_id(32802)));

    // The block view chosen elsewhere (the context menu): the mark follows at the next opening.
    SpreadDoc& doc = dynamic_cast<SpreadLedgerDocument&>(*document).doc();
    ASSERT_TRUE(doc.OnCommand(32802));
    doc.SetDate(doc.numDates() - 2);
    opened();
    EXPECT_TRUE(menu->IsChecked(platform::ui::wx_id(32802)));
    EXPECT_TRUE(menu->IsEnabled(platform::ui::wx_id(32786)));
}

// The pens' pure colours: a drawn pixel of one is that channel, at least 64 above the other two
// (a slanted line's edge pixels are blended with the white behind it).
enum class Tint { Red, Blue };

// Whether a pixel within `reach` of (x, y) shows the tint (a line may fall on either side of a
// half pixel).
bool TintNear(const wxImage& image, int x, int y, Tint tint, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight()) continue;
            const int r = image.GetRed(px, py), g = image.GetGreen(px, py), b = image.GetBlue(px, py);
            const int own = tint == Tint::Red ? r : b, other = std::max(g, tint == Tint::Red ? b : r);
            if (own - other >= 64) return true;
        }
    return false;
}

TEST_F(LedgerWindows, MonthChartDrawsEachLegsLineAndMarkers) {
    // Pens the chart cannot draw anything else in: the first leg red, the second blue.
    const platform::Profile& profile = LedgerWindowsEnvironment::Get().Profile();
    profile.write_string("Chart", "Series1Pen", "0 1 0x0000ff 0 2 0x0000ff");
    profile.write_string("Chart", "Series2Pen", "0 1 0xff0000 0 2 0xff0000");
    const Tint tints[2] = {Tint::Red, Tint::Blue};
    SpreadLedgerSettings settings;
    settings.SetCode(0, ledra::StockCode("1001"));
    settings.SetCode(1, ledra::StockCode("1004"));
    settings.legCount = 2;
    wxDocument* document = OpenSpreadLedger(settings, "month.lqs");
    ASSERT_NE(document, nullptr);
    SpreadPositionDocView* chartView = nullptr;
    for (wxView* view : document->GetViewsVector())
        if (!chartView) chartView = dynamic_cast<SpreadPositionDocView*>(view);
    ASSERT_NE(chartView, nullptr);
    // A day on which both legs trade several months.
    SpreadDoc& doc = dynamic_cast<SpreadLedgerDocument&>(*document).doc();
    for (int i = 0; i < doc.numDates(); ++i)
        if (doc.dates().date(i) == ledra::Date(2008, 6, 5)) doc.SetDate(i);
    platform::ui::update_all_views(*document, nullptr, 1);
    ASSERT_EQ(doc.dates().date(doc.currentDate()), ledra::Date(2008, 6, 5));
    // A window wide enough for every month of the chart.
    wxWindow* window = chartView->window();
    wxWindow* frame = wxGetTopLevelParent(window);
    frame->SetSize(wxSize(1000, 600));
    frame->Raise();
    window->Refresh();
    testing_support::pump_wx_events(400);

    SpreadPositionView& view = chartView->view();
    ChartPane* pane = view.GetFirstPane();
    ASSERT_NE(pane, nullptr);
    const wxImage shown = testing_support::capture_client(window);
    const int w = view.GetColumnWidth();
    for (int leg = 0; leg < 2; ++leg) {
        SpreadPositionSeries* series = view.series(leg);
        ASSERT_NE(series, nullptr);
        int points = 0;
        std::optional<std::pair<int, int>> previous;
        for (int column = 0; column < view.columns().count(); ++column) {
            double value = 0;
            if (!series->ValueAt(value, column)) continue;
            const int x = view.ColumnToX(column) + w / 2, y = pane->ValueToY(value);
            ASSERT_LT(x, shown.GetWidth()) << "leg " << leg << " column " << column << " is not shown";
            ++points;
            // The square marker's left edge, and the line between this point and the one before.
            EXPECT_TRUE(TintNear(shown, x - w / 8, y, tints[leg])) << "leg " << leg << " column " << column;
            if (previous) {
                const int mx = (previous->first + x) / 2, my = (previous->second + y) / 2;
                EXPECT_TRUE(TintNear(shown, mx, my, tints[leg], 2))
                    << "leg " << leg << " line into column " << column << " at " << mx << "," << my;
            }
            previous = std::make_pair(x, y);
        }
        EXPECT_GE(points, 2) << "leg " << leg;
    }
}

} // namespace
} // namespace chart
