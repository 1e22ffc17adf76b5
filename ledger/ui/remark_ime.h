#pragma once
// The input method of the remark edits: switched on while a remark has the focus and put back
// afterwards. GTK offers no portable way to read or set it, so both helpers do nothing here;
// the edits still follow the rule, ready for a toolkit that has one.
class wxTextCtrl;
class wxWindow;

namespace tallybook {

bool IsImeOpen(wxWindow* window);
void SetImeOpen(wxWindow* window, bool open);

// Binds the rule to a remark edit: on gaining the focus the input method is opened when it was
// closed, and on losing it closed again.
void FollowRemarkImeRule(wxTextCtrl* remark);

} // namespace tallybook
