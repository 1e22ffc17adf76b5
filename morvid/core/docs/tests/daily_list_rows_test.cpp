// The daily list's rows as it writes them itself: each the price row of its item's bar.
#include "docs_fixture.h"

#include "core/data/code_tables.h"
#include "core/docs/all_list_hiashi_doc.h"
#include "core/docs/all_list_initializer.h"
#include "core/docs/list_figures.h"
#include "core/docs/text_sink.h"
#include "core/engine/number_format.h"

#include <cmath>
#include <limits>

namespace {

using namespace morvid;
using namespace morvid::test;

TEST(ListFigures, AreTheFiguresOfFormatScaledAndRatioText) {
    const std::uint32_t counts[] = {0, 1, 9, 10, 99, 12737, 999999, 2147483647u, 2147483648u, 4294967295u};
    const double ticks[] = {1,           0.1,     0.01f,      0.05, 0.001,   1e-5,
                            10,          1000,    1e5,        7,    2097151, 2097152,
                            1.5,         1e6 + 1, 4294967296, 0,    -1,      std::numeric_limits<double>::infinity(),
                            std::nan("")};
    RowFigures figures;
    for (double tick : ticks)
        for (std::uint32_t count : counts) {
            // Six figures of a row, each after the last and a tab.
            std::string expected;
            figures.Clear();
            for (int figure = 0; figure < 6; ++figure) {
                std::string text;
                if (FormatScaled(text, count, tick) != 0) expected += text;
                expected += '\t';
                EXPECT_EQ(figures.Scaled(count, tick), !text.empty()) << count << " x " << tick;
                figures.Tab();
            }
            EXPECT_EQ(figures.text(), expected) << count << " x " << tick;
        }
    for (unsigned rate : {0u, 100u, 1u, 110u, 4294967295u}) {
        std::string ratio;
        figures.Clear();
        figures.Ratio(rate);
        EXPECT_EQ(figures.text(), RatioText(ratio, rate) ? "  " + ratio : "") << rate;
    }
}

// Every row of the daily list is the price row of its item's bar, as the list's day data reads
// it: contracts whose months follow one another, a stock with its ex-rights ratio, codes that
// did not trade, on one worker and on several.
TEST_F(DocsTest, DailyListRowsAreThePriceRowsOfTheirBars) {
    profile_->favourites() = {103, 7203, 101, 102, 581, 635, 103};
    for (ledra::Date date : {ledra::Date(2005, 3, 1), ledra::Date(2005, 3, 15), ledra::Date(2005, 9, 1)})
        for (int source : {0, 1})
            for (int workers : {1, 3}) {
                host_->dates.assign(1, date);
                CAllListHiashiDoc document(*host_);
                ASSERT_EQ(document.OpenWithValue(source, nullptr), 1);
                CAllListInitializer list(*host_);
                list.set_workers(workers);
                ASSERT_EQ(list.Execute(document, nullptr), 1);
                PStockListData& day = *document.day_data();
                std::vector<std::string> expected;
                for (int item = 0; item < static_cast<int>(day.open_values().size()); ++item) {
                    DailyBar bar;
                    const std::int32_t value = day.GetBarAt(item, bar);
                    if (OpenValueCode(value) == 0 || bar.open == 0) continue;
                    EXPECT_EQ(day.row_data()[item], static_cast<std::int32_t>(expected.size()));
                    const std::int32_t rate = IsFuturesCode(OpenValueCode(value)) ? 0 : bar.exrights;
                    expected.push_back(CodePriceRowText(document.code_tables(), value, day.GetPriceScale(), bar.open,
                                                        bar.high, bar.low, bar.close, day.GetVolumeScale(), bar.volume,
                                                        rate));
                }
                const std::string what = std::to_string(date.month()) + "/" + std::to_string(date.day()) + " source " +
                                         std::to_string(source) + ", " + std::to_string(workers) + " workers";
                EXPECT_GE(expected.size(), 2u) << what;
                EXPECT_EQ(list.rows(), expected) << what;
            }
}

} // namespace
