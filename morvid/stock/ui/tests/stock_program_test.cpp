// The stock edition headless: its templates and keys, the program-wide commands over code texts,
// its host's opening by code, and what its charts read of the stock documents.
#include "stock_charts.h"
#include "stock_program.h"

#include "rules/program_commands.h"
#include "stock/data/stock_hiashi_data.h"
#include "stock/docs/stock_documents.h"
#include "stock/settings/stock_profile.h"
#include "stock/tests/stock_market.h"
#include "stock/tests/stock_test_host.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using morvid::CBaseDocument;
using morvid::OpenKey;
using namespace morvid::stock;

// Answers each question with the key a test has put in. A default key is the answer of a dialog
// that was given up, and the commands then open nothing.
struct ScriptedDialogs : morvid::ProgramDialogs {
    OpenKey favourite;
    OpenKey open_value;
    void EditFont() override {}
    void EditOptions(int) override {}
    void EditFavourites() override {}
    void EditCodeProperties() override {}
    OpenKey ChooseFavourite() override { return favourite; }
    OpenKey AskOpenValue() override { return open_value; }
    int BatchDialog() override { return 2; }
};

// What the commands open.
struct RecordingServices : morvid::ShellServices {
    explicit RecordingServices(morvid::PAppProfile& profile) : profile_(profile) {}
    // The real edition is used, so the commands run against the stock templates while everything
    // around them is a stub.
    const morvid::ProgramEdition& Edition() const override { return StockProgram(); }
    morvid::PAppProfile& Profile() override { return profile_; }
    morvid::ProgramDialogs& Dialogs() override { return dialogs; }
    CBaseDocument* OpenDocument(int template_index, const OpenKey& key, morvid::PContext*) override {
        // Only records the request. The null result tells the caller that no document came of it,
        // so a command must cope with that.
        opened.emplace_back(template_index, key);
        return nullptr;
    }
    // No document is open as far as the commands can see, so each request has to go through
    // OpenDocument.
    std::vector<CBaseDocument*> CollectDocuments() override { return {}; }
    void ActivateDocument(CBaseDocument&) override {}
    void CloseDocument(CBaseDocument&) override {}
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
    // Must stay below profile_, because members are initialised in the order of declaration and
    // the host is built from it.
    morvid::DocumentHost host{profile_};
    ScriptedDialogs dialogs;
    std::vector<std::pair<int, OpenKey>> opened;
};

class StockProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile_ = std::make_unique<StockProfile>();
        // The order matters: the commands that open a favourite directly take 7203 and A123 from
        // the first two places.
        ASSERT_TRUE(profile_->WriteFavourites({"7203", "A123", "K12"}));
        services_ = std::make_unique<RecordingServices>(*profile_);
        // Built last, from the two objects above. The members are declared in the same order, so
        // the host is destroyed before the services and the profile it was given.
        host_ = std::make_unique<StockShellHost>(*profile_, *services_);
    }
    bool Run(int command) { return morvid::RunProgramCommand(*services_, *host_, command); }

    std::unique_ptr<StockProfile> profile_;
    std::unique_ptr<RecordingServices> services_;
    std::unique_ptr<StockShellHost> host_;
};

TEST_F(StockProgramTest, SevenTemplatesWithTheirKinds) {
    const morvid::ProgramEdition& edition = StockProgram();
    // Stops the test on a wrong count, since the loop below indexes seven entries without
    // checking.
    ASSERT_EQ(edition.templates.size(), 7u);
    // Both lists are matched to the templates by position, so a template inserted in the middle
    // shifts all the expectations after it.
    const std::vector<int> resources = {164, 166, 162, 160, 163, 168, 161};
    const std::vector<int> kinds = {2, 2, 1, 1, 3, 4, 5};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(edition.templates[i].resource, resources[i]) << i;
        EXPECT_EQ(edition.templates[i].kind, kinds[i]) << i;
        // Only the daily sheet and the candle chart share an open document of their code.
        EXPECT_EQ(edition.templates[i].reuse_document, i == 2 || i == 3) << i;
    }
    EXPECT_EQ(edition.title, "morvid");
    EXPECT_EQ(edition.instance_name, "_FM_morvids");
    EXPECT_EQ(edition.caption, "Morvid株式版");
    EXPECT_EQ(edition.version, "Version 1.4");
}

