// The daily-bar sheets: one instrument's bars and the closes of every contract month.
#include "docs_fixture.h"

#include "core/data/code_tables.h"
#include "core/docs/all_delivery_hiashi_doc.h"
#include "core/docs/hiashi4_doc.h"
#include "core/docs/text_sink.h"

namespace {

using namespace morvid;
using namespace morvid::test;

TEST_F(DocsTest, DailySheetRowsAndStatus) {
    const std::int32_t contract = ContractOpenValue(101, ledra::Date(2005, 12, 1));
    CHiashi4Doc sheet(*host_);
    morvid_recording::RecordingSink view(true);
    sheet.AttachView(&view);
    ASSERT_EQ(sheet.OpenWithValue(contract, nullptr), 1);
    EXPECT_EQ(sheet.GetDefaultFileName(), "H0101");
    const int rows = static_cast<int>(sheet.closes.size());
    // The cases below need this many rows: a start 70 rows before the end must lie above zero, and
    // the status check reads row 102.
    ASSERT_GT(rows, 200);

    struct Case {
        int days;
        int first_row;
    };
    // With 250 rows, 70 days would start at row 180 and list 70 lines. Zero days means the whole
    // history, and a count beyond it starts at row 0, not at a negative row.
    for (const Case& c : std::vector<Case>{{70, rows - 70}, {0, 0}, {rows + 5, 0}}) {
        host_->frame_days = c.days;
        sheet.FillView(&view);
        EXPECT_EQ(sheet.first_row, c.first_row);
        EXPECT_EQ(static_cast<int>(view.lines.size()), rows - c.first_row);
    }
    // A futures code has six columns.
    EXPECT_EQ(view.header, "年月日\t始値\t高値\t安値\t終値\t出来高");

    sheet.first_row = 100;
    const std::string status = sheet.GetLineStatus(&view, 2);
    const ledra::Date d = sheet.source()->dates()[102];
    // Nine characters are the eight of yy/mm/dd and the space after them.
    EXPECT_EQ(status.substr(0, 9), ShortDateText(d.year(), d.month(), d.day()) + " ");
    EXPECT_NE(status.find(std::to_string(sheet.closes[102])), std::string::npos);

    // The expected date is that of the text put in the view here, its year 05 read as 2005, while
    // first_row stays at 100.
    view.lines = {"05/06/17\t1"};
    view.current_line = 0;
    ledra::Date current;
    sheet.GetCurrentDate(current);
    EXPECT_EQ(current, ledra::Date(2005, 6, 17));
}

TEST_F(DocsTest, RelatedWindowsNameTheActiveChildFrameAsTheirSource) {
    const std::int32_t contract = ContractOpenValue(101, ledra::Date(2005, 12, 1));
    CHiashi4Doc sheet(*host_);
    ASSERT_EQ(sheet.OpenWithValue(contract, nullptr), 1);
    // Only the address matters: it stands for a frame, and the test compares the pointer without
    // reading the int.
    const int active_frame = 0;
    struct Case {
        const void* active;
        int command;
        int template_index;
    };
    // The last case has no active frame: the window must still open, with null recorded as its
    // source.
    for (const Case& c : std::vector<Case>{
             {&active_frame, ID_CANDLE, 3}, {&active_frame, ID_MORVID, 0}, {nullptr, ID_SHEET, 2}}) {
        host_->active_frame = c.active;
        ASSERT_TRUE(sheet.OnCommand(c.command));
        // back() on an empty vector is undefined, so the test stops here if nothing was opened.
        // The host's records grow from case to case, and the last entry belongs to this command.
        ASSERT_FALSE(host_->opened.empty());
        EXPECT_EQ(host_->opened.back(), std::make_pair(c.template_index, contract));
        EXPECT_EQ(host_->contexts.back(), std::make_pair(static_cast<const CBaseDocument*>(&sheet), c.active));
    }
}

TEST_F(DocsTest, StockSheetKeepsTheExRightsColumn) {
    CHiashi4Doc sheet(*host_);
    morvid_recording::RecordingSink view(true);
    ASSERT_EQ(sheet.OpenWithValue(7203, nullptr), 1);
    sheet.FillView(&view);
    EXPECT_EQ(view.header, "年月日\t始値\t高値\t安値\t終値\t出来高\t  権利落ち");
    bool ratio = false;
    // One matching row is enough. The tab in the prefix makes the date the whole first cell.
    for (const std::string& line : view.lines)
        ratio |= line.rfind("05/03/01\t", 0) == 0 && line.find("  1:1.10") != std::string::npos;
    EXPECT_TRUE(ratio);
}

TEST_F(DocsTest, ScaledPrices) {
    EXPECT_EQ(ScaledText(12345, 0.01), "123.45");
    EXPECT_EQ(ScaledText(12345, 1), "12345");
    // A rate of 100 adds no ratio, so the row ends with the tab after the volume.
    EXPECT_EQ(PriceRowText("x", 1, 1, 2, 3, 4, 1, 5, 100), "x\t1\t2\t3\t4\t5\t");
}

TEST_F(DocsTest, AllMonthsSheet) {
    // One date answers the first sheet's prompt. None is left for the second sheet at the end,
    // whose opening therefore returns 0.
    host_->dates.push_back(ledra::Date(2005, 3, 16));
    CAllDeliveryHiashiDoc sheet(*host_);
    morvid_recording::RecordingSink view(true);
    ASSERT_EQ(sheet.OpenWithValue(103, nullptr), 1);
    EXPECT_EQ(host_->date_titles, std::vector<std::string>{"全限月終値場帳：日付指定"});
    sheet.OnInitialFill(&view);
    EXPECT_EQ(view.header, "年月日\t05③\t05⑥\t05⑨");
    EXPECT_EQ(view.column_widths, (std::vector<int>{10, 8, 8, 8}));
    sheet.FillView(&view);
    // All three traded from 05/03/15 to 05/03/18.
    ASSERT_EQ(view.lines.size(), 4u);
    EXPECT_EQ(view.lines[0].substr(0, 9), "05/03/15\t");
    // The date given, 05/03/16, is the second of the four rows, hence index 1.
    EXPECT_EQ(view.pending_line, 1);
    EXPECT_EQ(sheet.GetDefaultFileName(), "D0103-050316");
    EXPECT_EQ(sheet.GetLineStatus(&view, 1).substr(0, 10), "05/03/16  ");

    // A month without a close shows "*".
    sheet.columns[1][0] = 0;
    // The lines hold text from the earlier fill, so the changed close shows only after another
    // one.
    sheet.FillView(&view);
    EXPECT_NE(view.lines[0].find("\t*\t"), std::string::npos) << view.lines[0];

    CAllDeliveryHiashiDoc cancelled(*host_);
    EXPECT_EQ(cancelled.OpenWithValue(103, nullptr), 0);
}

} // namespace
