/*
 * Turns grid rows and columns into the ledger's texts, colours, selectable cells and charts.
 * GetSize has to run first and again after a date or view change: it reads the negative colour and
 * sets up either rowMap_ for the list view or the block offsets that PlaceOf uses. A chart starts
 * in Activate or OnCommand; OpenContractChart or OpenSpreadChart then fills a request from the
 * selected cell, and StartChart hands it to the callback. The request names the static builder
 * that later fills the chart document.
 */
#include "spread_table.h"

#include "ledger_values.h"
#include "model/indicator_catalog.h"

#include <algorithm>
#include <sstream>

namespace chart {

namespace {

void write_month(std::ostream& out, const ledra::ContinuousCloseSequence* s, int pos) {
    // No contract at the position: no month (never "00/00").
    if (s && pos >= 0 && s->is_inbound(pos) && s->delivery(pos)) out << s->delivery(pos);
}

// The number is formatted in a stream of its own, so that the format set for this contract does
// not stay on out and change what is written there next.
void write_value(std::ostream& out, const ledra::ContinuousCloseSequence* s, int pos) {
    if (!HasValueAt(s, pos)) return;
    std::ostringstream text;
    s->set_format(text);
    text << s->get(pos);
    out << text.str();
}

} // namespace

SpreadTable::SpreadTable(SpreadDoc& document, const platform::Profile& profile, OpenDailyChart openChart)
    : document_(document), profile_(profile), openChart_(std::move(openChart)) {}

// Maps each list row to a date index or to a negative marker. Three dates with a roll-over at
// index 1 give -1, 0, 1, -2, -1, 2. Without dates only the first heading is left, which is why the
// size is tested before the last two entries are read.
void SpreadTable::BuildRowMap() {
    const int leg = ListLeg();
    rowMap_.assign(1, HeadingRow);
    for (int i = 0; i < document_.numDates(); ++i) {
        rowMap_.push_back(i);
        if (document_.IsRollOver(leg, document_.DatePosition(i))) {
            rowMap_.push_back(SeparatorRow);
            rowMap_.push_back(HeadingRow);
        }
    }
    // A roll-over flagged at the newest date leaves a separator and a heading with nothing below:
    // those are cut, never a date row.
    if (rowMap_.size() >= 2 && rowMap_.back() == HeadingRow && rowMap_[rowMap_.size() - 2] == SeparatorRow)
        rowMap_.resize(rowMap_.size() - 2);
}

void SpreadTable::GetSize(int& rows, int& columns) {
    negativeColor_ =
        static_cast<platform::ui::Colorref>(profile_.get_int(SpreadDoc::PreferencesSection, "NegativeColor", 255));
    const int a = document_.ActiveContracts(0);
    const int b = document_.legCount() > 1 ? document_.ActiveContracts(1) : 0;
    if (!document_.IsBlockView()) {
        BuildRowMap();
        rows = static_cast<int>(rowMap_.size());
        columns = std::max(a, b) + 1;
        return;
    }
    // Despite its name, block1End_ is the first row of the second leg's block, after one blank
    // row. With a = 3 and b = 2 the first leg takes rows 0 to 3, the second 5 to 7 and the cross
    // block 9 to 12, so block2Start_ is 9 and there are 13 rows.
    block1End_ = a + 2;
    if (document_.legCount() > 1) {
        block2Start_ = a + b + 4;
        rows = 2 * a + b + 5;
        columns = std::max(a, b) + 1;
    } else {
        block2Start_ = block1End_;
        rows = columns = a + 1;
    }
}

// A blank row between blocks gives block -1, which the callers test. For the cross block size is
// the first leg's count, its number of body rows; the column limit has to come from the second
// leg.
SpreadTable::BlockPlace SpreadTable::PlaceOf(int row) const {
    const int a = document_.ActiveContracts(0);
    if (row >= 0 && row <= a) return {0, row, a};
    if (document_.legCount() < 2) return {};
    const int b = document_.ActiveContracts(1);
    if (row >= block1End_ && row <= block1End_ + b) return {1, row - block1End_, b};
    if (row >= block2Start_ && row <= block2Start_ + a) return {2, row - block2Start_, a};
    return {};
}

void SpreadTable::WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) {
    if (document_.IsBlockView())
        WriteBlockCell(out, color, row, column);
    else
        WriteListCell(out, row, column);
}

