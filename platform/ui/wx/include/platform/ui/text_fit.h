#pragma once
// Test build only (CORVANE_TEST_HOOKS): the shown texts of a window that do not fit their boxes,
// measured in each control's own font as the toolkit lays it out.
//
// Checked: every mapped label GTK shows (static texts, buttons, check and radio boxes, group
// captions, notebook tabs, menu-bar entries), choice boxes, single-line edits and spin boxes,
// list-box, list and tree items, and status-bar panes. A text is cut when it is wider or
// taller than its box, or when its box lies partly outside one of its parents (a scrolled
// area aside: the user scrolls to what lies beyond). Each cut text is a line:
//   kind "text" needs WxH, box WxH
// The window probe answers "fit<TAB>TITLE" with these lines; window tests ask through
// testing_support::expect_texts_fit (testing/user_actions.h).
#include <string>
#include <vector>

class wxWindow;

namespace platform::ui {

std::vector<std::string> cut_texts(wxWindow* window);

} // namespace platform::ui
