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
#include <platform/ui/doc_view.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/frame.h>

#include <cstdlib>
#include <string>

namespace chart {
namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override { testing_support::start_wx_in_process("ledger_window_test"); }
    void TearDown() override { testing_support::end_wx_in_process(); }
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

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
    Archive ar;
    BinaryDocumentHeader::write(ar, DocumentKind::SpreadLedger);
    settings.Write(ar);
    auto* chosen = new platform::ui::ViewTemplate(
        manager, "spread", "*.lqg", ".lqg", "Spread", "Spread", wxCLASSINFO(SpreadLedgerDocument),
        &SpreadLedgerDocument::MakeTable,
        SpreadFrm::Factory([this](wxDocument& d, wxView& v) { return ChildFrame(d, v); }));
    wxDocument* document = Open(chosen, TempFile("ledger.lqs", ar.bytes()));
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

    // A right press selects the cell under it first.
    platform::ui::Rect cell;
    table.GetCellRect(cell, 1, 3);
    wxMouseEvent press(wxEVT_RIGHT_DOWN);
    press.SetPosition(wxPoint(cell.left + 2, cell.top + 2));
    tableView->window()->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(table.GetSelectedRow(), 1);
    EXPECT_EQ(table.GetSelectedColumn(), 3);
}

} // namespace
} // namespace chart
