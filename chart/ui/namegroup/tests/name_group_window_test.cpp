// Name groups in real windows under a display (Xvfb in the test command): a .lqn file opened as
// a table in the application's list of groups and the memo dialog. Every wx assertion fails the
// test.
#include "namegroup/memo_dlg.h"
#include "namegroup/name_group_document.h"
#include "namegroup/name_group_view.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/property_sheet.h>
#include <platform/ui/wx_text.h>
#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace chart {
namespace {

// Initialised before main runs, so the registration is done before the first test; the variable
// exists only to make that call.
[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("name_group_window_test");

// A chart that claims to be active with the table maximized, has no pending cursor and ignores
// requests to change it. The tests thus exercise the table without a chart window.
struct NoChart : NameGroupChart {
    bool HasActiveChart() override { return true; }
    bool IsTableMaximized() override { return true; }
    void BringChartToTop() override {}
    NameGroupEntry GetStock() override { return {}; }
    void ReplaceStock(const NameGroupEntry&, const NameGroupEntry&) override {}
    int GetPendingCursor() override { return -1; }
    void SetPendingCursor(int) override {}
    void NewChart(const NameGroupEntry&, int) override {}
};

// Opens documents through a real document manager and template, so each test goes through the
// framework's own open and close paths. `list` and `chart` must outlive the views, which refer to
// both; TearDown therefore closes the documents while these members still exist.
class NameGroupWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves `manager` null, which is why TearDown tests it first.
        if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
        manager = std::make_unique<wxDocManager>(0, false);
        // The template registers itself with the manager, which deletes it; it must not be deleted
        // here.
        new platform::ui::ViewTemplate(
            manager.get(), "NameGroup", "*.lqn", wxEmptyString, "lqn", "NameGroup", wxCLASSINFO(NameGroupDocument),
            [this](wxDocument& document) -> std::unique_ptr<platform::ui::View> {
                auto view = std::make_unique<NameGroupView>(static_cast<NameGroupDocument&>(document), chart, &list,
                                                            platform::Profile("name-group-window-test"));
                // The views are kept as plain pointers in the order they were opened; ownership
                // goes to the framework through the returned pointer.
                views.push_back(view.get());
                return std::unique_ptr<platform::ui::View>(view.release());
            },
            [](wxDocument&, platform::ui::DocView& view) -> wxWindow* {
                auto* frame = new wxFrame(nullptr, wxID_ANY, "group", wxDefaultPosition, wxSize(700, 300));
                view.SetFrame(frame);
                return frame;
            });
    }
    void TearDown() override {
        if (!manager) return;
        // Edited groups would ask to be saved.
        for (wxDocument* document : manager->GetDocumentsVector())
            document->Modify(false);
        // The forced close ignores refusals. Events still pending from it are handled before the
        // manager goes away.
        manager->CloseDocuments(true);
        wxTheApp->ProcessPendingEvents();
        manager.reset();
    }
    // Writes the lines to a file and opens it. The number of views so far goes into the name, so a
    // first and second call use group0.lqn and group1.lqn. Binary mode keeps line ends exactly as
    // given.
    NameGroupView& Open(const std::string& lines) {
        const std::string path = ::testing::TempDir() + "group" + std::to_string(views.size()) + ".lqn";
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the document reads it.
        std::ofstream(path, std::ios::binary) << lines;
        wxDocument* document = manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
        EXPECT_NE(document, nullptr);
        wxTheApp->ProcessPendingEvents();
        return *views.back();
    }
    static std::string Row(NameGroupView& view, int row) {
        std::ostringstream out;
        view.WriteRow(out, row);
        return out.str();
    }

    std::unique_ptr<wxDocManager> manager;
    NoChart chart;
    WindowList<NameGroupWindow> list;
    std::vector<NameGroupView*> views;
};

TEST_F(NameGroupWindows, OpensAFileAsATable) {
    NameGroupView& view = Open("7203\t00/00/00\t0\tmemo\r\n1001\t1\t0\t\r\n");
    // Two entries give three rows, because the entries begin at row 1.
    EXPECT_EQ(view.GetRowCount(), 3);
    EXPECT_EQ(Row(view, 1), "7203\t\t\tMOTOR\t1512.5\t+12.5 \tmemo");
    // Nine bytes are four digits, a tab and two characters of two bytes each in code page 932.
    EXPECT_EQ(Row(view, 2).substr(0, 9), "1001\t当限");
    EXPECT_EQ(list.front(), &view);
    // Opening a second group puts it at the front of the list; focus then brings the first one
    // back.
    NameGroupView& second = Open("72\n");
    EXPECT_EQ(list.front(), &second);
    view.OnSetFocus();
    EXPECT_EQ(list.front(), &view);
}

