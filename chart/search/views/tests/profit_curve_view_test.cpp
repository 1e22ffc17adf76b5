/*
 * Tests how the report view scales, draws, steps through curves and prints. Open reads a text into
 * a document, attaches a view of it to a fake host with fixed text sizes, and Draw records the
 * view's output on a RecordingCanvas. The tests then pick out calls by pen colour or by exact
 * coordinates, so the expected numbers depend on the client size of 800 by 400 and the unit of 64
 * by 16.
 */
#include "profit_report_texts.h"
#include "search/views/profit_curve_view.h"

#include <testing/fake_view_host.h>

#include <gtest/gtest.h>

#include <sstream>

namespace chart {
namespace {

using platform::ui::PenStyle;
using platform::ui::RecordingCanvas;
using test::CurveText;
using test::Line;
using Op = RecordingCanvas::Op;

// Pen i has width 1 and colour 0x100 + i (so the recording tells the pens apart).
struct IndexPens : ProfitCurvePens {
    // The width differs between screen and printer so that the printing test can tell which pen
    // the view asked for.
    SeriesPen GetPen(int index, bool printing) const override {
        return {PenStyle::Solid, printing ? 2 : 1, platform::ui::Colorref(0x100 + index)};
    }
};

// Position p lies on day 1 + p % 28 of month 1 + (p / 28) % 12 in year 2000 + p / 336.
ledra::Date DateOf(int p) {
    // Position 336 is 1 January 2001 and position 436 is 17 April 2001. Every month has 28 days,
    // so each position gives a valid date.
    return ledra::Date(2000 + p / 336, 1 + (p / 28) % 12, 1 + p % 28);
}

class ProfitCurveViewTest : public ::testing::Test {
protected:
    void Open(const std::string& text, platform::ui::Size client = {800, 400}) {
        doc_ = std::make_unique<ProfitCurveDoc>(docHost_);
        view_ = std::make_unique<ProfitCurveView>(*doc_, pens_, DateOf);
        std::istringstream is(text);
        ASSERT_TRUE(doc_->Read(is));
        host_.client = client;
        // u = 8 × 8 = 64, h = 16.
        host_.measure = [](std::string_view t, const platform::ui::Font*) {
            return platform::ui::Size{8 * int(t.size()), 16};
        };
        view_->attach(&host_);
        view_->OnSize(client.cx, client.cy);
        view_->initial_update();
    }
    RecordingCanvas Draw() {
        RecordingCanvas canvas;
        canvas.measure = host_.measure;
        view_->OnDraw(canvas);
        return canvas;
    }
    static std::vector<std::string> Texts(const RecordingCanvas& canvas) {
        std::vector<std::string> texts;
        for (const auto& call : canvas.texts())
            texts.push_back(call.text);
        return texts;
    }

