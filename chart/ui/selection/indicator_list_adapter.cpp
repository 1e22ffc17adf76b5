/*
 * Links an indicator list's core with the dialog controls that show it. The core holds the items
 * and the selected row; the controls display them and hand the user's row back. Each parameter
 * display starts by taking the control's row into the core, which then answers what the edits,
 * caption and unit labels show.
 */
#include "selection/indicator_list_adapter.h"

#include "model/activex_indicator_binder.h"
#include "model/profile_user_indicators.h"

namespace chart::selection {

chart::IndicatorComboBox::Loader profile_indicator_loader(const platform::Profile& profile) {
    // The profile is captured by reference, so it must outlive the returned loader and its copies.
    return [&profile](chart::UserIndicatorList& list) {
        chart::ProfileUserIndicators source(profile);
        chart::ActiveXIndicatorBinder binder;
        chart::LoadUserIndicators(source, binder, list);
    };
}

void IndicatorListAdapter::SyncItems() {
    // Starts at the control's own count, so a repeated call adds no row twice; the row number also
    // becomes the item's data.
    for (int i = controls_.item_count(list_); i < core_.GetCount(); ++i)
        controls_.append_item(list_, core_.GetItem(i), i);
}

void IndicatorListAdapter::ShowSelection() {
    controls_.select(list_, core_.GetCurSel());
}

void IndicatorListAdapter::TakeSelection() {
    core_.SetCurSel(controls_.selection(list_));
}

void IndicatorListAdapter::ShowParameters(bool setDefaults, int step, const ParameterControls& ids) {
    TakeSelection();
    auto display = core_.ShowParameters(setDefaults, step);
    // No indicator chosen: no parameter to show (an edit's "0" would ask for one).
    if (!display) {
        for (int id : {ids.edits[0], ids.edits[1], ids.edits[2], ids.caption, ids.units[0], ids.units[1], ids.units[2]})
            controls_.show(id, false);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        // An edit without a text in the answer keeps its content; only its visibility is set.
        if (display->edits[k].text) controls_.set_text(ids.edits[k], *display->edits[k].text);
        controls_.show(ids.edits[k], display->edits[k].shown);
    }
    auto label = [this](int id, const ParameterDisplay::Label& l) {
        if (l.shown) controls_.set_text(id, l.text);
        controls_.show(id, l.shown);
    };
    label(ids.caption, display->caption);
    for (int k = 0; k < 3; ++k)
        label(ids.units[k], display->units[k]);
}

} // namespace chart::selection
