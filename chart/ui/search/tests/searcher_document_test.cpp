// Template 149 in a running toolkit: new documents, saving and opening .lqs files.
#include "search/searcher_document.h"
#include "shell/tests/lumet_documents_fixture.h"

#include <platform/paths.h>
#include <platform/ui/wx_text.h>
#include <testing/message_box_recorder.h>
#include <testing/suite_program.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using chart::TemplateId;
using platform::ui::from_wx;

class SearcherDocumentTest : public chart::test::LumetDocuments {
protected:
    wxDocument* Route(const wxString& path) override { return manager_->open_through(TemplateId::Search, path); }
};

// The steps build on each other: the file written first is opened later, then cut short and opened
// again. The created and the opened document both stay open to the end, which is why the last
// count is 2.
TEST_F(SearcherDocumentTest, NewSavedAndOpened) {
    auto* made = dynamic_cast<chart::SearcherDocument*>(manager_->create_new(TemplateId::Search));
    ASSERT_TRUE(made);
    EXPECT_EQ(from_wx(made->GetUserReadableName()), "検索1");
    EXPECT_EQ(made->searcher().GetConditionCount(), 1);
    // Before the document has a file, its results are named after its title and carry no
    // directory.
    EXPECT_EQ(made->searcher().ResultPath(chart::RunKind::Search), reinterpret_cast<const char*>(u8"検索1結果.lqn"));

    const fs::path file = fs::path(platform::paths::temp_dir()) / "cond.lqs";
    ASSERT_TRUE(made->DoSaveDocument(wxString::FromUTF8(file.string())));
    // A document with one condition takes 120 bytes, the size the cut below is measured against.
    EXPECT_EQ(fs::file_size(file), 120u);

    // Saved under a name by the framework (Save As), its results are named after that file.
    const fs::path named = fs::path(platform::paths::temp_dir()) / "s1.lqs";
    ASSERT_TRUE(made->OnSaveDocument(wxString::FromUTF8(named.string())));
    EXPECT_EQ(made->searcher().ResultPath(chart::RunKind::Search),
              (fs::path(platform::paths::temp_dir()) / reinterpret_cast<const char*>(u8"s1結果.lqn")).string());
    fs::remove(named);

    // Reading back the condition's text shows that the condition itself survived the file. The
    // results of this document follow its file name: cond.lqs gives cond結果, with .lqi for an
    // Inspect run where a Search run has .lqn.
    auto* opened = dynamic_cast<chart::SearcherDocument*>(manager_->CreateDocument(wxString::FromUTF8(file.string())));
    ASSERT_TRUE(opened);
    EXPECT_EQ(from_wx(opened->GetUserReadableName()), "cond.lqs");
    EXPECT_EQ(opened->searcher().GetConditionText(0), "出来高が 1000より 大きい");
    EXPECT_EQ(opened->searcher().ResultPath(chart::RunKind::Inspect),
              (fs::path(platform::paths::temp_dir()) / reinterpret_cast<const char*>(u8"cond結果.lqi")).string());

    // A cut file is refused with a message and opens nothing.
    const std::string whole = testing_support::read_whole_file(file.string());
    // Only 50 of the 120 bytes are kept. The stream is a temporary that closes at the end of this
    // statement, so the short file is fully written before CreateDocument reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, 50);
    // The recorder has to exist before the failing open, since it can only count boxes shown
    // during its lifetime.
    testing_support::MessageBoxRecorder boxes;
    EXPECT_FALSE(manager_->CreateDocument(wxString::FromUTF8(file.string())));
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(manager_->GetDocumentsVector().size(), 2u);
    fs::remove(file);
}

} // namespace
