/*
 * Shows an option ledger as a grid with one row per strike, calls to the left of the strike and
 * puts to the right, and opens charts from its cells. The table keeps no prices: WriteCell asks
 * document_ for the current day's figures, so after a date change a repaint is enough.
 * OpenOptionChart turns the selected cell into a LedgerChartRequest for openChart_, and
 * BuildChart, whose address travels in that request, fills a chart document from it. A small
 * triangle beside the strike column marks where the underlying's price lies among the strikes.
 */
#include "option_table.h"

#include "ledger_values.h"
#include "model/indicator_catalog.h"

#include <iomanip>
#include <sstream>

namespace chart {

namespace {

// Row 0 holds the day's summary, row 1 is empty and row 2 has the titles, so strike i is shown in
// row i + 3.
constexpr int FirstStrikeRow = 3;
constexpr int Columns = 11;
// The call's columns left of the strike, the put's the same to its right: price, model value,
// IV, delta, theta.
constexpr int CallPriceColumn = 0;
constexpr int CallModelColumn = 1;
constexpr int CallVolatilityColumn = 2;
constexpr int StrikeColumn = 5;
constexpr int PutPriceColumn = 6;
constexpr int PutModelColumn = 7;
constexpr int PutVolatilityColumn = 8;
constexpr int MarkerSize = 3;
constexpr int VolatilityPeriod = 20;

const char* const Titles[Columns] = {"コール", "理論値", "IV", "デルタ", "セータ", "行使",
                                     "プット", "理論値", "IV", "デルタ", "セータ"};

bool is_computed(int column) {
    return column != CallPriceColumn && column != StrikeColumn && column != PutPriceColumn;
}

} // namespace

OptionTable::OptionTable(OptionDoc& document, OpenDailyChart openChart)
    : document_(document), openChart_(std::move(openChart)) {}

void OptionTable::GetSize(int& rows, int& columns) {
    rows = document_.numStrikes() + FirstStrikeRow;
    columns = Columns;
}

void OptionTable::GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int columns) {
    SelectionTable::GetLayout(layout, unit, columns);
    // The day's volatility ("HV " and its digits) is wider than eight digits: it reaches into
    // the empty cell on its left rather than losing its first letters.
    if (layout.columnFormats.size() > 8) layout.columnFormats[8] |= platform::ui::DtNoClip;
}

void OptionTable::WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) {
    // Cells are formatted in a stream of their own, so that decimals and precision set for one
    // cell do not stay behind in out.
    std::ostringstream text;
    const ledra::CloseSequence* underlying = document_.Underlying();
    const int p = document_.DataPosition();
    if (row == 0) {
        const ledra::Date delivery = document_.settings().delivery;
        switch (column) {
        case 0:
            text << document_.CurrentDate();
            break;
        case 1:
            text << "SQ " << delivery.month() << '/' << delivery.day();
            break;
        case 2:
            text << document_.DaysToDelivery() << "日後";
            break;
        case StrikeColumn:
            if (document_.UnderlyingPrice() > 0 && underlying) {
                underlying->set_format(text);
                text << document_.UnderlyingPrice();
            }
            break;
        case 8:
            // Volatility is kept as a fraction: 0.215 is shown as "HV 21.5".
            if (document_.VolatilityValue() > 0) text << "HV " << document_.VolatilityValue() * 100;
            break;
        default:
            break;
        }
        out << text.str();
        return;
    }
    if (row == 2) {
        out << Titles[column];
        return;
    }
    // Row 1 gives -2 here and stays empty through the range check.
    const int i = row - FirstStrikeRow;
    if (i < 0 || i >= document_.numStrikes()) return;
    const float strike = document_.Strike(i);
    if (column == StrikeColumn) {
        if (underlying) underlying->set_format(text);
        text << strike;
        out << text.str();
        return;
    }
    color = is_computed(column) ? ComputedColor : color;
    const bool put = column > StrikeColumn;
    // Maps both halves to one numbering: columns 1 and 7 are both field 1, the model value, and
    // columns 3 and 9 both field 3, the delta.
    const int field = put ? column - 6 : column;
    const ledra::CloseSequence* option = document_.Option(put, i);
    // A missing option and a day without a close both give 0. The tests for a price above 0 below
    // therefore also keep a null option from being used.
    const float price = HasValueAt(option, p) ? option->get(p) : 0.0f;
    // SetDate has prepared this model for the day. The strike is prepared again for each model
    // cell before a value is read, since the cell drawn before may belong to another row.
    ledra::OptionsSet& model = document_.options();
    if (field == 0) {
        if (price > 0) {
            option->set_format(text);
            text << price;
        }
    } else if (document_.IsModelPrepared()) {
        // With no volatility on the day no model was prepared: nothing to show.
        model.bs_prepare_strike(strike);
        switch (field) {
        case 1:
            if (underlying) underlying->set_format(text);
            text << (put ? model.bs_put() : model.bs_call());
            break;
        case 2:
            // An implied volatility needs a price to start from, so the cell stays empty without
            // one; the other model columns do not depend on it.
            if (price > 0) {
                const float sigma = document_.VolatilityValue();
                const float iv = put ? model.bs_iv_put(price, sigma) : model.bs_iv_call(price, sigma);
                text << std::fixed << std::setprecision(1) << iv * 100;
            }
            break;
        case 3:
            text << std::fixed << std::setprecision(3) << (put ? model.bs_delta_put() : model.bs_delta_call());
            break;
        default:
            // Turns the model's yearly theta into one per day, matching the years used in SetDate:
            // -73.05 is shown as -0.20.
            text << std::fixed << std::setprecision(2) << (put ? model.bs_theta_put() : model.bs_theta_call()) / 365.25;
            break;
        }
    }
    out << text.str();
}

