/*
 * Puts the title and the footer on a page while it is printed, working in page pixels. Each text
 * is measured first, and its rectangle is built from the measured size.
 */
#include "views/page_decoration.h"

#include <ledra/date.h>
#include <platform/ui/print_clock.h>

#include <cstdint>
#include <sstream>

namespace corspr {

using platform::ui::Rect;
using platform::ui::Size;

void PrintPageTitle(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info, const std::string& title) {
    const int x = info.page_pixels.cx / 16;
    const Size extent = printer.text_extent(title);
    printer.draw_text(Rect{x, 0, x + extent.cx, extent.cy}, title, platform::ui::DtLeft | platform::ui::DtNoClip);
}

std::string page_footer_text(int page) {
    std::ostringstream text;
    text << ledra::Date(static_cast<std::int64_t>(platform::ui::print_time())) << "  Cor Spread   "
         << static_cast<unsigned>(page);
    return text.str();
}

void PrintPageFooter(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info) {
    const std::string text = page_footer_text(info.current_page);
    const Size extent = printer.text_extent(text);
    const Size page = info.page_pixels;
    // The text starts at the left of a rectangle exactly its own width, so its right end meets the
    // page edge: a 300-pixel text on a 2000-pixel page starts at 1700.
    printer.draw_text(Rect{page.cx - extent.cx, page.cy - 2 * extent.cy, page.cx, page.cy}, text,
                      platform::ui::DtLeft | platform::ui::DtNoClip);
}

} // namespace corspr
