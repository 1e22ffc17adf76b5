#pragma once
// PStockListWindowsImplement: a code list (PStockList) joined to a window that draws its items:
// the code at the left of an item and its name one code column to the right. The code column
// is three times the height of 8 dialog units of the dialog the control sits in.
#include "core/data/stock_list.h"

#include <platform/ui/canvas.h>

#include <cstdint>
#include <string>

namespace morvid {

// One owner-drawn item as the control hands it over.
struct ListItemDraw {
    enum Action { DRAW_ENTIRE, SELECT_CHANGE, FOCUS_CHANGE };
    platform::ui::Rect rect;
    int index = -1;
    bool selected = false;
    bool focused = false;
    Action action = DRAW_ENTIRE;
};

class PStockListWindowsImplement : public PStockList {
public:
    using PStockList::PStockList;

    // The item height for a dialog whose 8 dialog units are `height` pixels high: that plus 2;
    // the name column then starts 3 x height to the right.
    int ItemHeight(int height);
    int name_offset() const { return name_offset_; }

    // The code and its name at (x, y); nothing for a code of 0 or less.
    virtual void DrawCodeItem(platform::ui::Canvas& dc, std::int32_t code, int x, int y);
    // An item: the highlight when selected (with a focus rectangle when focused), the background
    // when drawn whole or deselected, then its code inside the rectangle shrunk by a pixel.
    void DrawListItem(platform::ui::Canvas& dc, const ListItemDraw& item);
    // Every item is equal: lists keep the order they were filled in.
    int CompareItems(std::int32_t, std::int32_t) const { return 0; }

protected:
    // The texts of an item: the code's text and its name; an empty code draws nothing.
    virtual void ItemTexts(int index, std::string& code, std::string& name);
    // The code text and the name at (x, y), unless the code text is empty.
    void DrawCodeText(platform::ui::Canvas& dc, const std::string& code, const std::string& name, int x, int y);

    int name_offset_ = 0;
};

} // namespace morvid