void OptionTable::GetInitialSelection(int& row, int& column) {
    row = 0;
    column = 0;
}

// In row 0 the date and the underlying's price can be selected, in a strike row the price, model
// value and implied volatility of either side. Delta, theta and the strike itself have no chart of
// their own.
bool OptionTable::IsSelectable(int row, int column) {
    if (row == 0) return column == 0 || column == StrikeColumn;
    if (row < FirstStrikeRow) return false;
    return column <= CallVolatilityColumn || (column >= PutPriceColumn && column <= PutVolatilityColumn);
}

void OptionTable::Activate(int row, int column, unsigned) {
    if (row == 0 && column == 0)
        document_.GoToDate();
    else
        OpenOptionChart();
}

// In the rows above the strikes only the underlying's column allows a chart. With no selection (a
// negative row) the command stays enabled, and OpenOptionChart then asks for the underlying alone.
bool OptionTable::IsCommandEnabled(int id) const {
    if (id != kCommandChart) return document_.IsCommandEnabled(id);
    return !(selected_row_ >= 0 && selected_row_ < FirstStrikeRow && selected_column_ != StrikeColumn);
}

// The chart command is settled here; others go to the document first and reach the base class only
// if it declines them.
bool OptionTable::OnCommand(int id) {
    if (id == kCommandChart) {
        if (IsCommandEnabled(id)) OpenOptionChart();
        return true;
    }
    if (document_.OnCommand(id)) return true;
    return SelectionTable::OnCommand(id);
}

void OptionTable::OpenOptionChart() {
    const OptionLedgerSettings& s = document_.settings();
    LedgerChartRequest request;
    request.build = &OptionTable::BuildChart;
    // The underlying, and the option as the second instrument for a strike cell.
    SeriesDefinition& d = request.definition;
    d.Reset();
    d.instrument.code = s.Code();
    if (s.underlyingHasDelivery) d.instrument.delivery = s.delivery;
    d.instrument.kind = s.underlyingHasDelivery ? KindFutures : KindSpot;
    d.id = indicator::FourPrices;
    const int row = selected_row_;
    const int column = selected_column_;
    const int i = row - FirstStrikeRow;
    if (i >= 0 && i < document_.numStrikes()) {
        const float strike = document_.Strike(i);
        request.option = true;
        d.second.code = s.Code();
        d.second.delivery = s.delivery;
        const bool call = column < StrikeColumn;
        d.second.kind = call ? KindCall : KindPut;
        // The sign of the strike tells the two sides apart along with the kind: a call at 38000 is
        // passed as -38000, a put as 38000.
        d.second.strike = call ? -strike : strike;
        // The price columns match neither test, so their request names no indicator here.
        if (column == CallModelColumn || column == PutModelColumn) request.optionIndicator = indicator::OptionFairValue;
        if (column == CallVolatilityColumn || column == PutVolatilityColumn)
            request.optionIndicator = indicator::OptionImpliedVolatility;
    }
    // Puts the chart's cursor on the day the ledger is showing.
    request.cursorPosition = document_.DataPosition();
    if (openChart_) openChart_(request);
}

