/*
 * Fills a list with the distinct delivery months of the code typed in an edit, taken from either
 * the futures or the option records.
 */
#include "common/instrument/delivery_month_combo_box.h"

#include "common/instrument/code_text.h"
#include "common/instrument/record_walk.h"

#include <ledra/date.h>

#include <set>
#include <sstream>

namespace common::instrument {

void DeliveryMonthComboBox::Fill(int codeEditId, int blockingRadioId, int futuresRadioId, bool dateForm) {
    std::string code = code_text(dialog_.text(codeEditId));
    dialog_.clear_items(list_);
    // Comes after the clearing, so a checked blocking radio leaves the list empty. An id of 0
    // means there is no such radio.
    if (blockingRadioId && dialog_.checked(blockingRadioId)) return;
    const bool futures = futuresRadioId && dialog_.checked(futuresRadioId);
    // The set drops repeated deliveries and orders them by raw value.
    std::set<std::uint16_t> deliveries;
    for_each_record_of(code, [&](const ledra::StockIndexRec& rec) {
        // A strike of 0 passes only when futures is true, any other strike only when it is false.
        if (rec.delivery && (rec.strike == 0) == futures) deliveries.insert(rec.delivery.value());
    });
    for (std::uint16_t value : deliveries) {
        std::ostringstream text;
        ledra::Date date = ledra::Date::from_value(value);
        if (dateForm)
            text << date;
        else
            text << ledra::Month(date);
        dialog_.append_item(list_, text.str(), 0);
    }
}

} // namespace common::instrument
