#include "all_delivery_hiashi_doc.h"

#include "morvid_doc.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"

#include <ledra/stock.h>

#include <algorithm>
#include <cstdio>

namespace morvid {

namespace {

std::string MonthCell(ledra::Date month) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", month.year() % 100);
    return text + MonthMark(month.month());
}

} // namespace

int CAllDeliveryHiashiDoc::OpenWithValue(std::int32_t value, PContext* context) {
    const int code = OpenValueCode(value);
    months.SetCode(code);
    const int count = static_cast<int>(months.months().size());
    if (count == 0) return 0;
    ledra::Date unused;
    if (!months.GetTradedDates(0, first_date, unused) || !months.GetTradedDates(count - 1, unused, last_date)) return 0;
    ledra::Date proposed;
    if (context && context->document) context->document->GetCurrentDate(proposed);
    chosen_date = host_.AskDate(first_date, last_date, proposed, std::string(LoadString(IDS_ALL_MONTHS_DATE_TITLE)));
    if (!chosen_date) return 0;
    months.SetCodeForDate(code, chosen_date);
    const int traded = static_cast<int>(months.months().size());
    if (traded == 0) return 0;
    ledra::Date a, b;
    if (!months.GetTradedDates(traded - 1, first_date, a) || !months.GetTradedDates(0, b, last_date)) return 0;
    first_position = ledra::Stock::datepos(first_date);
    last_position = ledra::Stock::datepos(last_date);
    if (first_position < 0 || last_position < first_position) return 0;
    scales.assign(traded, 1.0);
    columns.assign(traded, std::vector<std::int32_t>(last_position - first_position + 1, 0));
    char title[256];
    std::snprintf(title, sizeof title, "%s %02d/%02d/%02d - %02d/%02d/%02d",
                  code_tables().FormatOpenValueLabel(value, 0).c_str(), first_date.year() % 100, first_date.month(),
                  first_date.day(), last_date.year() % 100, last_date.month(), last_date.day());
    title_ = title;
    return CHiashiDoc::OpenWithValue(value, context);
}

int CAllDeliveryHiashiDoc::LoadData() {
    CHiashiDoc::LoadData();
    if (!source_) return 0;
    for (std::size_t m = 0; m < months.months().size(); ++m) {
        source_->SetOpenValue(WithContractMonth(open_value, months.months()[m]), true);
        if (!source_->IsValid()) continue;
        source_->FillValues(VALUE_CLOSE);
        scales[m] = source_->GetPriceScale();
        const auto& values = source_->values();
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int p = source_->GetBegin() + static_cast<int>(i);
            if (p >= first_position && p <= last_position) columns[m][p - first_position] = values[i];
        }
    }
    return 1;
}

std::string CAllDeliveryHiashiDoc::HeaderText() const {
    std::string header(LoadString(IDS_DAILY_BARS_HEADER));
    header.erase(header.find('\t'));
    for (ledra::Date month : months.months()) {
        header += '\t';
        header += MonthCell(month);
    }
    return header;
}

void CAllDeliveryHiashiDoc::OnInitialFill(TextSink* view) {
    if (!view) return;
    view->SetHeaderText(HeaderText());
    const std::size_t n = months.months().size();
    std::vector<int> widths(n + 1, 8), body(n + 1, 2), head(n + 2, 2);
    widths[0] = 10;
    body[0] = 0;
    head[0] = 0;
    head[1] = 1;
    view->SetColumnWidths(widths);
    view->SetBodyAlignments(body);
    view->SetHeaderAlignments(head);
}

void CAllDeliveryHiashiDoc::FillView(TextSink* view) {
    if (!view) return;
    WaitCursor wait(host_);
    view->Clear();
    row_positions_.clear();
    int chosen_row = -1;
    for (int p = first_position; p <= last_position; ++p) {
        const ledra::Date d = ledra::Stock::date(p);
        if (!host_.profile().IsFuturesTradingDay(d)) continue;
        std::string row = ShortDateText(d.year(), d.month(), d.day());
        for (std::size_t m = 0; m < columns.size(); ++m) {
            const std::int32_t v = columns[m][p - first_position];
            // The closes in the month's own decimals, "*" where the month has none.
            const std::string cell = v == 0 ? std::string("*") : ScaledText(v, scales[m]);
            row += "\t" + cell;
        }
        if (d == chosen_date) chosen_row = static_cast<int>(row_positions_.size());
        row_positions_.push_back(p);
        view->AppendText(row);
    }
    view->SetPendingLine(chosen_row);
}

std::string CAllDeliveryHiashiDoc::GetLineStatus(TextSink*, int line) {
    if (line < 0 || line >= static_cast<int>(row_positions_.size())) return {};
    const int p = row_positions_[line];
    const ledra::Date d = ledra::Stock::date(p);
    std::string text = ShortDateText(d.year(), d.month(), d.day()) + "  ";
    bool any = false;
    for (std::size_t m = 0; m < columns.size(); ++m) {
        const std::int32_t v = columns[m][p - first_position];
        if (v == 0) continue;
        text += MonthCell(months.months()[m]) + " " + ScaledText(v, scales[m]) + ", ";
        any = true;
    }
    if (any) text.erase(text.size() - 2);
    return text;
}

std::string CAllDeliveryHiashiDoc::GetDefaultFileName() {
    char text[32];
    std::snprintf(text, sizeof text, "D%04d-%02d%02d%02d", OpenValueCode(open_value), chosen_date.year() % 100,
                  chosen_date.month(), chosen_date.day());
    return text;
}

void CAllDeliveryHiashiDoc::PrepareContextMenu(TextSink*, std::vector<int>& menu) {
    RemovePeriodCommands(menu);
    for (int id :
         {ID_SET_SELECTED, ID_SET_ALL, ID_MORVID, ID_REPORT, ID_OTHER_STEP, ID_SHEET, ID_CANDLE, ID_ALL_MONTHS_SHEET})
        RemoveCommand(menu, id);
    menu.erase(menu.begin(), menu.begin() + std::min<std::size_t>(4, menu.size()));
}

bool CAllDeliveryHiashiDoc::IsCommandEnabled(int id) {
    return id != ID_CANDLE && id != ID_SHEET;
}

} // namespace morvid
