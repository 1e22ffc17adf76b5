// The stock edition's scan, optimiser and daily-list documents over the batch worker.
#include "stock_market.h"
#include "stock_test_host.h"

#include "core/data/string_table.h"
#include "stock/docs/stock_batch_docs.h"
#include "stock/docs/stock_daily_list.h"
#include "stock/docs/stock_scan.h"

#include "morvid_recording/recording_sink.h"

#include <gtest/gtest.h>

namespace {

using morvid::KIZAMI_VARIABLE;
using morvid_recording::RecordingSink;
using namespace morvid::stock;
using namespace morvid::stock::test;

// Each block builds its own host, so boxes, opened codes and posted commands count from zero. The
// host plays the user: it hands out the dates and answers set beforehand and records what the
// document asks of it.
TEST(StockBatchDocs, ScanAsksTheLongRunOnlyForAllCodes) {
    const ledra::Date date(2005, 3, 1);
    {
        TestHost host;
        host.dates = {date};
        StockBatchPositionDoc doc(host);
        // OpenWithValue gives 1 when the document goes ahead and 0 when the user backs out; the
        // lines come later, in OnInitialFill.
        ASSERT_EQ(doc.OpenWithValue(COMMAND_SCAN_FAVOURITES, nullptr), 1);
        EXPECT_TRUE(host.boxes.empty());
        EXPECT_EQ(doc.title(), "全お気に入り銘柄について2005年3月1日の法示を表示");
        RecordingSink view;
        doc.AttachView(&view);
        doc.OnInitialFill(&view);
        ASSERT_EQ(view.lines.size(), 2u);
        // Codes are matched by the start of the line, because the name and signal follow in the
        // same text.
        EXPECT_EQ(view.lines[0].rfind("7203  ", 0), 0u);
        EXPECT_EQ(view.lines[1].rfind("130  ", 0), 0u);
        EXPECT_EQ(view.colours[1], morvid::COLOUR_RED);
        EXPECT_EQ(view.pending_line, 0);
        doc.OnLineAction(&view, 1);
        EXPECT_EQ(host.opened_codes, (std::vector<std::pair<int, std::string>>{{0, "130"}}));
        // The scan date 2005-03-01 goes into the name as 050301.
        EXPECT_EQ(doc.GetDefaultFileName(), "bc050301");
    }
    {
        TestHost host;
        host.dates = {date};
        host.answers = {platform::MbAnswer::No};
        StockBatchPositionDoc doc(host);
        EXPECT_EQ(doc.OpenWithValue(COMMAND_SCAN_ALL, nullptr), 0);
        // Scanning all codes puts up one question, and the answer No ends the opening with 0.
        ASSERT_EQ(host.boxes.size(), 1u);
    }
    {
        // No signal that day: the one "none" line, which opens nothing.
        TestHost host;
        host.dates = {ledra::Date(2005, 3, 2)};
        host.answers = {platform::MbAnswer::Yes};
        host.settings_store.favourites = {"9991"};
        StockBatchPositionDoc doc(host);
        ASSERT_EQ(doc.OpenWithValue(COMMAND_SCAN_FAVOURITES, nullptr), 1);
        RecordingSink view;
        doc.OnInitialFill(&view);
        EXPECT_EQ(view.lines, std::vector<std::string>{std::string(morvid::LoadString(61485))});
        doc.OnLineAction(&view, 0);
        EXPECT_TRUE(host.opened_codes.empty());
    }
    {
        // Aborted after the first code: the view is emptied and its window closed.
        TestHost host;
        host.dates = {date};
        // The abort comes with one code already worked through, so an empty view shows that lines
        // written before it are taken back.
        host.abort_after = 1;
        StockBatchPositionDoc doc(host);
        ASSERT_EQ(doc.OpenWithValue(COMMAND_SCAN_FAVOURITES, nullptr), 1);
        RecordingSink view;
        doc.OnInitialFill(&view);
        EXPECT_TRUE(view.lines.empty());
        // The window is closed by a posted command, which is handled after the fill has returned.
        EXPECT_EQ(host.posted, std::vector<int>{morvid::ID_FILE_CLOSE});
    }
}

TEST(StockBatchDocs, OptimiserWritesOnlyLinesWithAResult) {
    TestHost host;
    // The range gives three steps to try for each code: 100, 200 and 300.
    host.optimizer_options.lowest_n = 100;
    host.optimizer_options.highest_n = 300;
    host.optimizer_options.n_increment = 100;
    // The four codes cover the outcomes: 9990 has no signals, A123 gives no line at all, and 130
    // and 7203 get a best step.
    host.settings_store.favourites = {"9990", "130", "A123", "7203"};
    host.answers = {platform::MbAnswer::Yes};
    StockBatchOptimizeDoc doc(host);
    ASSERT_EQ(doc.OpenWithValue(COMMAND_OPTIMISE_FAVOURITES, nullptr), 1);
    EXPECT_EQ(host.optimizer_counts, std::vector<int>{4});
    RecordingSink view(true);
    doc.AttachView(&view);
    doc.OnInitialFill(&view);
    EXPECT_EQ(view.column_widths, (std::vector<int>{2, 16, 12, 16}));
    EXPECT_EQ(view.header_alignments, (std::vector<int>{0, 1, 1, 1}));
    ASSERT_EQ(view.lines.size(), 3u); // A123 has no line
    // A code without signals still has its line, with an empty mark column in front and no step at
    // the end.
    EXPECT_EQ(view.lines[0], '\t' + Codes()->FormatCodeLabel("9990") + "\t法示なし\t");
    EXPECT_EQ(doc.best_steps().count("9990"), 0u);
    ASSERT_EQ(doc.best_steps().count("130"), 1u);

    // A double click on the no-result line opens its chart; on a line with a result it asks.
    doc.OnLineAction(&view, 0);
    EXPECT_EQ(host.opened_codes.back(), (std::pair<int, std::string>{0, "9990"}));
    // Cleared so that the count below covers this click alone.
    host.boxes.clear();
    host.answers = {platform::MbAnswer::Yes};
    doc.OnLineAction(&view, 1);
    ASSERT_EQ(host.boxes.size(), 1u);
    // Answering Yes stores the best step as the value of a variable record, and the line then
    // begins with the mark.
    EXPECT_EQ(host.settings_store.GetKizami("130").kind, KIZAMI_VARIABLE);
    EXPECT_EQ(host.settings_store.GetKizami("130").value, doc.best_steps().at("130"));
    EXPECT_EQ(view.lines[1].rfind(OptimizerResults::MARK, 0), 0u);
    EXPECT_TRUE(doc.IsCommandEnabled(morvid::ID_MORVID));

    // Closing asks for the one line left and writes it, never the no-result line.
    host.boxes.clear();
    // Closing puts up two boxes: the question, answered Yes, and then the report of what was
    // written, answered Ok.
    host.answers = {platform::MbAnswer::Yes, platform::MbAnswer::Ok};
    EXPECT_TRUE(doc.CanCloseFrame());
    ASSERT_EQ(host.boxes.size(), 2u);
    // The count is 1 because 130 was set by the click and 9990 has nothing to set, which leaves
    // 7203.
    EXPECT_EQ(host.boxes[0], morvid::FormatText(morvid::LoadString(62020), 1));
    EXPECT_EQ(host.boxes[1], morvid::FormatText(morvid::LoadString(62024), 1));
    // One write from the click on 130 and one from closing.
    EXPECT_EQ(host.settings_store.writes, 2);
    EXPECT_EQ(host.settings_store.steps.count("9990"), 0u);
    // With every result stored, nothing is left for the command to set.
    EXPECT_FALSE(doc.IsCommandEnabled(morvid::ID_SET_ALL));
}

TEST(StockBatchDocs, DailyListAndBatchCommands) {
    TestHost host;
    // A single date is supplied, and the first document uses it up; the second one below therefore
    // meets a cancelled dialog.
    host.dates = {ledra::Date(2005, 3, 1)};
    StockAllListHiashiDoc all(host);
    ASSERT_EQ(all.OpenWithValue(0, nullptr), 1);
    EXPECT_EQ(host.date_titles, std::vector<std::string>{""});
    EXPECT_EQ(all.title(), "日足  2005/03/01");
    EXPECT_EQ(all.GetDefaultFileName(), "20050301");
    RecordingSink view(true);
    all.OnInitialFill(&view);
    // The full list has one line for every spot code, whether or not it is a favourite.
    EXPECT_EQ(view.lines.size(), Codes()->CollectCodes(morvid::CODE_KIND_SPOT).size());
    EXPECT_EQ(view.header, "銘柄\t始値\t高値\t安値\t終値\t出来高\t  権利落ち");
    EXPECT_EQ(view.column_widths, std::vector<int>{FIRST_COLUMN_WIDTH});
    all.OnLineAction(&view, 0);
    EXPECT_EQ(host.opened_codes.back(), (std::pair<int, std::string>{0, "130"}));

    StockAllListHiashiDoc favourites(host);
    EXPECT_EQ(favourites.OpenWithValue(1, nullptr), 0); // the date dialog cancelled
    // The title was passed to the dialog before it was cancelled; the list of all codes passes an
    // empty one.
    EXPECT_EQ(host.date_titles.back(), "場帖－お気に入り銘柄日足");

    RunStockBatchCommand(host, COMMAND_SCAN_ALL);
    RunStockBatchCommand(host, COMMAND_OPTIMISE_FAVOURITES);
    // Scan and optimise commands do no work themselves: each asks the host to open a document,
    // recorded as a pair of its kind and the value it is opened with.
    EXPECT_EQ(host.opened, (std::vector<std::pair<int, std::int32_t>>{{5, 1031}, {6, 1027}}));
    // A record is planted first, since an empty store would pass the check below without any
    // reset.
    host.settings_store.steps["7203"] = morvid::PKizami();
    RunStockBatchCommand(host, COMMAND_RESET_STEPS);
    EXPECT_TRUE(host.settings_store.steps.empty());
}

} // namespace