// The folder carries the extension of a group file, so the template accepts the name and the
// refusal has to come from the document. One warning naming the folder is expected, and no
// document may remain.
TEST_F(NameGroupWindows, AFolderIsNoGroup) {
    const std::string folder = ::testing::TempDir() + "folder.lqn";
    std::filesystem::create_directories(folder);
    testing_support::MessageBoxRecorder boxes;
    EXPECT_EQ(manager->CreateDocument(wxString::FromUTF8(folder), wxDOC_SILENT), nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("folder.lqn"), std::string::npos);
    EXPECT_TRUE(manager->GetDocuments().empty());
    std::filesystem::remove(folder);
}

TEST_F(NameGroupWindows, AnEditedGroupAsksBeforeItCloses) {
    Open("7203\t00/00/00\t0\told\n");
    auto& document = static_cast<NameGroupDocument&>(*manager->GetDocuments()[0]);
    const std::string path = platform::ui::from_wx(document.GetFilename());
    // Reads the file anew at each call, through a path copied beforehand, so it does not depend on
    // the document's state.
    auto file = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The edit goes through the rules object, whose callback marks the document modified; without
    // that mark Close would not ask.
    document.doc().SetRemark(0, "new");
    testing_support::MessageBoxRecorder boxes;
    // Cancel keeps it open and changed; Yes saves and closes it.
    boxes.script({platform::MbAnswer::Cancel, platform::MbAnswer::Yes});
    EXPECT_FALSE(document.Close());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, platform::ui::from_wx(document.GetUserReadableName()) + " への変更を保存しますか?");
    EXPECT_EQ(boxes.boxes()[0].buttons, platform::MbButtons::YesNoCancel);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(file(), "7203\t00/00/00\t0\told\n");
    EXPECT_TRUE(document.Close());
    EXPECT_EQ(file(), "7203\t00/00/00\t0\tnew\n");
}

TEST_F(NameGroupWindows, MemoEditsTheRemarkOnOneLine) {
    NameGroupView& view = Open("7203\t00/00/00\t0\told\n");
    std::string shown;
    // Takes the place of the modal loop, which would wait for a user.
    view.services().runDialog = [&](wxDialog& dialog) {
        auto& memo = static_cast<MemoDlg&>(dialog);
        // InitDialog triggers the transfer that fills the edit, as showing the dialog would.
        memo.InitDialog();
        shown = platform::ui::from_wx(memo.edit()->GetValue());
        EXPECT_FALSE(memo.edit()->IsMultiLine());
        memo.edit()->ChangeValue(platform::ui::to_wx("新しい備考"));
        // What OK does: the edit into the text, then the answer.
        memo.TransferDataFromWindow();
        return static_cast<int>(wxID_OK);
    };
    // The remark is the seventh column, index 6, so 3 pixels past that edge lies inside it. One
    // row height plus 2 pixels falls in row 1, the first entry.
    const auto& edges = view.GetTableLayout().columnEdges;
    const int y = view.GetTableLayout().rowHeight + 2;
    view.OnLButtonDblClk(0, {edges[6] + 3, y});
    EXPECT_EQ(shown, "old");
    auto& document = static_cast<NameGroupDocument&>(*manager->GetDocuments()[0]);
    EXPECT_EQ(document.doc().GetRemark(0), "新しい備考");
    EXPECT_TRUE(document.IsModified());
}

// The insert command runs the dialog twice. The first round enters 9999, which is not found and
// gives one message box; the second must show 9999 again, and ABCD is then accepted.
TEST_F(NameGroupWindows, AnInstrumentNotFoundComesBackAsTyped) {
    NameGroupView& view = Open("7203\t00/00/00\t0\t\n");
    std::vector<std::string> shown;
    view.services().runDialog = [&](wxDialog& dialog) {
        auto& sheet = static_cast<platform::ui::PropertySheet&>(dialog);
        sheet.BeginRun();
        auto* code = dynamic_cast<wxTextCtrl*>(sheet.FindWindow(selection::page_ids::Code));
        // Without the code edit the answer is Cancel, so the test ends in failed expectations and
        // not in a null dereference.
        if (!code) return static_cast<int>(wxID_CANCEL);
        shown.push_back(platform::ui::from_wx(code->GetValue()));
        code->ChangeValue(shown.size() == 1 ? "9999" : "ABCD");
        return static_cast<int>(sheet.Confirm() ? wxID_OK : wxID_CANCEL);
    };
    testing_support::MessageBoxRecorder boxes;
    view.OnCommand(NameGroupTable::CommandInsert);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "9999");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "銘柄が見つかりません。");
    auto& document = static_cast<NameGroupDocument&>(*manager->GetDocuments()[0]);
    // The original entry plus the inserted one. The new entry is at index 0, ahead of 7203.
    ASSERT_EQ(document.doc().GetEntryCount(), 2);
    EXPECT_STREQ(document.doc().GetEntry(0).code.c_str(), "ABCD");
}

} // namespace
} // namespace chart
