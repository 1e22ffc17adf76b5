// The futures edition on the shell, headless: its templates, favourites and keys, and the
// program-wide commands as the main frame and the application route them.
#include "futures_program.h"

#include "rules/program_commands.h"
#include "rules/shell_commands.h"
#include "rules/shell_document_host.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using morvid::CBaseDocument;
using morvid::OpenKey;

// Stands in for the modal dialogs: each call notes its name in shown and returns the answer the
// test put in the matching field. Nothing waits for a user.
struct ScriptedDialogs : morvid::ProgramDialogs {
    std::vector<std::string> shown;
    OpenKey favourite;
    OpenKey open_value;
    int batch = 2;
    void EditFont() override { shown.push_back("font"); }
    void EditOptions(int command) override { shown.push_back("options " + std::to_string(command)); }
    void EditFavourites() override { shown.push_back("favourites"); }
    void EditCodeProperties() override { shown.push_back("code properties"); }
    OpenKey ChooseFavourite() override {
        shown.push_back("choose favourite");
        return favourite;
    }
    OpenKey AskOpenValue() override {
        shown.push_back("open");
        return open_value;
    }
    // The default answer 2 opens no window; a test sets another one to act as a button of the
    // dialog.
    int BatchDialog() override {
        shown.push_back("batch");
        return batch;
    }
};

// The program's windows as the commands see them: what they open and close.
struct RecordingServices : morvid::ShellServices {
    explicit RecordingServices(morvid::PAppProfile& profile) : profile_(profile) {}

    const morvid::ProgramEdition& Edition() const override { return morvid::FuturesProgram(); }
    morvid::PAppProfile& Profile() override { return profile_; }
    morvid::ProgramDialogs& Dialogs() override { return dialogs; }
    // Notes only the template index and the numeric part of the key, and creates nothing. Callers
    // get a null document, so the tests cover commands up to the request to open.
    CBaseDocument* OpenDocument(int template_index, const OpenKey& key, morvid::PContext*) override {
        opened.emplace_back(template_index, key.value);
        return nullptr;
    }
    // The list is filled by the test, which also owns the documents; the service only hands out
    // pointers.
    std::vector<CBaseDocument*> CollectDocuments() override { return documents; }
    void ActivateDocument(CBaseDocument&) override {}
    void CloseDocument(CBaseDocument& document) override { closed.push_back(&document); }
    void PostCommand(morvid::TextSink*, int) override {}
    void BeginWait() override {}
    void EndWait() override {}
    int FrameDays(const CBaseDocument&) override { return 0; }
    ledra::Date FrameDate(const CBaseDocument&) override { return {}; }
    void SetFrameRange(CBaseDocument&, ledra::Date, int) override {}
    const void* ActiveFrame() override { return nullptr; }
    morvid::DocumentHost& Host() override { return host; }
    void UpdateAllDocuments() override {}
    void PostProgramCommand(int) override {}
    void CloseSplash() override {}

    morvid::PAppProfile& profile_;
    // Built from profile_, so it has to be declared after it.
    morvid::DocumentHost host{profile_};
    ScriptedDialogs dialogs;
    std::vector<CBaseDocument*> documents;
    std::vector<std::pair<int, std::int32_t>> opened;
    std::vector<CBaseDocument*> closed;
};

// The method mode sits in the bits above the code: 101 | MODE_1 is 268435456 + 101 = 268435557.
// Mode 0 adds nothing, so 581 stays 581.
constexpr std::int32_t MODE_1 = 1 << 28;

