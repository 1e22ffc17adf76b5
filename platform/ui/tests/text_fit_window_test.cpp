// The text-fit check every window test runs: a text wider or taller than its box, or a box
// partly outside its parent, is reported with its text and both sizes; texts that fit are not.
#include <platform/ui/bar_font.h>
#include <platform/ui/text_fit.h>
#include <platform/ui/wx_text.h>

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

namespace {

bool reported(const std::vector<std::string>& cut, const std::string& kind, const std::string& text) {
    for (const std::string& line : cut)
        if (line.rfind(kind + " \"" + text + "\" needs ", 0) == 0) return true;
    return false;
}

TEST(TextFit, ReportsWhatIsCutAndNothingElse) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    using platform::ui::to_wx;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fit", wxPoint(10, 10), wxSize(400, 300));
    auto* panel = new wxPanel(frame);
    new wxStaticText(panel, wxID_ANY, to_wx("立会日数を入れ、ＯＫを左クリックしてください"), wxPoint(5, 5),
                     wxSize(80, 20), wxST_NO_AUTORESIZE);
    new wxStaticText(panel, wxID_ANY, to_wx("銘柄"), wxPoint(5, 40));
    new wxButton(panel, wxID_ANY, to_wx("終了"), wxPoint(5, 70));
    new wxButton(panel, wxID_ANY, to_wx("実行してください"), wxPoint(120, 70), wxSize(40, 30));
    new wxTextCtrl(panel, wxID_ANY, to_wx("1000 デモ総合指数"), wxPoint(5, 120), wxSize(60, -1));
    new wxTextCtrl(panel, wxID_ANY, "12", wxPoint(120, 120), wxSize(80, -1));
    // Half of it beyond the panel's right edge.
    new wxStaticText(panel, wxID_ANY, "edge", wxPoint(380, 160));
    auto* tree = new wxTreeCtrl(panel, wxID_ANY, wxPoint(5, 160), wxSize(70, 100));
    const wxTreeItemId root = tree->AddRoot("root");
    tree->AppendItem(root, to_wx("東証株価指数 日足 終値"));
    tree->AppendItem(root, "a");
    tree->ExpandAll();
    auto* status = frame->CreateStatusBar();
    status->SetFont(wxFontInfo(14).Bold());
    frame->SetStatusText(to_wx("レディ"));
    frame->Show();
    testing_support::pump_wx_events(300);

    const std::vector<std::string> cut = platform::ui::cut_texts(frame);
    std::string all;
    for (const auto& line : cut)
        all += line + "\n";
    EXPECT_TRUE(reported(cut, "label", "立会日数を入れ、ＯＫを左クリックしてください")) << all;
    EXPECT_TRUE(reported(cut, "label", "実行してください")) << all;
    EXPECT_TRUE(reported(cut, "edit", "1000 デモ総合指数")) << all;
    EXPECT_TRUE(reported(cut, "label", "edge")) << all;
    EXPECT_TRUE(reported(cut, "tree item", "東証株価指数 日足 終値")) << all;
    EXPECT_FALSE(reported(cut, "label", "銘柄")) << all;
    EXPECT_FALSE(reported(cut, "label", "終了")) << all;
    EXPECT_FALSE(reported(cut, "edit", "12")) << all;
    EXPECT_FALSE(reported(cut, "tree item", "a")) << all;
    // The status bar kept the height of the font it was made with, until the font is given as
    // the programs' font command gives it.
    EXPECT_TRUE(reported(cut, "status pane", "レディ")) << all;
    platform::ui::set_bar_font(*frame, wxFontInfo(14).Bold());
    testing_support::pump_wx_events(200);
    EXPECT_FALSE(reported(platform::ui::cut_texts(frame), "status pane", "レディ"));
    frame->Destroy();
    testing_support::pump_wx_events(50);
}

} // namespace
