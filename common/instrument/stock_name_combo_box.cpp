/*
 * Keeps a name list, a code edit and the kind radios in step through the shared instrument table.
 * Fill stores each item's table index as its data, and both lookups read it back: a list choice
 * leads to a code for the edit, a typed code leads to an item to select. The overloads that take
 * radios run the lookup first and then pass the index it found to EnableKindButtons. Since items
 * hold indexes and not codes, a list must be cleared and filled again once the table's contents
 * change.
 */
#include "common/instrument/stock_name_combo_box.h"

#include "common/instrument/code_text.h"

#include <ledra/stock_code.h>

#include <cstring>

namespace common::instrument {

int StockNameComboBox::Fill(int mask) {
    dialog_.begin_wait();
    if (InstrumentTable::count() <= 0) InstrumentTable::Build();
    dialog_.end_wait();
    // Items are added to those already in the list; a caller who wants a fresh list clears it
    // first. A position is not an index once the mask skips entries: under mask 2 an entry with
    // index 7 can stand at position 0.
    for (int i = 0; i < InstrumentTable::count(); ++i) {
        const InstrumentEntry& entry = InstrumentTable::entry(i);
        if (entry.kinds & mask) dialog_.append_item(list_, entry.name, i);
    }
    mask_ = mask;
    return InstrumentTable::count();
}

int StockNameComboBox::ApplyListChoice(int codeEditId) {
    int position = dialog_.selection(list_);
    if (position < 0) return -1;
    int index = static_cast<int>(dialog_.item_data(list_, position));
    // The table may have been freed or rebuilt smaller since the fill, and entry() throws for an
    // index out of range.
    if (index < 0 || index >= InstrumentTable::count()) return -1;
    std::string code = upper_code_text(InstrumentTable::entry(index).code);
    // Writing the edit runs its change reaction before set_text returns. The flag makes an
    // ApplyTypedCode called from there return at once, so it cannot move the selection the user
    // just made.
    settingCode_ = true;
    dialog_.set_text(codeEditId, code);
    settingCode_ = false;
    return index;
}

int StockNameComboBox::ApplyTypedCode(int codeEditId) {
    if (settingCode_) return -1;
    ledra::StockCode typed(code_text(dialog_.text(codeEditId)).c_str());
    int count = dialog_.item_count(list_);
    for (int position = 0; position < count; ++position) {
        int index = static_cast<int>(dialog_.item_data(list_, position));
        if (index < 0 || index >= InstrumentTable::count()) continue;
        const InstrumentEntry& entry = InstrumentTable::entry(index);
        // The list may still hold items of an earlier Fill with another mask, so the kinds are
        // tested again.
        if (entry.code == typed && (entry.kinds & mask_)) {
            dialog_.select(list_, position);
            return index;
        }
    }
    dialog_.select(list_, -1);
    return -1;
}

void StockNameComboBox::EnableKindButtons(int tableIndex, const KindRadios& r, const ContractControls& c) {
    if (tableIndex < 0 || tableIndex >= InstrumentTable::count()) return;
    const unsigned bits = InstrumentTable::entry(tableIndex).kinds;
    const bool spot = bits & SpotBit, futures = bits & FuturesBit, option = bits & OptionBit;
    auto is_checked = [this](int id) { return id && dialog_.checked(id); };
    auto move_check = [this](int to, std::initializer_list<int> from) {
        // Check the new radio first: a radio group never stands without a check.
        if (to) dialog_.set_checked(to, true);
        for (int id : from)
            if (id && id != to) dialog_.set_checked(id, false);
    };

    // With kinds 4 and spot checked, futures is missing too and the check goes to call; with kinds
    // 6 it goes to futures. The check moves before the radio is disabled, and the later steps read
    // the radios as this one left them.
    if (!spot && is_checked(r.spot)) move_check(futures ? r.futures : r.call, {r.spot});
    enable_all(dialog_, {r.spot}, spot);

    if (!futures) {
        if (is_checked(r.futures) || is_checked(r.front) || is_checked(r.back))
            move_check(spot ? r.spot : r.call, {r.futures, r.front, r.back});
        enable_all(dialog_, {c.deliveryList, c.deliveryLabel}, false);
    }
    enable_all(dialog_, {r.futures, r.front, r.back}, futures);

    if (!option) {
        if (is_checked(r.call) || is_checked(r.put)) move_check(spot ? r.spot : r.futures, {r.call, r.put});
        enable_all(dialog_, {c.deliveryList, c.deliveryLabel}, false);
    }
    enable_all(dialog_, {r.call, r.put}, option);

    // This settles the delivery controls whatever the steps above disabled. Kinds 3 with spot
    // checked enable them through futures; kinds 2 with front checked do not; kinds 6 with front
    // checked do, because of the options.
    bool delivery = option || (futures && !is_checked(r.front) && !is_checked(r.back));
    enable_all(dialog_, {c.deliveryList, c.deliveryLabel}, delivery);
    enable_all(dialog_, {c.strikeList, c.strikeLabel}, option);
}

void StockNameComboBox::EnableSpotFuturesButtons(int tableIndex, int spotId, int futuresId, int futuresOnly1,
                                                 int futuresOnly2) {
    // An index outside the table, not just -1, counts as both kinds and so enables both radios.
    unsigned bits = SpotBit | FuturesBit;
    if (tableIndex >= 0 && tableIndex < InstrumentTable::count()) bits = InstrumentTable::entry(tableIndex).kinds;
    if (!(bits & SpotBit)) {
        if (dialog_.checked(spotId)) {
            dialog_.set_checked(futuresId, true);
            dialog_.set_checked(spotId, false);
        }
        enable_all(dialog_, {futuresOnly1, futuresOnly2}, true);
    }
    dialog_.enable(spotId, (bits & SpotBit) != 0);
    if (!(bits & FuturesBit)) {
        if (dialog_.checked(futuresId)) {
            dialog_.set_checked(spotId, true);
            dialog_.set_checked(futuresId, false);
        }
        enable_all(dialog_, {futuresOnly1, futuresOnly2}, false);
    }
    dialog_.enable(futuresId, (bits & FuturesBit) != 0);
}

int StockNameComboBox::ApplyListChoice(int codeEditId, const KindRadios& radios, const ContractControls& contract) {
    int index = ApplyListChoice(codeEditId);
    if (index >= 0) EnableKindButtons(index, radios, contract);
    return index;
}

int StockNameComboBox::ApplyTypedCode(int codeEditId, const KindRadios& radios, const ContractControls& contract) {
    int index = ApplyTypedCode(codeEditId);
    // A miss leaves the radios and contract controls as the last found code set them.
    if (index >= 0) EnableKindButtons(index, radios, contract);
    return index;
}

} // namespace common::instrument
