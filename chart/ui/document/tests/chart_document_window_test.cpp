// The chart document's toolkit side under a display (Xvfb in the test command) over the five-day
// market: the two sheets with the real instrument and colour pages, and the wxDocument adapter
// creating, saving and opening charts. Every wx assertion fails the test.
#include "document/chart_document.h"
#include "model/series_factory.h"
#include "model/tests/chart_doc_fakes.h"

#include <platform/settings_store.h>
#include <platform/ui/framework_texts.h>
#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/init.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace chart::document {
namespace {

[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("chart_document_window_test");

// Stands in for the step page until the real one exists.
class StepPage : public platform::ui::PropertyPage {
public:
    StepPage() : PropertyPage("新規チャート") {}
    void CreateControls() override {}
    int step = 2;
};

struct Pages : ChartSheetPages {
    platform::Profile profile{"lumet-document-window-test"};
    UserIndicatorList users;
    Pages() { users.assign({}); }
    platform::ui::PropertyPage* CreateStepPage() override { return new StepPage; }
    int ChosenStep(platform::ui::PropertyPage& page) override { return static_cast<StepPage&>(page).step; }
    bool ChosenNoAskAgain(platform::ui::PropertyPage&) override { return false; }
    std::unique_ptr<selection::NameSelectionPage> CreateNamePage(int step) override {
        return std::make_unique<selection::NameSelectionPage>(profile, step, selection::PageVariant::Full,
                                                              IndicatorComboBox::Loader{}, users);
    }
};

// The step is asked when no pending kind is set; a changed chart asks before it closes.
struct Preferences : test::ChartPreferences {
    Preferences() {
        noAskChartStep = 0;
        confirmModification = true;
    }
};

// One scripted showing: what the book held, then the user's edits; OK when the page accepts.
struct Showing {
    std::function<void(platform::ui::PropertySheet&)> edit;
};

class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    }
    // Runs each showing in turn: records the book's page count, applies the edit and confirms.
    SheetRunner Script(std::vector<Showing> showings) {
        return [this, showings = std::move(showings)](platform::ui::PropertySheet& sheet) mutable {
            pageCounts.push_back(sheet.GetPageCount());
            if (showings.empty()) return static_cast<int>(wxID_CANCEL);
            Showing next = std::move(showings.front());
            showings.erase(showings.begin());
            sheet.BeginRun();
            if (next.edit) next.edit(sheet);
            return sheet.Confirm() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
        };
    }
    static void Code(platform::ui::PropertySheet& sheet, const char* code) {
        auto* page = dynamic_cast<selection::NameSelectionPageWindow*>(sheet.GetPage(0));
        ASSERT_NE(page, nullptr);
        page->controls().set_text(selection::page_ids::Code, code);
    }

    // The four prices, whatever the last choice was.
    static void FirstIndicator(platform::ui::PropertySheet& sheet) {
        auto* page = dynamic_cast<selection::NameSelectionPageWindow*>(sheet.GetPage(0));
        auto* list = dynamic_cast<wxChoice*>(page->FindWindow(selection::page_ids::Indicator));
        ASSERT_NE(list, nullptr);
        list->SetSelection(0);
        wxCommandEvent event(wxEVT_CHOICE, list->GetId());
        event.SetEventObject(list);
        event.SetInt(0);
        list->GetEventHandler()->ProcessEvent(event);
    }

    Pages pages;
    std::vector<int> pageCounts;
    testing_support::MessageBoxRecorder boxes;
};

TEST_F(DocumentWindow, SheetsReturnTheirChoices) {
    int step = 0;
    bool noAsk = true;
    EXPECT_TRUE(AskChartStep(nullptr, pages, step, noAsk, Script({Showing{}})));
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(noAsk);

    SeriesSheet sheet(nullptr, pages,
                      Script({Showing{[](auto& s) { Code(s, "1301"); }}, Showing{[](auto& s) { Code(s, "7203"); }}}));
    SeriesSheetChoice choice;
    choice.presetInstrument = choice.presetColours = true;
    choice.id = 46;
    choice.parameters[0] = 1;
    choice.screenAutomatic = false;
    choice.screenColour = 0x00FF00;
    choice.screenWidth = 2;
    ASSERT_TRUE(sheet.Show(choice, 0));
    EXPECT_STREQ(choice.instrument.code.c_str(), "1301");
    EXPECT_EQ(choice.id, 46);
    EXPECT_FALSE(choice.screenAutomatic);
    EXPECT_EQ(choice.screenColour, 0x00FF00u);

    // The spread's second showing: second-stock mode, no colour page, the pens kept.
    choice.secondInstrument = true;
    choice.colourPage = false;
    ASSERT_TRUE(sheet.Show(choice, 0));
    EXPECT_STREQ(choice.instrument.code.c_str(), "7203");
    EXPECT_EQ(choice.screenWidth, 2);
    EXPECT_EQ(pageCounts, (std::vector<int>{1, 2, 1}));
}

class Adapter : public DocumentWindow {
protected:
    Preferences preferences;
    PriceSources sources{preferences};
    wxDocManager manager;

    void SetUp() override {
        DocumentWindow::SetUp();
        ChartDocumentEnvironment environment;
        environment.preferences = &preferences;
        environment.maker = FactorySeriesMaker(sources, preferences, nullptr);
        environment.pages = &pages;
        ChartDocument::SetEnvironment(std::move(environment));
    }
    void TearDown() override { ChartDocument::SetEnvironment({}); }
    void Run(SheetRunner run) { ChartDocument::Environment().run = std::move(run); }
    static std::string Temporary(const char* name) {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/" + name;
    }
};

TEST_F(Adapter, NewSaveAndOpen) {
    Run(Script({Showing{[](auto& s) {
        Code(s, "1301");
        FirstIndicator(s);
    }}}));
    auto created = std::make_unique<ChartDocument>();
    ASSERT_TRUE(created->OnNewDocument());
    EXPECT_TRUE(created->IsModified());
    ASSERT_EQ(created->doc().pending().PaneCount(), 1);
    const std::string file = Temporary("new.lqg");
    ASSERT_TRUE(created->OnSaveDocument(file));

    auto opened = std::make_unique<ChartDocument>();
    ASSERT_TRUE(opened->OnOpenDocument(file));
    EXPECT_FALSE(opened->IsModified());
    EXPECT_EQ(opened->doc().pending().SeriesCount(0), 1);

    // A missing file, and one of another kind: the framework's texts; no document.
    for (const auto& [name, bytes, text] :
         {std::tuple<std::string, std::string, std::string>{
              Temporary("missing.lqg"), "", platform::ui::framework_texts::file_not_found(Temporary("missing.lqg"))},
          {Temporary("other.lqg"), "not a chart\n", platform::ui::framework_texts::ArchiveBadIndex}}) {
        if (!bytes.empty()) std::ofstream(name, std::ios::binary) << bytes;
        boxes.clear();
        auto failed = std::make_unique<ChartDocument>();
        EXPECT_FALSE(failed->OnOpenDocument(name));
        ASSERT_FALSE(boxes.boxes().empty());
        EXPECT_EQ(boxes.boxes().front().text, text);
        EXPECT_TRUE(failed->doc().pending().empty());
    }
}

} // namespace
} // namespace chart::document
