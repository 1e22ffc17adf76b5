// The indicator catalogue: rules every row keeps, the step-unit marker, the two lists' names.
#include "model/indicator_catalog.h"
#include "model/indicator_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chart {
namespace {

using namespace indicator;

// AbsentParameter among the defaults marks a parameter the row does not take. A default of 0 is a
// real value and still counts as shown, as it does for the constant line.
bool shows_parameter(const IndicatorCatalogEntry& e, int k) {
    return e.defaults[k] != AbsentParameter;
}

// Ids serve directly as indexes, so a row out of its place would hand one indicator's entry to
// another's id.
TEST(IndicatorCatalog, EveryRowIsCompleteAndInIdOrder) {
    for (int id = 0; id < IndicatorCount; ++id) {
        const IndicatorRow& row = IndicatorRowOf(id);
        EXPECT_EQ(row.id, id);
        EXPECT_NE(row.series, nullptr) << id;
        // A fatal check, because the next one builds a std::string from the name and must not see
        // null.
        ASSERT_NE(row.name, nullptr) << id;
        EXPECT_NE(std::string(row.name), "") << id;
        // Compares addresses: the catalogue must give the very entry held inside the row, not an
        // equal copy.
        EXPECT_EQ(&IndicatorCatalog[id], &row.entry) << id;
    }
}

// Writer and form go together: a shape of None means a null writer and any other shape a writer
// that can be called, so IsScripted can stand in for the null check on the script writer.
TEST(IndicatorCatalog, WritersFollowTheRowsForms) {
    for (int id = 0; id < IndicatorCount; ++id) {
        const IndicatorRow& row = IndicatorRowOf(id);
        EXPECT_EQ(row.entry.scriptWriter != nullptr, row.script.shape != ScriptShape::None) << id;
        EXPECT_EQ(row.entry.labelWriter != nullptr, row.label.shape != LabelShape::None) << id;
        EXPECT_EQ(IsScripted(id), row.entry.scriptWriter != nullptr) << id;
        // A condition the search tool computes is offered in the search list and has a title.
        if (row.entry.scriptWriter) {
            EXPECT_TRUE(IsSearchListed(id)) << id;
            EXPECT_NE(row.entry.labelWriter, nullptr) << id;
        }
    }
    // Ids just outside either end of the table answer false, so IsScripted accepts an id that has
    // not been range-checked.
    EXPECT_FALSE(IsScripted(-1));
    EXPECT_FALSE(IsScripted(IndicatorCount));
}

// The levels the writers' inputs need: the close alone, the four prices, the volume, the open
// interest.
TEST(IndicatorCatalog, BaseLevelsCoverTheWritersInputs) {
    struct Case {
        int id;
        int level;
    };
    // A row has one level even when its script line reads two series: OnBalanceVolume uses C and V
    // and asks for BaseVolume, StopAndReverse uses H and L and asks for BaseFourPrices.
    // IchimokuLaggingSpan reads C alone, so BaseClose is enough.
    const std::vector<Case> cases = {
        {FourPrices, BaseNone},
        {Constant, BaseNone},
        {Open, BaseFourPrices},
        {Close, BaseClose},
        {VolumeBars, BaseVolume},
        {VolumeLine, BaseVolume},
        {OpenInterest, BaseOpenInterest},
        {BollingerBand, BaseClose},
        {StochasticsFastK, BaseFourPrices},
        {StopAndReverse, BaseFourPrices},
        {IchimokuLaggingSpan, BaseClose},
        {OnBalanceVolume, BaseVolume},
        {WakoVolumeRatio, BaseVolume},
        {OptionFairValue, BaseClose},
        {SpreadLine, BaseNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndicatorCatalog[c.id].baseLevel, c.level) << c.id;
}

TEST(IndicatorCatalog, ParametersAndCaptions) {
    // These rows take no parameter at all, so all three defaults are absent.
    for (int id : {FourPrices, OnBalanceVolume, OptionFairValue, OptionImpliedVolatility})
        for (int k = 0; k < 3; ++k)
            EXPECT_FALSE(shows_parameter(IndicatorCatalog[id], k)) << id;

    // The constant line has one parameter, starting at 0, and no caption around it. That makes it
    // the exception in EveryShownParameterHasACaptionBeforeIt.
    const IndicatorCatalogEntry& constant = IndicatorCatalog[Constant];
    EXPECT_TRUE(shows_parameter(constant, 0));
    EXPECT_EQ(constant.defaults[0], 0);
    for (const char* caption : constant.captions)
        EXPECT_EQ(caption, nullptr);

    const IndicatorCatalogEntry& sar = IndicatorCatalog[StopAndReverse];
    EXPECT_EQ(sar.defaults[0], 0.02);
    EXPECT_EQ(sar.defaults[1], 0.2);
    EXPECT_FALSE(shows_parameter(sar, 2));
    EXPECT_STREQ(sar.captions[0], "加速因子");
    EXPECT_EQ(sar.captions[1], nullptr);

    // captions[0] stands before the edits, and captions[1] to captions[3] are the units after
    // edits one to three. The marker is compared by address, so a caption that merely reads the
    // same would fail; ordinary captions are compared by text.
    const IndicatorCatalogEntry& period_high = IndicatorCatalog[PeriodHigh];
    EXPECT_EQ(period_high.captions[1], StepUnitMarker);
    EXPECT_EQ(period_high.captions[2], StepUnitMarker);
    EXPECT_STREQ(period_high.captions[3], "倍");
    // A caption that is not the marker comes back with its text unchanged, and a null caption
    // stays null, which callers take as nothing to show.
    EXPECT_STREQ(ResolveCaption(IndicatorCatalog[DeltaTW].captions[1], 0), "%");
    EXPECT_EQ(ResolveCaption(nullptr, 0), nullptr);
}

// Every row that takes a parameter shows a caption before its edits, but the constant line.
TEST(IndicatorCatalog, EveryShownParameterHasACaptionBeforeIt) {
    for (int id = 0; id < IndicatorCount; ++id) {
        const IndicatorCatalogEntry& entry = IndicatorCatalog[id];
        // Testing the first parameter is enough, since the one caption before the edits belongs to
        // the group and not to a single edit.
        if (id == Constant || !shows_parameter(entry, 0)) continue;
        EXPECT_NE(entry.captions[0], nullptr) << id;
    }
}

TEST(IndicatorCatalog, StepUnitMarkerResolvesToTheUnitWord) {
    struct Case {
        int step;
        std::string word;
    };
    // Steps 0, 1, 2 and 6 have a unit word. The other values tried, with -1 and 1 << 30 for wild
    // input, must give an empty string and not null, because the result is compared as a string.
    const std::vector<Case> cases = {{0, "日"}, {1, "週"}, {2, "か月"}, {3, ""},  {4, ""},
                                     {5, ""},   {6, "年"}, {7, ""},     {-1, ""}, {1 << 30, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(StepUnitName(c.step), c.word) << c.step;
        EXPECT_EQ(ResolveCaption(StepUnitMarker, c.step), c.word) << c.step;
    }
}

// In this list the position is the id itself, so a selection needs no mapping. The size is a fatal
// check because the loop indexes names by id.
TEST(IndicatorNames, TheChartListHoldsEveryRowInIdOrder) {
    const std::vector<std::string> names = ChartListNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(IndicatorCount));
    for (int id = 0; id < IndicatorCount; ++id)
        EXPECT_EQ(names[id], IndicatorRowOf(id).name) << id;
    EXPECT_EQ(names[FourPrices], "四本値");
    EXPECT_EQ(names[SpreadLine], "2銘柄サヤ(折れ線)");
}

// This list leaves some ids out, so position and id drift apart and need a mapping each way;
// SearchListPosition must undo SearchListId for every position.
TEST(IndicatorNames, TheSearchListMapsPositionsToIds) {
    const std::vector<std::string> names = SearchListNames();
    ASSERT_EQ(names.size(), static_cast<std::size_t>(SearchListSize()));
    // One below the smallest id, so that a first id of 0 passes the strict comparison.
    int previous = -1;
    for (int position = 0; position < SearchListSize(); ++position) {
        const int id = SearchListId(position);
        EXPECT_GT(id, previous) << "the list keeps the id order";
        previous = id;
        EXPECT_TRUE(IsSearchListed(id));
        EXPECT_EQ(SearchListPosition(id), position);
        EXPECT_EQ(names[position], IndicatorRowOf(id).SearchName());
    }
    // Every row the list leaves out is one the search tool cannot compute, and has no position.
    for (int id = 0; id < IndicatorCount; ++id)
        if (!IsSearchListed(id)) {
            EXPECT_EQ(SearchListPosition(id), -1) << id;
            EXPECT_FALSE(IsScripted(id)) << id;
        }
    // Anything outside the list or the catalogue maps to -1 in both directions, and that value is
    // then rejected by the next lookup too.
    EXPECT_EQ(SearchListId(-1), -1);
    EXPECT_EQ(SearchListId(SearchListSize()), -1);
    EXPECT_EQ(SearchListPosition(-1), -1);
    EXPECT_FALSE(IsSearchListed(IndicatorCount));

    // A row may be named differently in the two lists. VolumeBars is a volume in the chart but the
    // quoted close in the search, where its script line reads a close sequence, and FourPrices
    // stands for no condition.
    struct Case {
        int id;
        std::string chart;
        std::string search;
    };
    const std::vector<Case> cases = {
        {FourPrices, "四本値", "(条件なし)"},
        {Close, "終値", "終値"},
        {VolumeBars, "出来高(棒)", "終値(呼値)"},
        {VolumeLine, "出来高(折れ線)", "出来高"},
        {OpenInterest, "建玉数(225先物前日)", "建玉数(225先物)"},
        {WakoVolumeRatio, "和光ボリュームレシオ", "和光ボリュームレシオ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChartListNames()[c.id], c.chart) << c.id;
        EXPECT_EQ(names[SearchListPosition(c.id)], c.search) << c.id;
    }
    // These rows exist in the chart list alone; by the loop above they also have position -1 and
    // no script writer.
    for (int id : {OptionFairValue, OptionImpliedVolatility, SpreadBars, SpreadLine})
        EXPECT_FALSE(IsSearchListed(id)) << id;
}

} // namespace
} // namespace chart
