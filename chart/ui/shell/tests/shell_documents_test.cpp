// The document templates in a running toolkit: their order and fields, new documents' titles,
// opens through one template, the recent files and closing every document.
#include "shell/ext_mdi_child_wnd.h"
#include "shell/tests/lumet_documents_fixture.h"

#include <platform/paths.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/wx_text.h>
#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using chart::TemplateId;
using platform::ui::from_wx;

class ShellDocuments : public chart::test::LumetDocuments {
protected:
    // Every routed open is recorded and goes to the chart template.
    wxDocument* Route(const wxString& path) override {
        opened_.push_back(path.utf8_string());
        return manager_->open_through(TemplateId::Chart, path);
    }
    void SetUp() override {
        opened_.clear();
        LumetDocuments::SetUp();
    }

    std::vector<std::string> opened_;
};

TEST_F(ShellDocuments, TemplatesComeInTheirOrderWithTheirFields) {
    std::vector<std::string> descriptions;
    for (wxDocTemplate* t : manager_->GetTemplatesVector())
        descriptions.push_back(from_wx(t->GetDescription()) + "|" + from_wx(t->GetFileFilter()) + "|" +
                               from_wx(t->GetDefaultExtension()));
    EXPECT_EQ(descriptions, (std::vector<std::string>{
                                "Lumetra のファイル (*.lq?) |*.lq?|.lq?",
                                "チャート (*.lqg)|*.lqg|.lqg",
                                "Table||",
                                "サヤ|*.lqg|.lqg",
                                "オプション|*.lqg|.lqg",
                                "銘柄群 (*.lqn)|*.lqn|.lqn",
                                "検索条件 (*.lqs)|*.lqs|.lqs",
                                "成績 (*.lqi) |*.lqi|.lqi",
                            }));
}

TEST_F(ShellDocuments, NewDocumentsAreNumberedPerTemplate) {
    struct Case {
        TemplateId id;
        std::string title;
    };
    const Case cases[] = {{TemplateId::Chart, "チャート1"},
                          {TemplateId::Chart, "チャート2"},
                          {TemplateId::Search, "検索1"},
                          {TemplateId::NameGroup, "銘柄群1"}};
    for (const Case& c : cases) {
        wxDocument* document = manager_->create_new(c.id);
        ASSERT_TRUE(document);
        EXPECT_EQ(from_wx(document->GetUserReadableName()), c.title);
        // Its view has had its initial update, as an opened document's has: it shows the
        // document it was made with.
        auto* view = dynamic_cast<platform::ui::DocView*>(document->GetFirstView());
        ASSERT_TRUE(view);
        EXPECT_TRUE(view->view().initialised()) << c.title;
    }
    EXPECT_EQ(manager_->GetDocumentsVector().size(), 4u);
    EXPECT_TRUE(manager_->close_all_documents());
    EXPECT_TRUE(manager_->GetDocumentsVector().empty());
}

TEST_F(ShellDocuments, OpensThroughOneTemplateJoinTheRecentFiles) {
    const fs::path file = fs::path(platform::paths::temp_dir()) / "shell-open.lqg";
    std::ofstream(file) << "x";
    // The same file twice gives two documents; a missing one is reported and not recorded.
    EXPECT_TRUE(manager_->open_through(TemplateId::Chart, wxString::FromUTF8(file.string())));
    EXPECT_TRUE(manager_->open_through(TemplateId::Chart, wxString::FromUTF8(file.string())));
    testing_support::MessageBoxRecorder boxes;
    EXPECT_FALSE(manager_->open_through(TemplateId::SpreadLedger, "/nonexistent/x.lqg"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(manager_->GetDocumentsVector().size(), 2u);
    EXPECT_EQ(manager_->GetFileHistory()->GetCount(), 1u);
    // Every framework open (recent files, dropped files) is routed.
    EXPECT_TRUE(manager_->CreateDocument(wxString::FromUTF8(file.string()), 0));
    EXPECT_EQ(opened_, std::vector<std::string>{file.string()});
    // A name relative to the current folder is opened, and remembered, as an absolute one.
    const fs::path here = fs::current_path();
    fs::current_path(file.parent_path());
    wxDocument* relative = manager_->open_through(TemplateId::Chart, "shell-open.lqg");
    fs::current_path(here);
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->GetFilename().utf8_string(), file.string());
    EXPECT_EQ(manager_->GetFileHistory()->GetHistoryFile(0).utf8_string(), file.string());
    fs::remove(file);
}

TEST_F(ShellDocuments, ADocumentWindowsMenuBarHoldsTheRecentFilesWhileItLives) {
    wxDocument* document = manager_->create_new(TemplateId::NameGroup);
    ASSERT_TRUE(document);
    auto* child = dynamic_cast<chart::ExtMDIChildWnd*>(document->GetFirstView()->GetFrame());
    ASSERT_TRUE(child);
    auto* edit = new wxMenu;
    edit->Append(wxID_COPY, "copy");
    child->set_document_menus(*manager_, {{platform::ui::to_wx("編集(&E)"), edit}});
    wxMenuBar* bar = child->GetMenuBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetMenu(1), edit);
    EXPECT_EQ(from_wx(bar->GetMenuLabel(0)), "ファイル(&F)");
    manager_->AddFileToHistory("/tmp/first.lqn");
    manager_->AddFileToHistory("/tmp/second.lqn");
    // The file menu: the commands on the document, then the recent files in their own group
    // above the exit item, the newest first.
    std::vector<std::string> file;
    for (wxMenuItem* item : bar->GetMenu(0)->GetMenuItems()) {
        const int command = platform::ui::command_id(item->GetId());
        const std::string label = from_wx(item->GetItemLabelText());
        file.push_back(item->IsSeparator()                       ? "-"
                       : label.find(".lqn") != std::string::npos ? label.substr(label.find_last_of("/ ") + 1)
                       : command >= 57600 && command < 57700     ? std::to_string(command)
                                                                 : "");
    }
    file.erase(std::remove(file.begin(), file.end(), ""), file.end());
    EXPECT_EQ(file, (std::vector<std::string>{"57600", "57601", "57602", "57603", "57604", "-", "-", "57607", "57609",
                                              "57606", "-", "second.lqn", "first.lqn", "-", "57665"}));
    // Gone with its window: the recent files go on without it.
    EXPECT_TRUE(manager_->close_all_documents());
    wxTheApp->ProcessIdle();
    manager_->AddFileToHistory("/tmp/third.lqn");
    EXPECT_EQ(manager_->GetFileHistory()->GetCount(), 3u);
}

} // namespace