void SpreadTable::WriteBlockCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) {
    const BlockPlace place = PlaceOf(row);
    const int p = document_.DataPosition();
    const int r = place.row, c = column;
    if (place.block < 0) return;
    if (place.block == 2) {
        const int b = document_.ActiveContracts(1);
        if (r == 0 && c == 0) {
            out << document_.Ratio(0) << " : " << document_.Ratio(1);
        } else if (r == 0) {
            // The grid is as wide as the longer leg, so columns past the second leg's last rank
            // stay empty here.
            if (c <= b) write_month(out, document_.Contract(1, c - 1), p);
        } else if (c == 0) {
            write_month(out, document_.Contract(0, r - 1), p);
        } else if (c <= b) {
            const auto* s0 = document_.Contract(0, r - 1);
            const auto* s1 = document_.Contract(1, c - 1);
            if (!HasValueAt(s0, p) || !HasValueAt(s1, p)) return;
            // Closes of 100 and 60 with ratios 1 and 2 give 100 - 120 = -20. The text takes its
            // format from the contract with the smaller exp(), the first leg's on a tie.
            const double value = s0->get(p) * document_.Ratio(0) - s1->get(p) * document_.Ratio(1);
            if (value < 0) color = negativeColor_;
            std::ostringstream text;
            (s0->exp() <= s1->exp() ? s0 : s1)->set_format(text);
            text << value;
            out << text.str();
        }
        return;
    }
    const int leg = place.block;
    const int n = place.size;
    if (c > n) return;
    if (r == 0 && c == 0) {
        if (p >= 0) out << ledra::Stock::date(p);
    } else if (r == 0) {
        write_month(out, document_.Contract(leg, c - 1), p);
    } else if (c == 0) {
        // Row headings run against the column headings: with n = 3, row 1 is rank 2 and row 3 is
        // rank 0, while column 1 is rank 0. Row and column therefore meet on the same contract
        // where r + c is n + 1, and that cell shows its price.
        write_month(out, document_.Contract(leg, n - r), p);
    } else if (r + c == n + 1) {
        write_value(out, document_.Contract(leg, c - 1), p);
    } else if (r + c > n + 1) {
        // Past the diagonal the column's rank is the higher one: with n = 3, row 3 and column 2
        // give rank 1 minus rank 0. Cells before the diagonal would repeat the same pairs and stay
        // empty.
        const auto* farther = document_.Contract(leg, c - 1);
        const auto* nearer = document_.Contract(leg, n - r);
        if (!HasValueAt(farther, p) || !HasValueAt(nearer, p)) return;
        const float value = farther->get(p) - nearer->get(p);
        // color is touched only for a negative value; otherwise the caller's colour stands.
        if (value < 0) color = negativeColor_;
        std::ostringstream text;
        farther->set_format(text);
        text << value;
        out << text.str();
    }
}

void SpreadTable::WriteListCell(std::ostream& out, int row, int column) {
    if (row < 0 || row >= static_cast<int>(rowMap_.size())) return;
    const int leg = ListLeg();
    const int m = rowMap_[row];
    if (m >= 0) {
        const int q = document_.DatePosition(m);
        if (column == 0)
            out << ledra::Stock::date(q);
        else
            write_value(out, document_.Contract(leg, column - 1), q);
    } else if (m == HeadingRow && column >= 1 && row + 1 < static_cast<int>(rowMap_.size()) && rowMap_[row + 1] >= 0) {
        // A heading takes its months from the date row right below it, so the one after a
        // roll-over names the new contracts. In a map of -1, 0, 1, -2, -1, 2 the heading at row 4
        // reads date index 2.
        write_month(out, document_.Contract(leg, column - 1), document_.DatePosition(rowMap_[row + 1]));
    }
}