    test::NullReportHost docHost_;
    IndexPens pens_;
    testing_support::FakeViewHost host_;
    std::unique_ptr<ProfitCurveDoc> doc_;
    std::unique_ptr<ProfitCurveView> view_;
};

TEST(ProfitCurveScaleTest, NiceStep) {
    // The expected steps are 1, 2 or 5 times a power of ten. A range of 150 gets 50, since 20
    // would make 7.5 steps, while a range of 1271 gets 200, about 6.4 steps. Equal limits have no
    // range to divide and give 1.
    EXPECT_DOUBLE_EQ(ProfitCurveView::NiceStep(0, 150), 50);
    EXPECT_DOUBLE_EQ(ProfitCurveView::NiceStep(-37, 1234), 200);
    EXPECT_DOUBLE_EQ(ProfitCurveView::NiceStep(0, 1), 0.2);
    EXPECT_DOUBLE_EQ(ProfitCurveView::NiceStep(5, 5), 1);
}

TEST_F(ProfitCurveViewTest, ScalesAndValueGrid) {
    auto values = Line(7000, 7099, 0, 150);
    Open(CurveText(1, 150, 0, 0, values));
    ASSERT_EQ(doc_->LastPosition(), 7100);
    EXPECT_EQ(view_->Unit(), (platform::ui::Size{64, 16}));
    // The plot runs from x 256 to 736 and from y 16 to 384. Position 7050 is halfway between 7000
    // and 7100, so x = 256 + 480 / 2 = 496.
    EXPECT_EQ(view_->PositionToX(7050), 496);
    EXPECT_EQ(view_->ValueToY(150), 16);
    EXPECT_EQ(view_->ValueToY(0), 384);

    const auto canvas = Draw();
    std::vector<std::string> labels;
    std::vector<int> ys;
    platform::ui::Colorref zeroPen = 0;
    for (const auto& call : canvas.of(Op::Line)) {
        // Horizontal lines across the full plot are the value grid and the bottom edge; lines of
        // other lengths are ignored.
        if (call.points[0].x == 256 && call.points[1].x == 800 - 64 && call.points[0].y == call.points[1].y) {
            ys.push_back(call.points[0].y);
            if (call.points[0].y == 384) zeroPen = call.color;
        }
    }
    for (const auto& call : canvas.texts())
        if (call.rect.left == 800 - 64 + 2) labels.push_back(call.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"150", "100", "50", "0"}));
    // For 100 the offset is 368 × 100 / 150 = 245 with the fraction dropped, so y = 384 - 245 =
    // 139; for 50 it is 122, which gives 262. The zero line and the bottom edge of the plot both
    // lie at 384, so that value comes twice.
    EXPECT_EQ(ys, (std::vector<int>{16, 139, 262, 384, 400 - 16}));
    EXPECT_EQ(zeroPen, 0x100u - 1) << "the zero line takes the axis pen";
}

TEST_F(ProfitCurveViewTest, DateGridMarksMonthsOrYears) {
    struct Case {
        int first, last;
        bool years;
    };
    // Positions 336 to 436 start in January 2001, and February, March and April begin at 364, 392
    // and 420: four labels, three boundaries. Positions 336 to 1336 cross into 2002 at 672 and
    // into 2003 at 1008: three labels, two boundaries.
    for (const Case c : {Case{336, 336 + 100, false}, Case{336, 336 + 1000, true}}) {
        SCOPED_TRACE(c.years);
        Open(CurveText(1, 10, 0, 0, Line(c.first, c.last - 1, 0, 10)));
        const auto canvas = Draw();
        std::vector<std::string> labels;
        int boundaries = 0;
        for (const auto& call : canvas.texts())
            if (call.rect.top == 400 - 16 + 1) labels.push_back(call.text);
        for (const auto& call : canvas.of(Op::Line))
            if (call.points[0].y == 0 && call.points[1].y == 400 - 16 + 1 && call.points[0].x != 800 - 64) ++boundaries;
        if (c.years) {
            EXPECT_EQ(labels, (std::vector<std::string>{"01", "02", "03"}));
            EXPECT_EQ(boundaries, 2);
        } else {
            EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4"}));
            EXPECT_EQ(boundaries, 3);
        }
    }
}

