// The report and the search dialogs over a described database (report_market.desc): the
// calendar's dates, its newest day and its trading days.
#include "search/search_dialogs_search_property.h"
#include "search/search_dialogs_verification.h"
#include "search/views/profit_curve_view.h"
#include "search/views/tests/profit_report_texts.h"

#include "common/instrument/control_model.h"
#include <ledra/stock.h>
#include <testing/fake_view_host.h>

#include <gtest/gtest.h>

#include <sstream>

namespace chart {
namespace {

using platform::ui::RecordingCanvas;

// The last day of the described database. The tests check it against the calendar before they
// build on it.
const ledra::Date Newest(2008, 3, 31);

TEST(SearchViewsDatabase, ReportLabelsTheCalendarsDates) {
    test::NullReportHost docHost;
    struct NoPens : ProfitCurvePens {
        SeriesPen GetPen(int, bool) const override { return {}; }
    } pens;
    const int first = ledra::Stock::datepos(ledra::Date(2007, 12, 3));
    const int last = ledra::Stock::datepos(Newest);
    // The curve runs between these two positions, so a calendar that does not hold the expected
    // days stops the test here and not in the drawing checks.
    ASSERT_EQ(last, 8191);
    ASSERT_GT(first, 0);
    ProfitCurveDoc doc(docHost);
    std::istringstream is(test::CurveText(1, 10, 0, 0, test::Line(first, last, 0, 10)));
    ASSERT_TRUE(doc.Read(is));
    // The view turns positions into dates through this function, which is what ties its labels to
    // the database's calendar.
    ProfitCurveView view(doc, pens, &ledra::Stock::date);
    testing_support::FakeViewHost host;
    host.client = {1200, 400};
    // Text gets a fixed size of 8 pixels a byte by 16 high, so "12" measures 16 by 16 and the
    // layout does not depend on installed fonts.
    host.measure = [](std::string_view t, const platform::ui::Font*) {
        return platform::ui::Size{8 * int(t.size()), 16};
    };
    view.attach(&host);
    view.OnSize(1200, 400);
    view.initial_update();
    RecordingCanvas canvas;
    view.OnDraw(canvas);

    // Months are labelled on their first trading day after the 14th, the holidays skipped.
    struct Label {
        std::string text;
        ledra::Date day;
        bool operator==(const Label&) const = default;
    };
    // 15 and 16 December 2007 are a weekend, which moves that label to the 17th; the same happens
    // in March 2008. In January and February the 15th is itself a trading day.
    const std::vector<Label> expected = {{"12", ledra::Date(2007, 12, 17)},
                                         {"1", ledra::Date(2008, 1, 15)},
                                         {"2", ledra::Date(2008, 2, 15)},
                                         {"3", ledra::Date(2008, 3, 17)}};
    std::vector<Label> labels;
    for (const auto& call : canvas.texts()) {
        // The month labels share the row whose top is 400 - 16 + 1 = 385, and texts at other
        // heights are skipped.
        if (call.rect.top != 400 - 16 + 1) continue;
        const int x = (call.rect.left + call.rect.right) / 2;
        ledra::Date day;
        // A label is identified by its centre: it belongs to the expected day whose x is the same
        // pixel. With no match, day keeps its default value and the label does not pair with an
        // expected date.
        for (const Label& e : expected)
            if (view.PositionToX(ledra::Stock::datepos(e.day)) == x) day = e.day;
        labels.push_back({call.text, day});
    }
    EXPECT_EQ(labels, expected);

    std::vector<int> boundaries;
    // Month boundaries run from y 0 down to 385. The line at x = 1200 - 64 = 1136 has the same
    // extent without being a boundary, so it is left out.
    for (const auto& call : canvas.of(RecordingCanvas::Op::Line))
        if (call.points[0].y == 0 && call.points[1].y == 400 - 16 + 1 && call.points[0].x != 1200 - 64)
            boundaries.push_back(call.points[0].x);
    std::vector<int> monthStarts;
    // A boundary stands on the first trading day of a month: 3 March, for example, because 1 March
    // 2008 is a Saturday. December, where the curve begins, has none.
    for (const ledra::Date d : {ledra::Date(2008, 1, 4), ledra::Date(2008, 2, 1), ledra::Date(2008, 3, 3)})
        monthStarts.push_back(view.PositionToX(ledra::Stock::datepos(d)));
    EXPECT_EQ(boundaries, monthStarts);
}

TEST(SearchViewsDatabase, SearchDialogStartsAtTheNewestDayAndRefusesOthers) {
    using namespace search_property_ids;
    ASSERT_EQ(ledra::Stock::latest_date(), Newest);
    const platform::Profile profile("Search views database test");
    SearchProperty dialog(profile, ledra::Stock::latest_date());
    common::instrument::ControlModel controls;
    dialog.Attach(controls);
    dialog.OnInitDialog();
    EXPECT_EQ(controls.text(Date), "08/03/31");

    struct Case {
        const char* text;
        const char* refusal; // nothing: accepted
    };
    const char* const holiday = "その日付は休場日です。";
    const char* const badDate = "検索日を「年/月/日」の形で指定してください。";
    // Two refusals are told apart: text that forms no date gets badDate, while a real date that is
    // not a trading day gets holiday. Dates before or after the database's range fall under
    // holiday as well.
    const Case cases[] = {
        {"08/03/31", nullptr}, // the newest day
        {"07/12/03", nullptr}, // the oldest day
        {"08/01/15", nullptr}, // the day after a holiday
        {"08/01/14", holiday}, // a holiday on a weekday
        {"08/03/20", holiday}, // a holiday inside a week
        {"08/03/29", holiday}, // a Saturday
        {"08/01/02", holiday}, // the New Year days
        {"08/04/01", holiday}, // after the newest day
        {"07/11/30", holiday}, // before the oldest day
        {"08/02/30", badDate}, // no such day
        {"", badDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        controls.set_text(Date, c.text);
        // The focus is reset for each case, or a refusal could pass the focus check on what the
        // case before it left behind.
        controls.focus(0);
        std::vector<std::string> boxes;
        // The dialog takes the trading-day check as an argument, so here OnOK is answered by the
        // database's calendar.
        const bool accepted =
            dialog.OnOK(&search_dialogs::IsDatabaseTradingDay, [&](const std::string& text) { boxes.push_back(text); });
        EXPECT_EQ(accepted, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(boxes, std::vector<std::string>{c.refusal});
            EXPECT_EQ(controls.focused(), Date);
        } else {
            EXPECT_TRUE(boxes.empty());
            // The setting is kept as text, so both sides are turned into dates and the way the
            // text is written does not matter.
            EXPECT_EQ(ledra::Date(dialog.settings.search_date.c_str()), ledra::Date(c.text));
        }
    }
}

// The period offered at the start ends at the date passed in and begins three years earlier on the
// same day: 31 March 2008 gives 31 March 2005.
TEST(SearchViewsDatabase, VerificationPeriodEndsAtTheNewestDay) {
    const platform::Profile profile("Search views database test");
    InspectProperty dialog(profile, ledra::Stock::latest_date(), 0);
    common::instrument::ControlModel controls;
    dialog.Attach(controls);
    dialog.OnInitDialog();
    EXPECT_EQ(controls.text(inspect_property_ids::Last), "08/03/31");
    EXPECT_EQ(controls.text(inspect_property_ids::First), "05/03/31");
}

} // namespace
} // namespace chart