int SpreadTable::RowOfDate(int index) const {
    for (int row = static_cast<int>(rowMap_.size()) - 1; row >= 0; --row)
        if (rowMap_[row] == index) return row;
    return -1;
}

void SpreadTable::GetInitialSelection(int& row, int& column) {
    row = 0;
    column = 0;
    if (document_.IsBlockView()) return;
    column = 1;
    row = RowOfDate(document_.currentDate());
    // No row for the current date: the last date row before it.
    for (int r = static_cast<int>(rowMap_.size()) - 1; row < 0 && r >= 0; --r)
        if (rowMap_[r] >= 0 && rowMap_[r] < document_.currentDate()) row = r;
}

// The list view allows only date rows with a value in the column. In the block view column 0 is
// selectable only in a block's corner, and a leg's block from its diagonal on: with size 3, row 2
// allows columns 2 and 3. Prices are not checked there, so the chart openers do their own tests.
bool SpreadTable::IsSelectable(int row, int column) {
    if (!document_.IsBlockView()) {
        if (row < 0 || row >= static_cast<int>(rowMap_.size()) || rowMap_[row] < 0 || column < 1) return false;
        return HasValueAt(document_.Contract(ListLeg(), column - 1), document_.DatePosition(rowMap_[row]));
    }
    const BlockPlace place = PlaceOf(row);
    if (place.block < 0) return false;
    if (column == 0) return place.row == 0;
    if (place.row < 1) return false;
    if (place.block == 2) return column <= document_.ActiveContracts(1);
    return column <= place.size && place.row + column >= place.size + 1;
}

// The openers read the selected cell, not the arguments given here, so the selection must already
// be on the activated cell. In the cross block, row plus column equal to size + 1 is an ordinary
// pair, hence the block test before the diagonal.
void SpreadTable::Activate(int row, int column, unsigned) {
    if (!document_.IsBlockView()) {
        OpenContractChart(-1);
        return;
    }
    const BlockPlace place = PlaceOf(row);
    if (column == 0) {
        if (place.block == 2)
            document_.EditRatio();
        else
            document_.GoToDate();
        return;
    }
    // The block first, then the price diagonal within it.
    if (place.block < 2 && place.row + column == place.size + 1)
        OpenContractChart(place.block);
    else
        OpenSpreadChart();
}

void SpreadTable::OnSelectionChanged(int row, int) {
    if (document_.IsBlockView() || row < 0 || row >= static_cast<int>(rowMap_.size()) || rowMap_[row] < 0) return;
    // Selecting a list row asks the document to move to that row's date, and OpenContractChart
    // then takes the delivery month and cursor from the document's position.
    document_.SetDateChecked(rowMap_[row], static_cast<const platform::ui::View*>(this));
}

bool SpreadTable::IsCommandEnabled(int id) const {
    if (id == kCommandChart) return selected_column_ != 0;
    return document_.IsCommandEnabled(id);
}

bool SpreadTable::OnCommand(int id) {
    if (id == kCommandChart) {
        // A disabled chart command still counts as handled, so it goes on to neither the document
        // nor the base class.
        if (!IsCommandEnabled(id)) return true;
        if (document_.IsBlockView())
            OpenSpreadChart();
        else
            OpenContractChart(-1);
        return true;
    }
    if (document_.OnCommand(id)) return true;
    return SelectionTable::OnCommand(id);
}

void SpreadTable::StartChart(LedgerChartRequest& request) {
    request.cursorPosition = document_.DataPosition();
    if (openChart_) openChart_(request);
}

// A negative leg means the one the list view shows. The selected column gives the rank, which also
// fits a block's price diagonal, where the column and the row name the same contract.
void SpreadTable::OpenContractChart(int leg) {
    if (leg < 0) leg = ListLeg();
    const auto* contract = document_.Contract(leg, selected_column_ - 1);
    const int p = document_.DataPosition();
    if (!contract || p < 0 || !contract->is_inbound(p)) return;
    LedgerChartRequest request;
    request.build = &SpreadTable::BuildContractChart;
    SeriesDefinition& d = request.definition;
    d.Reset();
    d.instrument.code = document_.Code(leg);
    d.instrument.kind = KindFutures;
    // The rank is turned into the delivery month it stands for at the ledger's date, so the
    // request names one contract and not a rank that changes at a roll-over.
    d.instrument.delivery = contract->delivery(p).date();
    d.id = indicator::FourPrices;
    request.title = InstrumentName(d.instrument.code);
    StartChart(request);
}