TEST_F(ProfitCurveViewTest, CurvesStatisticsAndStepping) {
    std::string text;
    text += CurveText(1, 10, 0, 0, Line(100, 110, 0, 10), "1");
    text += CurveText(1, 30, 0, 0, Line(100, 110, 0, 30), "2.5");
    text += CurveText(1, 20, 0, 0, Line(100, 110, 0, 20), "4");
    Open(text);
    // The net profits are 10, 30 and 20, so the view starts on index 1.
    EXPECT_EQ(view_->CurrentCurve(), 1) << "the curve of the largest net profit";
    auto canvas = Draw();
    std::vector<int> widths;
    // The colour range keeps the pens of curve indexes 0 to 9 and drops the axis pen, whose index
    // is -1. The current curve is drawn three wide, the others one.
    for (const auto& call : canvas.of(Op::Pen))
        if (call.color < 0x100 + 10 && call.color >= 0x100) widths.push_back(call.width);
    EXPECT_EQ(widths, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(canvas.of(Op::MoveTo).size(), 3u);
    // Each curve has 11 points, from 100 to 110, so it takes one move and 10 line segments.
    EXPECT_EQ(canvas.of(Op::LineTo).size(), 30u);
    const auto texts = Texts(canvas);
    auto at = std::find(texts.begin(), texts.end(), "変数値");
    ASSERT_NE(at, texts.end());
    // A label is followed directly by its value, and the variable comes before the first
    // statistic.
    EXPECT_EQ(*(at + 1), "2.5");
    EXPECT_EQ(*(at + 2), "取引回数");
    EXPECT_EQ(*(at + 3), doc_->Statistic(1, 0));

    EXPECT_TRUE(view_->IsCommandEnabled(ProfitCurveView::NextCurveCommand));
    EXPECT_TRUE(view_->OnCommand(ProfitCurveView::NextCurveCommand));
    EXPECT_EQ(view_->CurrentCurve(), 2);
    EXPECT_FALSE(view_->IsCommandEnabled(ProfitCurveView::NextCurveCommand));
    view_->OnCommand(ProfitCurveView::PreviousCurveCommand);
    view_->OnCommand(ProfitCurveView::PreviousCurveCommand);
    EXPECT_EQ(view_->CurrentCurve(), 0);
    EXPECT_FALSE(view_->IsCommandEnabled(ProfitCurveView::PreviousCurveCommand));
}

TEST_F(ProfitCurveViewTest, ReportWithoutTradesDrawsNoCurve) {
    Open(CurveText(0, 0, 0, 0, {}));
    const auto canvas = Draw();
    EXPECT_TRUE(canvas.of(Op::MoveTo).empty());
    const auto texts = Texts(canvas);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "(取引なし)"), texts.end());
    // The text was written without a variable, so its label must not appear either.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "変数値"), texts.end());
}

TEST_F(ProfitCurveViewTest, PrintingKeepsTheWindowsProportions) {
    Open(CurveText(1, 10, 0, 0, Line(100, 110, 0, 10)));
    RecordingCanvas printer;
    // The printer's text is measured larger than the screen's, so a unit left over from the window
    // would show: 8 characters of 50 make 400.
    printer.measure = [](std::string_view t, const platform::ui::Font*) {
        return platform::ui::Size{50 * int(t.size()), 100};
    };
    platform::ui::PrintInfo info;
    info.page_pixels = {4000, 6000};
    ASSERT_TRUE(view_->OnPreparePrinting(printer, info));
    EXPECT_EQ(info.max_page, 1);
    view_->OnBeginPrinting(printer, info);
    // The window is twice as wide as it is high, so the page width of 4000 gives a height of 2000,
    // whatever the page height.
    EXPECT_EQ(view_->ClientSize(), (platform::ui::Size{4000, 2000}));
    EXPECT_EQ(view_->Unit(), (platform::ui::Size{400, 100}));
    view_->OnPrint(printer, info);
    for (const auto& call : printer.of(Op::Pen))
        if (call.color == 0x100) {
            EXPECT_EQ(call.width, 1) << "curves keep their screen pens";
        }
    // The page's number below the report, which leaves room for it and for the header above.
    const auto texts = printer.of(Op::Text);
    const auto number =
        std::find_if(texts.begin(), texts.end(), [](const auto& call) { return call.text == "1/1 ページ"; });
    ASSERT_NE(number, texts.end());
    EXPECT_EQ(number->rect.bottom, 6000);
    EXPECT_LE(view_->ClientSize().cy + 2 * 150, 6000);
    // Every statistic is drawn on its own ground, which hides the grid lines under it.
    for (std::size_t i = 1; i < printer.calls.size(); ++i) {
        const auto& call = printer.calls[i];
        if (call.op != Op::Text || call.text != "取引回数") continue;
        const auto& ground = printer.calls[i - 1];
        EXPECT_EQ(ground.op, Op::FillRect);
        EXPECT_EQ(ground.rect.left, call.rect.left);
        EXPECT_EQ(ground.rect.top, call.rect.top);
        EXPECT_EQ(ground.color, 0xFFFFFFu);
    }
    // Ending the print must bring back the window's size and unit, or the next screen drawing
    // would use the printer's scale.
    view_->OnEndPrinting(info);
    EXPECT_EQ(view_->ClientSize(), (platform::ui::Size{800, 400}));
    EXPECT_EQ(view_->Unit(), (platform::ui::Size{64, 16}));
}

} // namespace
} // namespace chart
