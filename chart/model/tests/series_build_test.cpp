// The factory and the builds over a five-day market (five_days.desc: "AAA" 1301 closes 100 to
// 104, "BBB" 7203 200 down to 160, at the window's last five positions).
#include "fake_series_pane.h"
#include "model/bar_chart.h"
#include "model/indicator_series.h"
#include "model/ohlc_series.h"
#include "model/series_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace chart {
namespace {

// Builds chart series through CreateSeries against one shared SequenceSet and checks their names,
// values, ranges, query results and pens. The fixture joins set, price sources, preferences and a
// cursor-counting interface into one SeriesContext; Create passes a definition to the factory and
// attaches the fake pane, while Value and Text read columns back. Series put their sequences into
// the set, and its counts fall to zero once the series are destroyed, so a leftover reference
// shows up as a wrong count.
struct CountingUi : SeriesUi {
    int begun = 0;
    int ended = 0;
    void BeginWaitCursor() override { ++begun; }
    void EndWaitCursor() override { ++ended; }
};

class SeriesBuild : public ::testing::Test {
protected:
    FakeSeriesPreferences preferences;
    // Must follow preferences, because members are initialised in the order they are declared.
    PriceSources sources{preferences};
    ledra::SequenceSet set;
    CountingUi ui;
    FakeSeriesPane pane;
    // Holds addresses of the members above and owns none of them. A series local to a test body is
    // destroyed before the fixture, so these pointers outlive it.
    SeriesContext context{&set, &sources, &preferences, &ui};

    // Reset comes first so that the arguments left out keep the default record's values; a null
    // code leaves the instrument as Reset made it.
    static SeriesDefinition Definition(int id, const char* code, double p1, double p2 = 1, double p3 = 0) {
        SeriesDefinition d;
        d.Reset();
        d.id = id;
        if (code) d.instrument.code = ledra::StockCode(code);
        d.p1 = p1;
        d.p2 = p2;
        d.p3 = p3;
        return d;
    }
    // Returns null when the factory knows no such id. The pane is attached only after the build,
    // so building and naming have to work without one.
    std::unique_ptr<ChartSeries> Create(const SeriesDefinition& d) {
        std::unique_ptr<ChartSeries> s = CreateSeries(d, 0, context);
        if (s) s->pane = &pane;
        return s;
    }
    static std::string Text(ChartSeries& s, int column) {
        std::ostringstream out;
        s.WriteValue(out, column);
        return out.str();
    }
};

// Starts from NaN and ignores ValueAt's result, so a column without a value, or a series that is
// neither a line nor bars, comes back as NaN.
double Value(ChartSeries& s, int column) {
    double v = std::nan("");
    if (auto* line = dynamic_cast<PolylineChart*>(&s))
        line->ValueAt(v, column);
    else if (auto* bars = dynamic_cast<BarChart*>(&s))
        bars->ValueAt(v, column);
    return v;
}

TEST_F(SeriesBuild, CloseVolumeAndAverageShareTheSet) {
    auto close = Create(Definition(5, "1301", 0));
    ASSERT_TRUE(close && close->IsBuilt());
    EXPECT_EQ(close->GetName(), "AAA 終値");
    // Column 0 is window position 8187 and column 4 is 8191, the last one.
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(Value(*close, column), 100 + column);
    double lo = 0, hi = 0;
    // The end column is exclusive: 0 to 5 covers the five closes, while 0 to 6 takes in column 5,
    // which has none, and the whole range is refused.
    ASSERT_TRUE(close->GetRange(lo, hi, 0, 5));
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 104);
    EXPECT_FALSE(close->GetRange(lo, hi, 0, 6));
    EXPECT_TRUE(std::isnan(Value(*close, 5)));
    EXPECT_TRUE(std::isnan(Value(*close, -1)));
    // One series has been built so far, so the wait cursor must have been begun and ended once.
    EXPECT_EQ(ui.begun, 1);
    EXPECT_EQ(ui.ended, 1);

    auto volume = Create(Definition(6, "1301", 0, 1));
    ASSERT_TRUE(volume && volume->IsBuilt());
    EXPECT_NE(dynamic_cast<BarChart*>(volume.get()), nullptr);
    EXPECT_EQ(volume->GetName(), "AAA 出来高");
    EXPECT_EQ(Value(*volume, 4), 1000);

