// morvidf over the demo database a newcomer gets, driven as a user drives it: a first start
// takes the demo's trading parameters and opens the first favourite's chart with its signals;
// the prices of a futures contract stored with two decimals read with two decimals in its daily
// sheet and in the candle chart's status text. Any wx assertion or GTK warning fails the test.
#include <platform/settings_store.h>
#include <testing/window_session.h>

#include "morvid_window_user.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace morvid_window;

const std::string MAIN = "Morvid商品版";
const char* PROFILE_KEY = "Software\\Corvane\\MorvidFutures";
const std::string MONTH = "限月の指定";

// Whether every number with a decimal point in a text has exactly `decimals` of them.
::testing::AssertionResult DecimalsAre(const std::string& text, std::size_t decimals) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '.' || i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1]))) continue;
        std::size_t end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end - i - 1 != decimals)
            return ::testing::AssertionFailure()
                   << "\"" << text.substr(i - std::min<std::size_t>(i, 8), end - i + 8) << "\" in " << text;
        i = end;
    }
    return ::testing::AssertionSuccess();
}

// The futures' trading parameters `ledra-dbtool demo` writes beside the database (its own test
// holds it to these bytes): 581 is quoted in hundredths of a yen.
const char DEMO_FUTURES[] = "[Params]\r\n581=1/100,1000000,0,32767,1,1,15\r\n635=1/2,1000,0,32767,1,1,15\r\n";

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A newcomer: no profile, an empty settings folder, the demo's files beside the database.
class MorvidfOnTheDemo : public MorvidUser<MAIN> {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
        settings_ = std::getenv("CORVANE_SETTINGS_DIR");
        std::filesystem::remove(settings_ + "/futures.ini");
        const std::filesystem::path database = std::getenv("STOCKDATAPATH");
        std::ofstream(database.parent_path() / "futures.ini", std::ios::binary) << DEMO_FUTURES;
    }

    std::string settings_;
};

TEST_F(MorvidfOnTheDemo, AFirstStartOpensTheFirstFavouritesChartWithItsSignals) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvidf = session.start("morvidf");
    ASSERT_TRUE(SplashCameAndWent(morvidf));
    auto chart = MainWindow(morvidf, MAIN + " - 581");
    ASSERT_TRUE(chart) << morvidf.errors().substr(0, 3000);
    // The demo's trading parameters came into the settings folder.
    EXPECT_EQ(Read(settings_ + "/futures.ini"), DEMO_FUTURES);
    // The method line in its states' colours: red pixels in many columns of the chart.
    int red_columns = 0;
    EXPECT_TRUE(eventually([&] {
        const testing_support::Image image = session.capture(chart->rect);
        red_columns = 0;
        for (int x = 0; x < image.width; ++x) {
            bool red = false;
            for (int y = 110; y < image.height - 40 && !red; ++y) {
                const unsigned char* p = &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
                red = p[0] > 200 && p[1] < 60 && p[2] < 60;
            }
            red_columns += red;
        }
        return red_columns >= 40;
    })) << red_columns;
    ExpectMainTextsFit(morvidf);
    // Its signal list has the lines the method gives over the chart's three months.
    ChooseByLabel(session, morvidf, "w", "法示");
    ASSERT_TRUE(eventually([&] {
        auto shown = MainWindow(morvidf);
        return shown && shown->title.find("法示一覧") != std::string::npos;
    }));
    ExpectMainTextsFit(morvidf);
    const std::vector<std::string> lines = SavedLines(session, morvidf, settings_ + "/report.txt");
    EXPECT_GE(lines.size(), 5u);
    EXPECT_EQ(lines, DriveLines("report 581 --days 70"));
    Exit(session, morvidf);
}

TEST_F(MorvidfOnTheDemo, AContractsPricesReadWithTheDecimalsTheyAreStoredWith) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvidf = session.start("morvidf");
    ASSERT_TRUE(SplashCameAndWent(morvidf));
    auto chart = MainWindow(morvidf, MAIN + " - 581");
    ASSERT_TRUE(chart) << morvidf.errors().substr(0, 3000);

    // The daily sheet of the contract at the chart's cursor.
    ChooseByLabel(session, morvidf, "w", "場帳");
    if (morvidf.wait_for_window(MONTH, 3000)) {
        ASSERT_TRUE(session.click_button(morvidf, MONTH, "OK"));
        ASSERT_TRUE(morvidf.wait_until_gone(MONTH));
    }
    std::optional<WindowState> sheet;
    ASSERT_TRUE(eventually([&] {
        sheet = MainWindow(morvidf);
        return sheet && sheet->title != chart->title;
    }));
    ExpectMainTextsFit(morvidf);
    const std::vector<std::string> rows = SavedLines(session, morvidf, settings_ + "/sheet.txt");
    ASSERT_GE(rows.size(), 5u);
    for (const std::string& row : rows) {
        // Date, open, high, low and close: each price with its two decimals.
        std::vector<std::string> cells;
        for (std::size_t start = 0; start <= row.size();) {
            const std::size_t end = std::min(row.find('\t', start), row.size());
            cells.push_back(row.substr(start, end - start));
            start = end + 1;
        }
        ASSERT_GE(cells.size(), 5u) << row;
        for (std::size_t i = 1; i <= 4; ++i) {
            const std::size_t point = cells[i].find('.');
            EXPECT_TRUE(point != std::string::npos && cells[i].size() - point - 1 == 2) << row;
        }
    }

    // The candle chart of the same contract: the status text reads out the cursor's day.
    ChooseByLabel(session, morvidf, "w", "ローソク足");
    if (morvidf.wait_for_window(MONTH, 3000)) {
        ASSERT_TRUE(session.click_button(morvidf, MONTH, "OK"));
        ASSERT_TRUE(morvidf.wait_until_gone(MONTH));
    }
    std::string status;
    ASSERT_TRUE(eventually([&] {
        auto shown = MainWindow(morvidf);
        if (!shown) return false;
        status = morvidf.text(shown->title);
        return status.find('.') != std::string::npos;
    })) << status;
    EXPECT_TRUE(DecimalsAre(status, 2));
    ExpectMainTextsFit(morvidf);
    Exit(session, morvidf);
}

} // namespace
