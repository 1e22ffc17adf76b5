/*
 * Checks that user lines keep their calendar dates when the chart's columns change from days to
 * weeks. Keep notes the dates under a line's ends, and Restore looks for columns on or after them;
 * a line with an end that finds none is dropped.
 */
#include "frame/lines_by_date.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Columns : public chart::ColumnDates {
public:
    std::vector<ledra::Date> dates;
    int NumDates() const override { return static_cast<int>(dates.size()); }
    ledra::Date DateOf(int column) const override { return dates.at(column); }
    // The search is binary, so dates must be in ascending order; -1 says that no column is late
    // enough.
    int ColumnOnOrAfter(ledra::Date date) const override {
        auto it = std::lower_bound(dates.begin(), dates.end(), date);
        return it == dates.end() ? -1 : static_cast<int>(it - dates.begin());
    }
};

TEST(LinesByDate, LinesKeepTheirDatesAcrossAStep) {
    Columns daily;
    for (int day : {2, 3, 4, 5, 6, 9, 10, 11, 12, 13})
        daily.dates.push_back(ledra::Date(2009, 3, day));
    struct Case {
        std::vector<ledra::Date> weeks;
        std::vector<chart::UserLine> lines;
    };
    const chart::UserLine line{chart::UserLine::StraightLine, 0, 100, 8, 200}; // 2009-03-02 to 2009-03-12
    // 03-02 falls to the week column of 03-06, index 1, and 03-12 to that of 03-13, index 2; the
    // prices stay.
    const Case cases[] = {
        {{ledra::Date(2009, 2, 27), ledra::Date(2009, 3, 6), ledra::Date(2009, 3, 13)},
         {{chart::UserLine::StraightLine, 1, 100, 2, 200}}},
        {{ledra::Date(2009, 2, 27), ledra::Date(2009, 3, 6)}, {}}, // 03-12 has no column: dropped
    };
    for (const auto& c : cases) {
        Columns weekly;
        weekly.dates = c.weeks;
        chart::PaneRecord pane;
        pane.scale.logarithmic = true;
        pane.lines = {line};
        chart::LinesByDate keeper;
        keeper.Keep({&pane}, daily);
        // Changed between the two calls to show that Restore replaces the lines alone.
        pane.name = "renamed meanwhile";
        keeper.Restore({&pane}, weekly);
        EXPECT_EQ(pane.lines, c.lines);
        EXPECT_EQ(pane.name, "renamed meanwhile");
        EXPECT_TRUE(pane.scale.logarithmic);
    }
}

} // namespace
