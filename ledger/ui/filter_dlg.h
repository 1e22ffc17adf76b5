#pragma once
// CFilter: the filter dialog (132): the period, the text of the remark and the open deals only.
#include "engine/filter_dialog.h"

#include "common/selection/selection_dialog.h"

namespace tallybook {

class CFilter : public common::selection::SelectionDialog {
public:
    CFilter(wxWindow* parent, const platform::Profile& profile);

    const FilterDialogValues& values() const { return rules_.values(); }

private:
    FilterDialog rules_;
};

} // namespace tallybook
