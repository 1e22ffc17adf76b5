#include "all_list_hiashi_doc.h"

#include "all_list_initializer.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"
#include "core/engine/number_format.h"

#include <ledra/instrument_finder.h>
#include <ledra/stock.h>

#include <cstdio>

namespace morvid {

int CAllListHiashiDoc::OpenWithValue(std::int32_t value, PContext*) {
    open_value = value;
    const int source = value & 0xFFFF;
    day_data_ = std::make_unique<PStockListData>(tables_, source == 1 ? LIST_FAVOURITES : LIST_ALL_CODES);
    const std::string caption = source == 1 ? std::string(LoadString(IDS_FAVOURITE_BARS_CAPTION)) : std::string();
    const ledra::Date last = ledra::Stock::latest_date();
    date_ = host_.AskDate(ledra::Stock::earliest_date(), last, last, caption);
    if (!date_) return 0;
    {
        // Listing the day's contract months looks up an instrument per month of every code: through
        // the index's table rather than a walk of the whole index for each. The list's run then
        // finds the table made.
        ledra::ScopedInstrumentFinder finder;
        day_data_->SetDate(date_);
    }
    char title[128];
    std::snprintf(title, sizeof title, std::string(LoadString(IDS_DAILY_BARS_TITLE)).c_str(),
                  ShortDateText(date_.year(), date_.month(), date_.day()).c_str());
    title_ = title;
    return 1;
}

void CAllListHiashiDoc::OnInitialFill(TextSink* view) {
    if (!view) return;
    view->Clear();
    CAllListInitializer initializer(host_);
    const int result = initializer.Execute(*this, view);
    if (result == 1 && !initializer.rows().empty()) {
        std::string header(LoadString(IDS_ALL_CODES_HEADER));
        if (initializer.exrights_lines() == 0) header.erase(header.rfind('\t'));
        view->SetHeaderText(header);
        view->FitColumnWidth(0);
        view->SetPendingLine(0);
        return;
    }
    if (result == 1)
        host_.Box(std::string(LoadString(IDS_NO_PRICES_ON_DAY)), platform::MbButtons::Ok, platform::MbIcon::Error);
    view->Clear();
    host_.PostCommand(view, ID_FILE_CLOSE);
}

int CAllListHiashiDoc::ItemOfRow(int row) const {
    if (!day_data_) return -1;
    const auto& rows = day_data_->row_data();
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i)
        if (rows[i] == row) return i;
    return -1;
}

void CAllListHiashiDoc::OnLineAction(TextSink*, int row) {
    const int item = ItemOfRow(row);
    const std::int32_t value = item >= 0 ? day_data_->open_values()[item] : 0;
    host_.OpenDocument(0, value, nullptr);
}

std::string CAllListHiashiDoc::GetLineStatus(TextSink*, int row) {
    const int item = ItemOfRow(row);
    if (item < 0) return {};
    DailyBar bar;
    const std::int32_t value = day_data_->GetBarAt(item, bar);
    if (OpenValueCode(value) == 0) return {};
    std::string text = code_tables().FormatOpenValueLabel(value, LABEL_CONTRACT_MONTH) + " ";
    const double scale = day_data_->GetPriceScale();
    if (bar.open != 0)
        text += ScaledText(bar.open, scale) + "," + ScaledText(bar.high, scale) + "," + ScaledText(bar.low, scale) +
                "," + ScaledText(bar.close, scale);
    if (bar.volume != 0) text += " 出来高 " + ScaledText(bar.volume, day_data_->GetVolumeScale());
    std::string ratio;
    if (!IsFuturesCode(OpenValueCode(value)) && bar.exrights >= 0 &&
        RatioText(ratio, static_cast<unsigned>(bar.exrights)))
        text += ratio;
    return text;
}

std::string CAllListHiashiDoc::GetDefaultFileName() {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", date_.year() % 100, date_.month(), date_.day());
    return text;
}

void CAllListHiashiDoc::PrepareContextMenu(TextSink*, std::vector<int>& menu) {
    for (int id : {ID_SET_SELECTED, ID_SET_ALL, ID_REPORT, ID_OTHER_STEP, ID_CANDLE, ID_SHEET, ID_ALL_MONTHS_SHEET})
        RemoveCommand(menu, id);
    RemovePeriodCommands(menu);
}

bool CAllListHiashiDoc::OnCommand(int id) {
    if (id != ID_MORVID) return CBaseDocument::OnCommand(id);
    if (view_) view_->OpenSelectedLines();
    return true;
}

bool CAllListHiashiDoc::IsCommandEnabled(int id) {
    if (id == ID_MORVID) return view_ && view_->AnyLineSelected();
    return CBaseDocument::IsCommandEnabled(id);
}

} // namespace morvid
