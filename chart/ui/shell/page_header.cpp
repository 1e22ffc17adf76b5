/*
 * Composes a printed page's header text, then measures it to draw it in a band one line high.
 */
#include "shell/page_header.h"

namespace chart {

// Program P, document D and page 3 give "P  [D]  3"; without a document, "P  3".
std::string PageHeaderText(const std::string& program, const std::optional<std::string>& document, int page) {
    std::string text = program + "  ";
    if (document) text += "[" + *document + "]  ";
    return text + std::to_string(page);
}

void DrawPageHeader(platform::ui::Canvas& canvas, const platform::ui::PrintInfo& info, const std::string& text) {
    const int line = canvas.text_extent(text).cy;
    canvas.draw_text({0, 0, info.page_pixels.cx * 31 / 32, line}, text, platform::ui::DtRight);
}

} // namespace chart
