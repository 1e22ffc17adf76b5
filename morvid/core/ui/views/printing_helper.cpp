#include "printing_helper.h"

#include "core/data/string_table.h"
#include "core/docs/text_sink.h"

#include <platform/ui/print_clock.h>

namespace morvid {

using platform::ui::Rect;
using platform::ui::Size;

namespace {

// Text whose top-left corner is at (x, y), unclipped.
void TextAt(platform::ui::Canvas& dc, int x, int y, const std::string& text) {
    const Size extent = dc.text_extent(text);
    dc.draw_text({x, y, x + extent.cx, y + extent.cy}, text, platform::ui::DtNoClip);
}

} // namespace

std::string PrintTimeText(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char text[64];
    const std::string format(LoadString(IDS_PRINT_TIME));
    if (std::strftime(text, sizeof text, format.c_str(), &local) == 0) return {};
    return text;
}

void DrawPageHeader(platform::ui::Canvas& dc, const Rect& area, const std::string& title, int page, int pages) {
    TextAt(dc, area.left, area.top, title);
    const std::string numbers = FormatText(LoadString(IDS_PAGE_NUMBER), page, pages);
    TextAt(dc, area.right - dc.text_extent(numbers).cx, area.top, numbers);
}

void DrawPageFooter(platform::ui::Canvas& dc, const Rect& area, const std::string& product) {
    TextAt(dc, area.left, area.bottom - dc.text_extent(product).cy, product);
    const std::string time = PrintTimeText(platform::ui::print_time());
    const Size extent = dc.text_extent(time);
    TextAt(dc, area.right - extent.cx, area.bottom - extent.cy, time);
}

void CPrintingHelper::DrawHeaderFooter(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info,
                                       const std::string& title) {
    const Rect page{0, 0, info.page_pixels.cx, info.page_pixels.cy};
    DrawPageHeader(dc, page, title, info.current_page, info.max_page);
    DrawPageFooter(dc, page, product_);
}

} // namespace morvid
