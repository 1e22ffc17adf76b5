#pragma once
// What every printed page of the spread program carries: the window's title at the top, a
// sixteenth of the page in from the left, and the footer "<today>  Cor Spread   <page>"
// right-aligned one text line above the bottom edge.
#include <platform/ui/canvas.h>
#include <platform/ui/view.h>

#include <string>

namespace corspr {

void PrintPageTitle(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info, const std::string& title);
void PrintPageFooter(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info);
// The footer's text for a page.
std::string page_footer_text(int page);

} // namespace corspr