// Works from the request alone and touches no table state. The underlying comes first and its pane
// is closed; the option follows, together with its fair value if asked for. For implied volatility
// another pane compares the underlying's volatility with the option's. Returns -1 at the first
// series that cannot be appended, leaving those before it in the document.
int OptionTable::BuildChart(ChartDoc& document, const LedgerChartRequest& request) {
    SeriesDefinition underlying = request.definition;
    // The copied definition may still carry the option as its second instrument, which must not
    // enter the underlying's own series.
    underlying.second.clear();
    if (!AppendLedgerSeries(document, underlying)) return -1;
    document.ClosePane();
    if (request.option) {
        SeriesDefinition option;
        option.Reset();
        // The option moves from second place to being the main instrument of its own series.
        option.instrument = request.definition.second;
        if (!AppendLedgerSeries(document, option)) return -1;
        if (request.optionIndicator == indicator::OptionFairValue) {
            option.id = indicator::OptionFairValue;
            if (!AppendLedgerSeries(document, option)) return -1;
        }
        document.ClosePane();
        if (request.optionIndicator == indicator::OptionImpliedVolatility) {
            SeriesDefinition volatility = underlying;
            volatility.id = indicator::Volatility;
            volatility.p1 = VolatilityPeriod;
            if (!AppendLedgerSeries(document, volatility)) return -1;
            option.id = indicator::OptionImpliedVolatility;
            if (!AppendLedgerSeries(document, option)) return -1;
            document.ClosePane();
        }
    }
    document.SetCursorPosition(request.cursorPosition);
    document.SetChartTitle(ledra::StockCode(""), InstrumentName(request.definition.instrument.code).c_str());
    return 0;
}

std::optional<std::vector<platform::ui::Point>> OptionTable::MarkerPoints() const {
    const float price = document_.UnderlyingPrice();
    // Written as a negation so that a NaN price gives no marker either.
    if (!(price > 0)) return std::nullopt;
    const int atm = document_.atmIndex();
    platform::ui::Rect r;
    GetCellRect(r, atm + FirstStrikeRow, StrikeColumn);
    // The marker sits on the lower edge of the at-the-money row, between two strikes, or at the
    // row's middle when the price equals the strike: for a cell from 100 to 120, y is 120 or 110.
    // An index of -1 selects the title row, whose lower edge lies above the first strike.
    int y = r.bottom;
    if (atm >= 0 && document_.Strike(atm) == price) y = r.bottom - (r.bottom - r.top) / 2;
    // The tip comes first, then the upper and lower corners; OnSelectionChanged relies on this
    // order. With the right edge at 300 and y at 120 they are (300,120), (303,117) and (303,123).
    return std::vector<platform::ui::Point>{
        {r.right, y}, {r.right + MarkerSize, y - MarkerSize}, {r.right + MarkerSize, y + MarkerSize}};
}

void OptionTable::OnDraw(platform::ui::Canvas& canvas) {
    // The grid is painted first, or it would cover the marker.
    SelectionTable::OnDraw(canvas);
    const auto points = MarkerPoints();
    if (!points) return;
    canvas.set_pen(platform::ui::PenStyle::Solid, 1, 0);
    canvas.set_brush(platform::ui::Colorref(0));
    canvas.polygon(*points);
}

// Only columns 2 to 7, around the strike column, lead to a repaint of the marker; without a host
// there is nothing to invalidate.
void OptionTable::OnSelectionChanged(int, int column) {
    // GTK draws only while painting: the marker's strip is invalidated instead of drawn.
    if (column < 2 || column > 7 || !has_host()) return;
    const auto points = MarkerPoints();
    if (!points) return;
    const auto& p = *points;
    // The extra 1 takes in the last pixel column and row, as the rectangle's right and bottom
    // edges are exclusive: the points (300,120), (303,117) and (303,123) give 300 to 304 by 117 to
    // 124.
    host().invalidate(platform::ui::Rect{p[0].x, p[1].y, p[1].x + 1, p[2].y + 1});
}

} // namespace chart