// Runs the commands against the recording services and the shell's own document host. That host is
// built from the profile and the services, so it is declared last and destroyed first.
class FuturesProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the profile is made. 101 and 581 get parameters here, while 103, also a
        // favourite, gets none.
        std::ofstream(std::string(std::getenv("CORVANE_SETTINGS_DIR")) + "/futures.ini", std::ios::binary)
            << "[Params]\r\n101=1,1000,0,32767,1,0,15\r\n581=1,1000,0,32767,1,0,15\r\n";
        profile_ = std::make_unique<morvid::PAppProfile>();
        // 101's step setting runs per contract month.
        morvid::PKizami step;
        // The setting is read first and only its mode changed, so its other values are written
        // back as they were.
        profile_->GetKizami(101, step);
        step.mode = 1;
        ASSERT_TRUE(profile_->SetKizami(101, step, true));
        // The order matters: the favourite commands count from 32901 along this list, and the
        // first entry is the one opened at start.
        profile_->favourites() = {581, 101, 103};
        services_ = std::make_unique<RecordingServices>(*profile_);
        host_ = std::make_unique<morvid::ShellDocumentHost>(*profile_, *services_);
    }
    // The result tells whether the command belongs to the program, not whether something opened:
    // 32904 has no favourite behind it and still gives true.
    bool Run(int command) { return morvid::RunProgramCommand(*services_, *host_, command); }

    std::unique_ptr<morvid::PAppProfile> profile_;
    std::unique_ptr<RecordingServices> services_;
    std::unique_ptr<morvid::ShellDocumentHost> host_;
};

TEST_F(FuturesProgram, EightTemplatesInTheirOrderWithTheirKinds) {
    const morvid::ProgramEdition& edition = morvid::FuturesProgram();
    std::vector<std::pair<int, int>> templates;
    for (const morvid::TemplateSpec& spec : edition.templates)
        templates.emplace_back(spec.resource, spec.kind);
    EXPECT_EQ(templates, (std::vector<std::pair<int, int>>{
                             {164, 2}, {166, 2}, {162, 1}, {160, 1}, {163, 4}, {171, 3}, {168, 5}, {161, 6}}));
    // The index is the place in the list, not the resource number: index 0 is resource 164 with
    // kind 2. Other code opens documents by this index, so the order must not change.
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(edition.TemplateKind(index), templates[static_cast<std::size_t>(index)].second);
    // Any other index opens nothing.
    EXPECT_FALSE(edition.TemplateKind(8));
    EXPECT_FALSE(edition.TemplateKind(-1));
}

TEST_F(FuturesProgram, TheEditionsTexts) {
    const morvid::ProgramEdition& edition = morvid::FuturesProgram();
    EXPECT_EQ(edition.title, "MorvidFutures");
    EXPECT_EQ(edition.caption, "Morvid商品版");
    EXPECT_EQ(edition.instance_name, "_FM_morvidf");
    EXPECT_EQ(edition.about_caption, "Morvid建玉法98について");
    EXPECT_EQ(edition.about_product, "Morvid建玉法98 商品版");
    EXPECT_EQ(edition.version, "Version 1.2");
    EXPECT_EQ(edition.String(morvid::IDS_MONTH_MARKS), "①②③④⑤⑥⑦⑧⑨⑩⑪⑫");
    // Twelve marks in 24 bytes are two bytes each; in UTF-8 they would take three each, 36 in all.
    EXPECT_EQ(edition.String(morvid::IDS_MONTH_MARKS).size(), 24u);
}

TEST_F(FuturesProgram, FavouritesCarryTheirMethodModes) {
    const std::vector<morvid::FavouriteItem> favourites = morvid::FuturesProgram().favourites(*profile_);
    ASSERT_EQ(favourites.size(), 3u);
    EXPECT_EQ(favourites[0].key.value, 581);
    EXPECT_EQ(favourites[0].label, "581  581 futures 標準モード");
    // The mode set for 101 in SetUp shows twice, in the key's upper bits and in the label; 581
    // keeps the plain code and the standard label.
    EXPECT_EQ(favourites[1].key.value, 101 | MODE_1);
    EXPECT_EQ(favourites[1].label, "101  甲先物 限月別モード");
    EXPECT_EQ(favourites[2].key.value, 103);
}

TEST_F(FuturesProgram, FavouriteCommandsOpenTheMethodChart) {
    struct Case {
        // The command less 32901 is the place in the favourites: 32902 gives place 1, code 101
        // with its mode. All of them open template 0.
        int command;
        std::int32_t value;
    } cases[] = {{32901, 581}, {32902, 101 | MODE_1}, {32903, 103}};
    for (const Case& c : cases) {
        services_->opened.clear();
        EXPECT_TRUE(Run(c.command));
        EXPECT_EQ(services_->opened, (std::vector<std::pair<int, std::int32_t>>{{0, c.value}})) << c.command;
    }
    // A command past the favourites opens nothing.
    services_->opened.clear();
    EXPECT_TRUE(Run(32904));
    EXPECT_TRUE(services_->opened.empty());
}

