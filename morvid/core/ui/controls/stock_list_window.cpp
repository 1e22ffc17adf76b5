/*
 * Draws the items of a code list onto a canvas. DrawListItem paints the background, takes the
 * item's two texts from ItemTexts and passes them to DrawCodeText, which DrawCodeItem shares for a
 * code given directly. The name column depends on name_offset_, which stays 0 until ItemHeight has
 * run, so ItemHeight must come before drawing or the name lands on top of the code.
 */
#include "stock_list_window.h"

#include "core/data/code_tables.h"

namespace morvid {

using platform::ui::SystemColor;

namespace {

// Names are shown up to 255 characters.
constexpr std::size_t NAME_LIMIT = 255;

void TextAt(platform::ui::Canvas& dc, int x, int y, const std::string& text) {
    const platform::ui::Size extent = dc.text_extent(text);
    dc.draw_text({x, y, x + extent.cx, y + extent.cy}, text, platform::ui::DtNoClip);
}

} // namespace

int PStockListWindowsImplement::ItemHeight(int height) {
    // Measuring also sets the name column: a height of 13 gives an offset of 39 and an item height
    // of 15.
    name_offset_ = 3 * height;
    return height + 2;
}

void PStockListWindowsImplement::DrawCodeText(platform::ui::Canvas& dc, const std::string& code,
                                              const std::string& name, int x, int y) {
    if (code.empty()) return;
    TextAt(dc, x, y, code);
    TextAt(dc, x + name_offset_, y, name.substr(0, NAME_LIMIT));
}

void PStockListWindowsImplement::DrawCodeItem(platform::ui::Canvas& dc, std::int32_t code, int x, int y) {
    if (code <= 0) return;
    std::string name;
    code_tables().LookupCodeName(OpenValueCode(code), name, 0xFF);
    DrawCodeText(dc, std::to_string(code), name, x, y);
}

void PStockListWindowsImplement::ItemTexts(int index, std::string& code, std::string& name) {
    const std::int32_t value = GetItemCode(index);
    // A value of 0 or less leaves both texts empty, so DrawCodeText returns early and the item
    // shows its background alone.
    code = value > 0 ? std::to_string(value) : std::string();
    name.clear();
    if (value > 0) code_tables().LookupCodeName(OpenValueCode(value), name, 0xFF);
}

void PStockListWindowsImplement::DrawListItem(platform::ui::Canvas& dc, const ListItemDraw& item) {
    // Kept because either branch below may change the colour; the last line puts it back for the
    // caller.
    const platform::ui::Colorref text = dc.text_color();
    if (item.selected) {
        dc.fill_rect(item.rect, dc.system_color(SystemColor::Highlight));
        dc.set_text_color(dc.system_color(SystemColor::HighlightText));
        if (item.focused) {
            dc.set_pen(platform::ui::PenStyle::Dot, 1, dc.system_color(SystemColor::HighlightText));
            dc.set_brush(std::nullopt);
            dc.rectangle(item.rect);
        }
    } else if (item.action == ListItemDraw::DRAW_ENTIRE || item.action == ListItemDraw::SELECT_CHANGE) {
        // An unselected item with FOCUS_CHANGE skips this fill, and its texts are drawn again in
        // the canvas's current colour.
        dc.fill_rect(item.rect, dc.system_color(SystemColor::Window));
        dc.set_text_color(dc.system_color(SystemColor::WindowText));
    }
    std::string code, name;
    ItemTexts(item.index, code, name);
    DrawCodeText(dc, code, name, item.rect.left + 1, item.rect.top + 1);
    dc.set_text_color(text);
}

} // namespace morvid
