// A search and a verification run by the real search tool over a described market.
#include "fake_searcher_host.h"
#include "search/searcher_doc.h"

#include <ledra/total_position_profit.h>
#include <platform/paths.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace chart::test {
namespace {

namespace fs = std::filesystem;

// Leaves the tool's directory as the environment gives it, so Search and Inspect start the real
// program, and a test judges the file the document opens at the end.
class SearcherEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(platform::paths::temp_dir()) / "e2e";
        fs::create_directories(folder_);
        doc_.OnNewDocument();
        doc_.SetPathName((folder_ / "cond.lqs").string());
        doc_.SetTitle("cond.lqs");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Polls as the timer would until the run has ended; the opened file's content.
    std::string Finish() {
        for (int i = 0; i < 3000 && host_.timer != 0; ++i) {
            ::usleep(10000);
            doc_.Poll();
        }
        EXPECT_EQ(host_.timer, 0);
        EXPECT_EQ(host_.boxes, std::vector<std::string>{});
        // Returns empty text unless exactly one file was opened, so a search that opened nothing
        // fails on its first expected code.
        if (host_.opened.size() != 1) return {};
        return testing_support::read_whole_file(host_.opened[0]);
    }

    fs::path folder_;
    FakeSearcherHost host_;
    SearcherDoc doc_{host_};
};

TEST_F(SearcherEndToEnd, TheDefaultSearchListsTheBusyInstruments) {
    SearchSettings settings;
    settings.search_date = "20/01/10";
    settings.market = "all";
    // The new document holds just the default condition, volume above 1000. Two codes must be
    // listed and 6758 must not, so a search that lets everything through fails as well.
    ASSERT_EQ(doc_.Search(nullptr, settings), 0);
    const std::string result = Finish();
    EXPECT_NE(result.find("1301"), std::string::npos) << result;
    EXPECT_NE(result.find("7203"), std::string::npos) << result;
    EXPECT_EQ(result.find("6758"), std::string::npos) << result;
}

TEST_F(SearcherEndToEnd, ADayTradeVerificationGivesAReadableReport) {
    InspectSettings settings;
    settings.entry_indicator = 2;
    settings.entry_args[0] = -1;
    settings.exit_indicator = 5;
    settings.first_date = "20/01/06";
    settings.last_date = "20/01/10";
    settings.market = "all";
    settings.test = false;
    ASSERT_EQ(doc_.Inspect(nullptr, settings), 0);
    std::istringstream report(Finish());
    ledra::TotalPositionProfit profit;
    ledra::TotalNumPositions positions;
    float variable = 0;
    // The report counts as readable if the library's own reader accepts it; on failure str()
    // prints the full text, however far the reader got.
    EXPECT_GE(profit.read(report, positions, &variable), 0) << report.str();
}

} // namespace
} // namespace chart::test
