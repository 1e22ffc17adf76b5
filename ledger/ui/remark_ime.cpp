/*
 * Wraps a remark edit's focus events around the input method: the gain handler notes whether it
 * was closed, and the loss handler closes it only in that case.
 */
#include "ui/remark_ime.h"

#include <wx/textctrl.h>

#include <memory>

namespace tallybook {

bool IsImeOpen(wxWindow*) {
    return false;
}

void SetImeOpen(wxWindow*, bool) {}

void FollowRemarkImeRule(wxTextCtrl* remark) {
    // Shared by both handlers, so it outlives this call.
    auto wasClosed = std::make_shared<bool>(false);
    remark->Bind(wxEVT_SET_FOCUS, [remark, wasClosed](wxFocusEvent& event) {
        *wasClosed = !IsImeOpen(remark);
        if (*wasClosed) SetImeOpen(remark, true);
        event.Skip();
    });
    remark->Bind(wxEVT_KILL_FOCUS, [remark, wasClosed](wxFocusEvent& event) {
        if (*wasClosed) SetImeOpen(remark, false);
        event.Skip();
    });
}

} // namespace tallybook
