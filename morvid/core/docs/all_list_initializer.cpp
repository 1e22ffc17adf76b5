#include "all_list_initializer.h"

#include "all_list_hiashi_doc.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"

#include <cstdio>

namespace morvid {

int CAllListInitializer::Execute(CAllListHiashiDoc& document, TextSink* view) {
    day_data_ = document.day_data();
    view_ = view;
    SetTitle(document.title());
    const int items = day_data_ ? static_cast<int>(day_data_->open_values().size()) : 0;
    SetRange(1, items);
    rows_.clear();
    rows_.reserve(static_cast<std::size_t>(items));
    SetProgressCount(last() - first() + 1);
    exrights_lines_ = 0;
    const int result = DoModal();
    if (view_)
        for (const std::string& row : rows_)
            view_->AppendText(row);
    return result;
}

void CAllListInitializer::DoItem(int index) {
    if (!day_data_ || index < 0 || index >= static_cast<int>(day_data_->row_data().size())) return;
    DailyBar bar;
    const std::int32_t value = day_data_->GetBarAt(index, bar);
    if (OpenValueCode(value) == 0 || bar.open == 0) {
        day_data_->row_data()[index] = -1;
        return;
    }
    const int code = OpenValueCode(value);
    const std::int32_t rate = IsFuturesCode(code) ? 0 : bar.exrights;
    rows_.push_back(CodePriceRowText(day_data_->code_tables(), value, day_data_->GetPriceScale(), bar.open, bar.high,
                                     bar.low, bar.close, day_data_->GetVolumeScale(), bar.volume, rate));
    if (rate != 0 && rate != 100) ++exrights_lines_;
    day_data_->row_data()[index] = static_cast<std::int32_t>(rows_.size() - 1);
}

} // namespace morvid