    auto average = Create(Definition(11, "1301", 3, 1));
    ASSERT_TRUE(average && average->IsBuilt());
    EXPECT_EQ(average->GetName(), "AAA 3日平均");
    // Three closes are needed, so columns 0 and 1 are empty; column 2 gives (100 + 101 + 102) / 3
    // = 101 and column 4 gives (102 + 103 + 104) / 3 = 103.
    EXPECT_TRUE(std::isnan(Value(*average, 0)));
    EXPECT_TRUE(std::isnan(Value(*average, 1)));
    EXPECT_EQ(Value(*average, 2), 101);
    EXPECT_EQ(Value(*average, 4), 103);
    // Close, volume and average make three: the average works on the close sequence already in the
    // set instead of adding a second one.
    EXPECT_EQ(set.num_real_sequences(), 3);

    std::vector<ledra::RealSequence*> sequences;
    EXPECT_EQ(close->Query(1, sequences), 1);
    EXPECT_EQ(close->Query(2, sequences), 0);
    EXPECT_EQ(sequences.size(), 1u);
    EXPECT_FALSE(close->IsPercentage());

    // With the last series gone, both the sequences and the dates must have left the set.
    volume.reset();
    average.reset();
    close.reset();
    EXPECT_EQ(set.num_real_sequences(), 0);
    EXPECT_EQ(set.num_dates(), 0);
}

TEST_F(SeriesBuild, TitleWithoutTheInstrumentPart) {
    preferences.named = false;
    auto close = Create(Definition(5, "1301", 0));
    EXPECT_EQ(close->GetName(), "終値");
    // A title in the definition replaces the generated name altogether.
    SeriesDefinition titled = Definition(5, "1301", 0);
    titled.title = "mine";
    EXPECT_EQ(Create(titled)->GetName(), "mine");
}

TEST_F(SeriesBuild, FailedBuildsKeepTheirDefinition) {
    // Kept alive so the set already holds dates; a failed build that left something behind would
    // then change this count.
    auto known = Create(Definition(5, "1301", 0));
    const int dates = set.num_dates();
    struct Case {
        SeriesDefinition definition;
        const char* title;
    } cases[] = {
        {Definition(5, "9999", 0), "??終値"},     {Definition(11, "1301", std::nan("")), "AAA "},
        {Definition(11, "1301", 1e12), "AAA "},   {Definition(12, "1301", 3, 1e300), "AAA "},
        {Definition(9, "1301", 2, 1e10), "AAA "},
    };
    for (Case& c : cases) {
        // Reset makes a series visible, so only a false flag can prove that the failed series took
        // over the definition's setting.
        c.definition.visible = false;
        auto s = Create(c.definition);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->IsBuilt());
        // rfind from position 0 is a prefix test, leaving the rest of the name open.
        EXPECT_EQ(s->GetName().rfind(c.title, 0), 0u) << s->GetName();
        ASSERT_NE(s->Definition(), nullptr);
        EXPECT_EQ(s->Definition()->id, c.definition.id);
        EXPECT_EQ(std::string(s->Definition()->instrument.code.c_str()),
                  std::string(c.definition.instrument.code.c_str()));
        EXPECT_FALSE(s->IsVisible());
        EXPECT_EQ(Text(*s, 0), "*");
        EXPECT_EQ(set.num_dates(), dates);
        std::vector<ledra::RealSequence*> none;
        EXPECT_EQ(s->Query(1, none), 0);
    }
    // An id without a row gives no object at all, unlike a failed build, which still carries its
    // definition.
    EXPECT_EQ(Create(Definition(48, "1301", 0)), nullptr);
    EXPECT_EQ(Create(Definition(1000, "1301", 0)), nullptr);
}

TEST_F(SeriesBuild, ConstantWithoutInstrument) {
    auto constant = Create(Definition(1, nullptr, 5));
    ASSERT_TRUE(constant && constant->IsBuilt());
    EXPECT_EQ(constant->GetName(), "5");
    EXPECT_EQ(Value(*constant, 0), 5);
    EXPECT_EQ(Value(*constant, 7000), 5);
    double lo = 0, hi = 0;
    ASSERT_TRUE(constant->GetRange(lo, hi, 0, 10));
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 5);
    std::vector<ledra::RealSequence*> none;
    EXPECT_EQ(constant->Query(1, none), 0);
    EXPECT_EQ(set.num_real_sequences(), 0);
}

