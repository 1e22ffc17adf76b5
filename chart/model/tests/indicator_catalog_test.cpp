// The indicator catalogue: defaults, captions with the step-unit marker, writers per row, names.
#include "model/indicator_catalog.h"
#include "model/indicator_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chart {
namespace {

bool shows_parameter(const IndicatorCatalogEntry& e, int k) {
    return e.defaults[k] != AbsentParameter;
}

TEST(IndicatorCatalog, ParametersAndCaptions) {
    for (int id : {0, 41, 44, 45})
        for (int k = 0; k < 3; ++k)
            EXPECT_FALSE(shows_parameter(IndicatorCatalog[id], k)) << id;

    const IndicatorCatalogEntry& constant = IndicatorCatalog[1];
    EXPECT_TRUE(shows_parameter(constant, 0));
    EXPECT_EQ(constant.defaults[0], 0);
    for (const char* caption : constant.captions)
        EXPECT_EQ(caption, nullptr);

    const IndicatorCatalogEntry& sar = IndicatorCatalog[34];
    EXPECT_EQ(sar.defaults[0], 0.02);
    EXPECT_EQ(sar.defaults[1], 0.2);
    EXPECT_FALSE(shows_parameter(sar, 2));
    EXPECT_STREQ(sar.captions[0], "加速因子");
    EXPECT_EQ(sar.captions[1], nullptr);

    const IndicatorCatalogEntry& period_high = IndicatorCatalog[9];
    EXPECT_EQ(period_high.captions[1], StepUnitMarker);
    EXPECT_EQ(period_high.captions[2], StepUnitMarker);
    EXPECT_STREQ(period_high.captions[3], "倍");
    EXPECT_STREQ(ResolveCaption(IndicatorCatalog[28].captions[1], 0), "%");
    EXPECT_EQ(ResolveCaption(nullptr, 0), nullptr);
}

TEST(IndicatorCatalog, StepUnitMarkerResolvesToTheUnitWord) {
    struct Case {
        int step;
        std::string word;
    };
    const std::vector<Case> cases = {{0, "日"}, {1, "週"}, {2, "か月"}, {3, ""},  {4, ""},
                                     {5, ""},   {6, "年"}, {7, ""},     {-1, ""}, {1 << 30, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(StepUnitName(c.step), c.word) << c.step;
        EXPECT_EQ(ResolveCaption(StepUnitMarker, c.step), c.word) << c.step;
    }
}

TEST(IndicatorCatalog, WritersAndBaseLevelsByRow) {
    for (int id = 0; id < IndicatorCount; ++id) {
        EXPECT_EQ(IndicatorCatalog[id].scriptWriter != nullptr, id >= 2 && id <= 43) << id;
        EXPECT_EQ(IndicatorCatalog[id].labelWriter != nullptr, id >= 1 && id <= 45) << id;
    }
    struct Case {
        int id;
        int level;
    };
    const std::vector<Case> cases = {{0, 0},  {1, 0},  {2, 4},  {5, 1},  {6, 5},  {7, 5},  {8, 6}, {13, 1},
                                     {19, 4}, {34, 4}, {39, 1}, {41, 5}, {43, 5}, {44, 1}, {47, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(IndicatorCatalog[c.id].baseLevel, c.level) << c.id;
}

TEST(IndicatorNames, ChartAndSearchLists) {
    EXPECT_STREQ(IndicatorChartNames[0], "四本値");
    EXPECT_STREQ(IndicatorChartNames[47], "2銘柄サヤ(折れ線)");
    struct Case {
        int id;
        std::string chart;
        std::string search;
    };
    const std::vector<Case> cases = {
        {0, "四本値", "(条件なし)"},
        {5, "終値", "終値"},
        {6, "出来高(棒)", "終値(呼値)"},
        {7, "出来高(折れ線)", "出来高"},
        {8, "建玉数(225先物前日)", "建玉数(225先物)"},
        {43, "和光ボリュームレシオ", "和光ボリュームレシオ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IndicatorChartNames[c.id], c.chart) << c.id;
        EXPECT_EQ(IndicatorSearchNames[c.id], c.search) << c.id;
    }
}

} // namespace
} // namespace chart