// Picks the pair in the order WriteBlockCell subtracts it. Within a leg that is the column's
// contract, then the row's, both with ratio 1: size 3, row 3 and column 2 give ranks 1 and 0. In
// the cross block the row belongs to the first leg and the column to the second. A row outside the
// blocks leaves both pointers null and opens nothing.
void SpreadTable::OpenSpreadChart() {
    const BlockPlace place = PlaceOf(selected_row_);
    const int column = selected_column_;
    const ledra::ContinuousCloseSequence* first = nullptr;
    const ledra::ContinuousCloseSequence* second = nullptr;
    int legs[2] = {place.block, place.block};
    double ratios[2] = {1, 1};
    if (place.block == 0 || place.block == 1) {
        first = document_.Contract(place.block, column - 1);
        second = document_.Contract(place.block, place.size - place.row);
    } else if (place.block == 2) {
        first = document_.Contract(0, place.row - 1);
        second = document_.Contract(1, column - 1);
        legs[0] = 0;
        legs[1] = 1;
        ratios[0] = document_.Ratio(0);
        ratios[1] = document_.Ratio(1);
    }
    const int p = document_.DataPosition();
    if (!first || !second || p < 0 || !first->is_inbound(p) || !second->is_inbound(p)) return;
    // The pair's instruments with their ratios as the parameters.
    LedgerChartRequest request;
    request.build = &SpreadTable::BuildSpreadChart;
    SeriesDefinition& d = request.definition;
    d.Reset();
    d.instrument.code = document_.Code(legs[0]);
    d.instrument.kind = KindFutures;
    d.instrument.delivery = first->delivery(p).date();
    d.second.code = document_.Code(legs[1]);
    d.second.kind = KindFutures;
    d.second.delivery = second->delivery(p).date();
    d.p1 = ratios[0];
    d.p2 = ratios[1];
    // BuildSpreadChart does not use this id: it sets its own for the two closes and for the bars.
    d.id = indicator::Close;
    request.title = document_.Title() + "チャート";
    StartChart(request);
}

// Returns 0 when the chart is complete and -1 as soon as the series cannot be added, before the
// pane is closed or the cursor and title are set.
int SpreadTable::BuildContractChart(ChartDoc& document, const LedgerChartRequest& request) {
    if (!AppendLedgerSeries(document, request.definition)) return -1;
    document.ClosePane();
    document.SetCursorPosition(request.cursorPosition);
    document.SetChartTitle(ledra::StockCode(""), request.title.c_str());
    return 0;
}

int SpreadTable::BuildSpreadChart(ChartDoc& document, const LedgerChartRequest& request) {
    const SeriesDefinition& pair = request.definition;
    for (int leg = 0; leg < 2; ++leg) {
        SeriesDefinition close;
        close.Reset();
        close.instrument = leg == 0 ? pair.instrument : pair.second;
        close.id = indicator::Close;
        close.p1 = 0;
        close.p2 = leg == 0 ? pair.p1 : pair.p2;
        if (!AppendLedgerSeries(document, close)) return -1;
    }
    // Closing the pane after the loop keeps both closes in one pane; the bars then get the next.
    // Each close carries its own leg's ratio in p2, while the bars keep both ratios in p1 and p2.
    document.ClosePane();
    SeriesDefinition bars = pair;
    bars.id = indicator::SpreadBars;
    if (!AppendLedgerSeries(document, bars)) return -1;
    document.ClosePane();
    document.SetCursorPosition(request.cursorPosition);
    document.SetChartTitle(ledra::StockCode(""), request.title.c_str());
    return 0;
}

} // namespace chart
