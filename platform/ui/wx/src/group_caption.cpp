#include <platform/ui/group_caption.h>

#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

namespace platform::ui {

void fit_group_caption(wxStaticBoxSizer& group) {
    wxStaticBox* box = group.GetStaticBox();
    wxMemoryDC measuring;
    measuring.SetFont(box->GetFont());
    // The frame's border and the caption's margins at both ends.
    constexpr int kMargins = 32;
    const int needed = measuring.GetTextExtent(box->GetLabelText()).x + kMargins;
    const wxSize least = group.GetMinSize();
    group.SetMinSize(wxSize(std::max(least.x, needed), least.y));
}

} // namespace platform::ui