TEST_F(StockProgramTest, CommandsOpenByCodeText) {
    // Each row gives a command, the two scripted dialog answers and the template index with the
    // code text it should open. Command 57600 takes the first favourite and 32902 the second
    // without asking; 32965 uses the favourite dialog's answer and 57601 the open dialog's.
    struct Case {
        int command;
        OpenKey favourite, open;
        std::vector<std::pair<int, std::string>> opened;
    };
    const std::vector<Case> cases = {
        {32779, {}, {}, {{4, "0"}}},
        {34100, {}, {}, {{4, "1"}}},
        {57600, {}, {}, {{0, "7203"}}},
        {32902, {}, {}, {{0, "A123"}}},
        // A lettered favourite chosen in the dialog opens: its code is never a number.
        {32965, {0, "K12"}, {}, {{0, "K12"}}},
        {32965, {}, {}, {}},
        {57601, {}, {0, "K12"}, {{0, "K12"}}},
        {57601, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // One set of services runs all the cases, so the previous requests have to go first.
        services_->opened.clear();
        services_->dialogs.favourite = c.favourite;
        services_->dialogs.open_value = c.open;
        // True says that the command was recognised, not that something opened: the rows with
        // empty answers expect true as well.
        EXPECT_TRUE(Run(c.command));
        std::vector<std::pair<int, std::string>> opened;
        for (const auto& [index, key] : services_->opened)
            opened.emplace_back(index, key.code);
        EXPECT_EQ(opened, c.opened) << c.command;
    }
}

TEST_F(StockProgramTest, HostOpensByCodeAndByNumber) {
    host_->OpenCode(3, "A123");
    // An empty code opens nothing, which is why three calls leave two records.
    host_->OpenCode(0, "");
    host_->OpenDocument(5, 1029, nullptr);
    ASSERT_EQ(services_->opened.size(), 2u);
    EXPECT_EQ(services_->opened[0], std::make_pair(3, OpenKey{0, "A123"}));
    // A document opened by number gets that number as its code text too, so 1029 becomes "1029".
    // One opened by code carries the number 0.
    EXPECT_EQ(services_->opened[1], std::make_pair(5, OpenKey{1029, "1029"}));
    // The cast compares addresses of the same base part, which need not lie at the start of the
    // profile object.
    EXPECT_EQ(&host_->settings(), static_cast<StockSettings*>(profile_.get()));
}

TEST_F(StockProgramTest, DocumentKeysCompareTheCode) {
    test::TestHost host;
    StockDailySheet sheet(host);
    ASSERT_EQ(sheet.OpenWithCode("7203", nullptr), 1);
    const auto& has_key = StockProgram().has_key;
    EXPECT_TRUE(has_key(sheet, OpenKey{0, "7203"}));
    // The whole code has to match: 72030 begins with 7203 and is still another key. In the next
    // check the number 7203 does not help, because the code text differs.
    EXPECT_FALSE(has_key(sheet, OpenKey{0, "72030"}));
    EXPECT_FALSE(has_key(sheet, OpenKey{7203, "130"}));
}

TEST_F(StockProgramTest, ChartsReadTheStockDocuments) {
    test::TestHost host;
    StockMethodDocument method(host);
    ASSERT_EQ(method.OpenWithCode("7203", nullptr), 1);
    morvid::PKizami bands;
    bands.SetCount(7);
    std::string error;
    // The calculation has to succeed before the chart is read, since the cursor text ends with the
    // row's signal.
    ASSERT_EQ(method.DoMorvid(bands, error), 1);
    StockMethodChart chart(method);
    const int march = method.source()->FindRowOfDate(ledra::Date(2005, 3, 1));
    const int june = method.source()->FindRowOfDate(ledra::Date(2005, 6, 1));
    // The signal is taken from the document itself, so the test fixes its place in the text and
    // not its value. The ex-rights mark appears in June only, in step with IsExRightsBar.
    EXPECT_EQ(chart.CursorText(march), "日付 05/03/01 終値 1960 出来高 1000  法示  " + method.RowSignal(march));
    EXPECT_EQ(chart.CursorText(june), "日付 05/06/01 終値 2107 (権利落) 出来高 1000  法示  " + method.RowSignal(june));
    EXPECT_TRUE(chart.OneSeries());
    EXPECT_TRUE(chart.IsExRightsBar(june));
    EXPECT_EQ(chart.MainValue(march), 1960);

    StockDailySheet sheet(host);
    ASSERT_EQ(sheet.OpenWithCode("7203", nullptr), 1);
    StockCandleChart candles(sheet);
    // The row was found in the method document and is reused here, which works because both
    // documents are of code 7203. The four prices are open, high, low and close.
    EXPECT_EQ(candles.CursorText(march), "05/03/01 1960,1970,1950,1960 出来高 1000");
    double low = 0, high = 0;
    // Both ends are included, so giving one row twice covers that single bar, and the result is
    // its own low and high, 1950 and 1970.
    candles.RangeLowHigh(march, march, low, high);
    EXPECT_EQ(low, 1950);
    EXPECT_EQ(high, 1970);
}

} // namespace