TEST_F(FuturesProgram, CommandsOpenTheirDocuments) {
    struct Case {
        int command;
        int favourite;     // the choice dialog's answer
        // 0 and 0x10000 open nothing. A plain 101 from this dialog is opened as it is, while the
        // same code from the favourite dialog carries its mode, because that key comes from
        // key_of_code.
        std::int32_t open; // the open dialog's answer: a number, as every key of this edition
        // Matters for 57600 alone: with 1 it opens the first favourite, with 0 nothing.
        int auto_open;
        std::vector<std::pair<int, std::int32_t>> opened;
    } cases[] = {
        {32779, 0, 0, 1, {{4, 0}}},
        {34100, 0, 0, 1, {{4, 1}}},
        {57600, 0, 0, 1, {{0, 581}}},
        {57600, 0, 0, 0, {}},
        {32965, 101, 0, 1, {{0, 101 | MODE_1}}},
        {32965, 0, 0, 1, {}},
        {57601, 0, 101, 1, {{0, 101}}},
        {57601, 0, 0x10000, 1, {}},
        {57601, 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        services_->opened.clear();
        // An empty key plays a cancelled choice, after which the command must open nothing but
        // still count as handled.
        services_->dialogs.favourite =
            c.favourite > 0 ? morvid::FuturesProgram().key_of_code(*profile_, c.favourite) : OpenKey{};
        services_->dialogs.open_value = OpenKey{c.open, {}};
        int auto_open = c.auto_open;
        // Stored anew for each case, so the 0 of one row does not reach the next.
        profile_->AutoOpen(auto_open, true);
        EXPECT_TRUE(Run(c.command));
        EXPECT_EQ(services_->opened, c.opened) << c.command;
    }
}

TEST_F(FuturesProgram, DialogCommandsReachTheirDialogs) {
    for (int command : {32772, 32794, 34200, 32799, 32807, 32805})
        EXPECT_TRUE(Run(command)) << command;
    // 32794 and 34200 share one dialog and differ only in the command number handed to it.
    EXPECT_EQ(services_->dialogs.shown, (std::vector<std::string>{"font", "options 32794", "options 34200",
                                                                  "favourites", "code properties", "batch"}));
    // The batch dialog's scan button opens the scan's window (template 6).
    services_->dialogs.batch = 1029;
    EXPECT_TRUE(Run(32805));
    // The dialog's answer is passed on as the key's value. The single entry also shows that the
    // earlier run, answered with 2, opened nothing.
    EXPECT_EQ(services_->opened, (std::vector<std::pair<int, std::int32_t>>{{6, 1029}}));
    // The window-only commands are not these.
    for (int command : {34103, 57664, 57667, 34107, 12345})
        EXPECT_FALSE(Run(command)) << command;
}

TEST_F(FuturesProgram, CloseAllClosesEveryDocument) {
    // The documents live on the stack and the recording service only notes the pointers, so
    // closing them does not delete them.
    morvid::CBaseDocument first(*host_), second(*host_);
    services_->documents = {&first, &second};
    EXPECT_TRUE(Run(32777));
    EXPECT_EQ(services_->closed, (std::vector<CBaseDocument*>{&first, &second}));
}

TEST_F(FuturesProgram, TheDocumentsHostOpensThroughTheWindowsAndTitlesItsBoxes) {
    // The recorder has to exist before the box is raised, as it takes the place of a real message
    // box.
    testing_support::MessageBoxRecorder boxes;
    host_->Box("text", platform::MbButtons::Ok, platform::MbIcon::Warning, -1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "MorvidFutures");
    // The value goes through whole, mode bits included, and the template index is unchanged.
    host_->OpenDocument(3, 101 | MODE_1, nullptr);
    EXPECT_EQ(services_->opened, (std::vector<std::pair<int, std::int32_t>>{{3, 101 | MODE_1}}));
}

} // namespace
