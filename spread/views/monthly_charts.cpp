/*
 * Charts one value per contract month for the document's current day, from one futures spread or
 * from two side by side. The document holds the day and the selected month: updates read both, and
 * a cursor move by the user writes the month back. The two-spread chart first merges the months of
 * both spreads, and its columns are indexes into that merged list.
 */
#include "views/monthly_charts.h"

#include <ledra/stock.h>

#include <sstream>

namespace corspr {

using platform::ui::Canvas;

void MonthlyChartBar::adjust_layout(int& column_width, int&, int& plot_top, platform::ui::Size text) {
    column_width *= 2;
    // Room above the plot for the day's date.
    plot_top = text.cy * 3 / 2;
}

void MonthlyChartBar::get_range(int& series, int& columns, double& minimum, double& maximum) {
    series = 1;
    // The column count stays at the 0 that update_chart put there, so the chart is empty.
    if (!doc_.futuresSpread) return;
    columns = doc_.futuresSpread->get_num_futures();
    monthly_range(*doc_.futuresSpread, minimum, maximum);
}

void MonthlyChartBar::initial_cursor(int& shown, int& column) {
    shown = 1;
    column = doc_.currentIndex;
}

int MonthlyChartBar::set_cursor(int column, const void* origin) {
    // The base moves the line and the read-out first; the document hears of the new month
    // afterwards, with this view as the sender.
    const int result = PolylineChart::set_cursor(column, origin);
    // Only a move of the user's own: the document's updates put the cursor where it is already.
    if (ready() && column >= 0 && column != doc_.currentIndex) doc_.SetCurrent(column, doc_.currentPosition, this);
    return result;
}

int MonthlyChartBar::date_label(std::ostream& text, int column) {
    // A column outside the spread gets neither a label nor a line.
    if (!doc_.futuresSpread || column < 0 || column >= doc_.futuresSpread->get_num_futures()) return 0;
    return monthly_date_label(text, ledra::Month(doc_.futuresSpread->get_delivery(column)));
}

bool MonthlyChartBar::get_value(double& value, int, int column) {
    // A false answer leaves a gap that the line bridges, so a month without a close does not break
    // the curve.
    return doc_.futuresSpread && monthly_close(*doc_.futuresSpread, column, doc_.currentPosition, value);
}

void MonthlyChartBar::cursor_text(std::ostream& text, int column) {
    if (doc_.futuresSpread && column >= 0 && column < doc_.futuresSpread->get_num_futures())
        monthly_cursor_text(text, *doc_.futuresSpread, column, doc_.currentPosition);
}

void MonthlyChartBar::OnDraw(Canvas& canvas) {
    PolylineChart::OnDraw(canvas);
    // Only positions 0 to 8191 are turned into a date; for others the chart is drawn without one.
    if (doc_.currentPosition < 0 || doc_.currentPosition >= 8192) return;
    std::ostringstream date;
    date << ledra::Stock::date(doc_.currentPosition);
    const platform::ui::Size extent = canvas.text_extent(date.str());
    canvas.draw_text({0, 0, extent.cx, extent.cy}, date.str(), platform::ui::DtLeft | platform::ui::DtNoClip);
}

// --- MonthlyChartBar2 ---

void MonthlyChartBar2::merge() {
    // Both spreads are needed; with one missing, the old merge is dropped so that its months do
    // not linger.
    if (doc2_.futuresSpread && doc2_.futuresSpread2)
        merged_ = merge_months(*doc2_.futuresSpread, *doc2_.futuresSpread2);
    else
        merged_ = MergedMonths{};
}

void MonthlyChartBar2::OnInitialUpdate() {
    // Must come before the base update, which calls get_range and reads the merged count.
    merge();
    MonthlyChartBar::OnInitialUpdate();
}

void MonthlyChartBar2::OnUpdate(platform::ui::View* sender, long hint) {
    // The document may hold other spreads by now, so the months are merged again before the range
    // is asked for.
    merge();
    MonthlyChartBar::OnUpdate(sender, hint);
}

void MonthlyChartBar2::get_range(int& series, int& columns, double& minimum, double& maximum) {
    series = 2;
    columns = merged_.count;
    // The range takes in both spreads with their ratios, since the two series share one scale.
    if (doc2_.futuresSpread && doc2_.futuresSpread2)
        monthly_range2(*doc2_.futuresSpread, doc2_.ratio1, *doc2_.futuresSpread2, doc2_.ratio2, minimum, maximum);
}

int MonthlyChartBar2::date_label(std::ostream& text, int column) {
    if (column < 0 || column >= merged_.count) return 0;
    return monthly_date_label(text, merged_.months[column]);
}

bool MonthlyChartBar2::get_value(double& value, int series, int column) {
    // The column is checked against the merged list, not against either spread, whose own month
    // counts may differ.
    return doc2_.futuresSpread && doc2_.futuresSpread2 && column >= 0 && column < merged_.count &&
           monthly_value2(*doc2_.futuresSpread, doc2_.ratio1, *doc2_.futuresSpread2, doc2_.ratio2, merged_, series,
                          column, doc2_.currentPosition, value);
}

void MonthlyChartBar2::cursor_text(std::ostream& text, int column) {
    if (doc2_.futuresSpread && doc2_.futuresSpread2 && column >= 0 && column < merged_.count)
        monthly_cursor_text2(text, *doc2_.futuresSpread, *doc2_.futuresSpread2, merged_, column,
                             doc2_.currentPosition);
}

} // namespace corspr
