#include "printing_helper.h"

#include "core/data/string_table.h"
#include "core/docs/text_sink.h"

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

Rect PrintedArea(const platform::ui::PrintInfo& info) {
    const auto margin = [](int dpi) { return static_cast<int>(dpi / 25.4 * 20 + 0.5); };
    const int x = margin(info.dpi.cx), y = margin(info.dpi.cy);
    return {x, y, info.page_pixels.cx - x, info.page_pixels.cy - y};
}

void DrawPageFooter(platform::ui::Canvas& dc, const Rect& area, const std::string& product, std::time_t printed_at) {
    TextAt(dc, area.left, area.bottom - dc.text_extent(product).cy, product);
    const std::string time = PrintTimeText(printed_at);
    const Size extent = dc.text_extent(time);
    TextAt(dc, area.right - extent.cx, area.bottom - extent.cy, time);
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
