#include "printing_helper.h"

#include "core/data/string_table.h"
#include "core/docs/text_sink.h"

#include <platform/ui/drawn_labels.h>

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

namespace {

// The text at the right end of a line of the page and the one at its left end: the right one
// (the page's number, the time) always stands; the left one only where it keeps a blank's width
// from it, never over it.
void DrawPageLine(platform::ui::Canvas& dc, const Rect& area, int top_left, int top_right, const std::string& left,
                  const std::string& right) {
    const Size right_extent = dc.text_extent(right);
    const int x = area.right - right_extent.cx;
    TextAt(dc, x, top_right, right);
    platform::ui::DrawnLabels line(dc, area);
    line.reserve({x, top_right, area.right, top_right + right_extent.cy});
    const Size left_extent = dc.text_extent(left);
    if (line.fits({area.left, top_left, area.left + left_extent.cx, top_left + left_extent.cy}))
        TextAt(dc, area.left, top_left, left);
}

} // namespace

void DrawPageHeader(platform::ui::Canvas& dc, const Rect& area, const std::string& title, int page, int pages) {
    const std::string numbers = FormatText(LoadString(IDS_PAGE_NUMBER), page, pages);
    DrawPageLine(dc, area, area.top, area.top, title, numbers);
}

Rect PrintedArea(const platform::ui::PrintInfo& info) {
    const auto margin = [](int dpi) { return static_cast<int>(dpi / 25.4 * 20 + 0.5); };
    const int x = margin(info.dpi.cx), y = margin(info.dpi.cy);
    return {x, y, info.page_pixels.cx - x, info.page_pixels.cy - y};
}

void DrawPageFooter(platform::ui::Canvas& dc, const Rect& area, const std::string& product, std::time_t printed_at) {
    const std::string time = PrintTimeText(printed_at);
    DrawPageLine(dc, area, area.bottom - dc.text_extent(product).cy, area.bottom - dc.text_extent(time).cy, product,
                 time);
}

void CPrintingHelper::DrawHeaderFooter(platform::ui::Canvas& dc, const platform::ui::PrintInfo& info,
                                       const std::string& title) {
    const Rect area = PrintedArea(info);
    DrawPageHeader(dc, area, title, info.current_page, info.max_page);
    DrawPageFooter(dc, area, product_, printed_at_);
}

int CPrintingHelper::BandHeight(platform::ui::Canvas& dc) {
    return 2 * dc.text_extent("0").cy;
}

} // namespace morvid
