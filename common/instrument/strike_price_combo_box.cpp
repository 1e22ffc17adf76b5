/*
 * Refills the strike list from the typed code's records, with an ordered set removing repeats and
 * sorting by number. The list is emptied before the radios are tested, so a checked spot or
 * futures radio also removes the strikes of an earlier code.
 */
#include "common/instrument/strike_price_combo_box.h"

#include "common/instrument/code_text.h"
#include "common/instrument/record_walk.h"

#include <cmath>
#include <set>
#include <sstream>

namespace common::instrument {

void StrikePriceComboBox::Fill(int codeEditId, int spotRadioId, int futuresRadioId) {
    std::string code = code_text(dialog_.text(codeEditId));
    dialog_.clear_items(list_);
    if ((spotRadioId && dialog_.checked(spotRadioId)) || (futuresRadioId && dialog_.checked(futuresRadioId))) return;
    std::set<float> strikes;
    for_each_record_of(code, [&](const ledra::StockIndexRec& rec) {
        // A damaged record's strike that is no number would break the order.
        if (rec.strike != 0 && std::isfinite(rec.strike)) strikes.insert(std::fabs(rec.strike));
    });
    for (float strike : strikes) {
        std::ostringstream text;
        // The classic locale keeps digit grouping and a decimal comma out of the text, whatever
        // the global locale: 8000 stays "8000".
        text.imbue(std::locale::classic());
        text << strike;
        dialog_.append_item(list_, text.str(), 0);
    }
}

} // namespace common::instrument