// A delay of 3.7 is cut to 3: position 8191 reads 8188, where the price is 101, and doubles it to
// 202. Rounding to 4 would give 200. A delay of -1 counts as 0, so 8187 keeps its own 100.
TEST_F(SeriesBuild, PriceRowDelayAndMultiplier) {
    struct Case {
        double p1, p2;
        int position;
        float value;
    } cases[] = {{3.7, 2, 8190, 200}, {3.7, 2, 8191, 202}, {-1, 1, 8187, 100}, {0, 1, 8191, 104}};
    for (const Case& c : cases) {
        auto open = Create(Definition(2, "1301", c.p1, c.p2));
        ASSERT_TRUE(open->IsBuilt());
        std::vector<ledra::RealSequence*> result;
        ASSERT_EQ(open->Query(1, result), 1);
        EXPECT_TRUE(result[0]->is_valid(c.position));
        EXPECT_EQ(result[0]->get(c.position), c.value) << c.p1;
    }
}

TEST_F(SeriesBuild, FourPricesQueryAndGlyphByPreference) {
    auto candles = Create(Definition(0, "1301", 0));
    ASSERT_TRUE(candles->IsBuilt());
    EXPECT_NE(dynamic_cast<OHLCSeries<OHLCCandleChart>*>(candles.get()), nullptr);
    EXPECT_EQ(candles->GetName(), "AAA ");
    std::vector<ledra::RealSequence*> four;
    EXPECT_EQ(candles->Query(1, four), 4);
    EXPECT_EQ(four.size(), 4u);
    // The set holds six sequences for this row although Query hands out four.
    EXPECT_EQ(set.num_real_sequences(), 6);
    EXPECT_EQ(Text(*candles, 4), "104 104 104 104 ");
    double lo = 0, hi = 0;
    ASSERT_TRUE(candles->GetRange(lo, hi, 1, 3));
    EXPECT_EQ(lo, 101);
    EXPECT_EQ(hi, 102);

    // The glyph class is chosen when the series is created, so the change affects only the series
    // built from here on.
    preferences.barchart = true;
    auto bars = Create(Definition(0, "1301", 0));
    EXPECT_NE(dynamic_cast<OHLCSeries<OHLCBarChart>*>(bars.get()), nullptr);
    candles.reset();
    bars.reset();
    EXPECT_EQ(set.num_real_sequences(), 0);

    EXPECT_TRUE(Create(Definition(16, "1301", 2))->IsPercentage());
    EXPECT_FALSE(Create(Definition(5, "1301", 0))->IsPercentage());
}

// Weights of 0 and 0 select the ratio, 104 / 160 = 0.65. Otherwise each price is multiplied by its
// weight and subtracted: 104 - 160 = -56, and 2 * 104 - 160 = 48.
TEST_F(SeriesBuild, SpreadRatioOrDifference) {
    struct Case {
        double p1, p2, last;
    } cases[] = {{0, 0, 0.65}, {1, 1, -56}, {2, 1, 48}};
    for (const Case& c : cases) {
        SeriesDefinition d = Definition(46, "1301", c.p1, c.p2);
        d.second.code = ledra::StockCode("7203");
        auto spread = Create(d);
        ASSERT_TRUE(spread->IsBuilt());
        EXPECT_NE(dynamic_cast<BarChart*>(spread.get()), nullptr);
        EXPECT_EQ(spread->GetName(), "AAA -BBB ");
        EXPECT_NEAR(Value(*spread, 4), c.last, 1e-5);
    }
}

TEST_F(SeriesBuild, PensFromTheDefinitionOrTheView) {
    SeriesDefinition d = Definition(5, "1301", 0);
    d.screen_color = 0x0000FF;
    d.screen_pen_width = 2;
    d.print_color = 0x00FF00;
    d.print_pen_width = 5;
    auto own = Create(d);
    SeriesPen pen;
    SeriesBrush brush;
    own->SelectPens(pen, brush, false);
    EXPECT_EQ(pen, (SeriesPen{platform::ui::PenStyle::Solid, 2, 0x0000FF}));
    EXPECT_EQ(brush.color, 0x0000FFu);
    own->SelectPens(pen, brush, true);
    EXPECT_EQ(pen, (SeriesPen{platform::ui::PenStyle::Solid, 5, 0x00FF00}));

    // Reset's colour, all bits set, means no pen of its own: style, width and colour then all come
    // from the view, hence width 2 and not Reset's 1.
    auto automatic = Create(Definition(1, nullptr, 3));
    automatic->SelectPens(pen, brush, false);
    EXPECT_EQ(pen, (SeriesPen{platform::ui::PenStyle::Dash, 2, 0x123456}));
}

} // namespace
} // namespace chart
