/*
 * Checks how pen texts in a profile become the pens of a performance report. The first test seeds
 * an in-memory profile with complete, automatic, shortened and unreadable entries, builds
 * ProfitCurveChartPens on it, and compares both the pens handed out and the texts left in the
 * profile. The second draws two curves with such pens on a recording canvas and reads widths and
 * colours back from the recorded calls.
 */
#include "search/profit_curve_chart_pens.h"
#include "search/views/tests/profit_report_texts.h"

#include <testing/fake_view_host.h>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace chart {
namespace {

using platform::ui::PenStyle;
using platform::ui::RecordingCanvas;
using platform::ui::rgb;

// Keeps the entries in a public map, so a test can seed them before the pens are built and see
// what was written back. A missing entry reads as an empty string.
class MapProfile : public ChartProfile {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::string GetString(std::string_view section, std::string_view entry) const override {
        auto it = values.find(Key(section, entry));
        return it == values.end() ? std::string() : it->second;
    }
    int GetInt(std::string_view section, std::string_view entry, int fallback) const override {
        const std::string s = GetString(section, entry);
        // The fallback covers missing and empty entries only; text that does not start with a
        // number makes stoi throw and fails the test.
        return s.empty() ? fallback : std::stoi(s);
    }
    void WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        values[Key(section, entry)] = std::string(value);
    }
    void WriteInt(std::string_view section, std::string_view entry, int value) override {
        WriteString(section, entry, std::to_string(value));
    }
    // "Chart" and "AxisPen" give "Chart/AxisPen", the form in which the tests seed the map
    // directly.
    static std::string Key(std::string_view section, std::string_view entry) {
        return std::string(section) + "/" + std::string(entry);
    }
};

TEST(ProfitCurveChartPens, ChosenPensKeepTheirsAutomaticOnesTakeTheSlotsDefault) {
    MapProfile profile;
    // An entry holds two groups of style, width and colour, first for the screen, then for
    // printing. Here that is DashDot, 4 wide, on screen and Solid, 5 wide, in print.
    profile.values["Chart/Series2Pen"] = "3 4 0x00ff00 0 5 0x0000ff";
    // Style -1 means automatic: both groups are replaced by the slot's default pens.
    profile.values["Chart/Series3Pen"] = "-1 0 0 -1 0 0";
    // With the printing group absent, the screen pen is kept and only the printing pen takes the
    // default.
    profile.values["Chart/Series4Pen"] = "0 3 0x0000ff";
    profile.values["Chart/AxisPen"] = "not a pen";
    profile.values["Chart/ScalePen"] = "0 2 0x010203 -1 0 0";
    const ProfitCurveChartPens pens(profile);
    struct Case {
        int index;
        bool printing;
        SeriesPen pen;
        const char* stored; // the value afterwards
    };
    // Colours are stored with red in the lowest byte, so 0x0000e0 is rgb(224, 0, 0). Index 11
    // shares the entry of index 1, and index 9 has no entry at all and gets its default written.
    const Case cases[] = {
        {1, false, {PenStyle::DashDot, 4, 0x00ff00}, "3 4 0x00ff00 0 5 0x0000ff"},
        {1, true, {PenStyle::Solid, 5, 0x0000ff}, "3 4 0x00ff00 0 5 0x0000ff"},
        {11, false, {PenStyle::DashDot, 4, 0x00ff00}, "3 4 0x00ff00 0 5 0x0000ff"},
        {2, false, {PenStyle::Solid, 1, rgb(224, 0, 0)}, "0 1 0x0000e0 0 2 0x0000e0"},
        {2, true, {PenStyle::Solid, 2, rgb(224, 0, 0)}, "0 1 0x0000e0 0 2 0x0000e0"},
        {3, false, {PenStyle::Solid, 3, 0x0000ff}, "0 3 0x0000ff 0 2 0x0060ff"},
        {3, true, {PenStyle::Solid, 2, rgb(255, 96, 0)}, "0 3 0x0000ff 0 2 0x0060ff"},
        {ProfitCurveView::AxisPenIndex, false, {PenStyle::Solid, 1, rgb(0, 0, 160)}, "0 1 0xa00000 0 1 0xa00000"},
        {ProfitCurveView::ScalePenIndex, false, {PenStyle::Solid, 2, 0x010203}, "0 2 0x010203 2 1 0xff8000"},
        {ProfitCurveView::ScalePenIndex, true, {PenStyle::Dot, 1, rgb(0, 128, 255)}, "0 2 0x010203 2 1 0xff8000"},
        {9, false, {PenStyle::Solid, 1, rgb(192, 192, 192)}, "0 1 0xc0c0c0 0 2 0xc0c0c0"},
    };
    const char* const keys[] = {"Series1Pen", "Series2Pen", "Series3Pen", "Series4Pen", "Series5Pen",
                                "Series6Pen", "Series7Pen", "Series8Pen", "Series9Pen", "Series10Pen"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SCOPED_TRACE(c.printing);
        EXPECT_EQ(pens.GetPen(c.index, c.printing), c.pen);
        // The axis and scale have entries of their own and are sorted out first. Curves repeat
        // after ten: 11 % 10 is 1, which is Series2Pen.
        const char* key = c.index == ProfitCurveView::AxisPenIndex    ? "AxisPen"
                          : c.index == ProfitCurveView::ScalePenIndex ? "ScalePen"
                                                                      : keys[c.index % 10];
        // Read after the pens were built: filled-in defaults must have been written back as
        // explicit values, while a complete entry stays unchanged.
        EXPECT_EQ(profile.GetString("Chart", key), c.stored);
    }
}

