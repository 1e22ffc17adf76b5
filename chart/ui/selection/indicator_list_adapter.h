#pragma once
// Applies the indicator list's core to a dialog's controls by id: the list's texts and selection
// and what the parameter edits, caption and unit labels show.
#include "common/instrument/dialog_controls.h"
#include "model/indicator_combo_box.h"

#include <platform/settings_store.h>

namespace chart::selection {

// Loads the user indicators of the program's profile, binding each plug-in.
chart::IndicatorComboBox::Loader profile_indicator_loader(const platform::Profile& profile);

struct ParameterControls {
    int edits[3];
    int caption;
    int units[3];
};

class IndicatorListAdapter {
public:
    IndicatorListAdapter(chart::IndicatorComboBox& core, common::instrument::DialogControls& controls, int listId)
        : core_(core), controls_(controls), list_(listId) {}

    // Appends the core's items the control does not have yet.
    void SyncItems();
    // The core's selection into the control, and the control's back into the core.
    void ShowSelection();
    void TakeSelection();
    // The core's answer for the selected row, applied; nothing changes without a selection.
    void ShowParameters(bool setDefaults, int step, const ParameterControls& ids);

private:
    chart::IndicatorComboBox& core_;
    common::instrument::DialogControls& controls_;
    int list_;
};

} // namespace chart::selection