// The report draws its frame and curves with the profile's pens: the thick current curve is the
// chosen pen three times as wide.
TEST(ProfitCurveChartPens, ReportDrawsWithTheProfilesPens) {
    test::NullReportHost docHost;
    MapProfile profile;
    // Only the first curve has a stored pen, so the second one and the axes show the defaults.
    profile.values["Chart/Series1Pen"] = "0 2 0x123456 0 2 0x123456";
    const ProfitCurveChartPens pens(profile);
    ProfitCurveDoc doc(docHost);
    std::istringstream is(test::CurveText(1, 10, 0, 0, test::Line(100, 120, 0, 10), "1") +
                          test::CurveText(1, 5, 0, 0, test::Line(100, 120, 0, 5), "2"));
    ASSERT_TRUE(doc.Read(is));
    // The remainder keeps the day between 1 and 28: position 100 gives 1 + 16, the 17th.
    ProfitCurveView view(doc, pens, [](int p) { return ledra::Date(2008, 1, 1 + p % 28); });
    testing_support::FakeViewHost host;
    host.client = {800, 400};
    view.attach(&host);
    view.OnSize(800, 400);
    view.initial_update();
    // The expected widths below depend on the first curve being the current one.
    ASSERT_EQ(view.CurrentCurve(), 0);

    RecordingCanvas canvas;
    view.OnDraw(canvas);
    std::map<platform::ui::Colorref, int> curveWidths;
    int width = 0;
    // Width comes with a Pen call and colour with the LineTo calls after it, so the last width
    // seen is filed under each line's colour.
    for (const auto& call : canvas.calls) {
        if (call.op == RecordingCanvas::Op::Pen) width = call.width;
        if (call.op == RecordingCanvas::Op::LineTo) curveWidths[call.color] = width;
    }
    // The current curve has stored width 2 and is drawn 3 * 2 = 6 wide; the other keeps its
    // default width of 1.
    EXPECT_EQ(curveWidths, (std::map<platform::ui::Colorref, int>{{0x123456, 6}, {0x002080, 1}}));
    const auto lines = canvas.of(RecordingCanvas::Op::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().color, rgb(0, 0, 160)) << "the axes";
}

} // namespace
} // namespace chart
