/*
 * Shows a list of codes whose single store is the vector codes_. The base list box knows just the
 * number of items and calls back for each item's height and drawing, so every change to the vector
 * must be followed by ItemsChanged. Drawing is handed on to the inherited list class, which reads
 * the items through the methods here.
 */
#include "stock_list_box.h"

#include <platform/ui/wx_canvas.h>

#include <algorithm>

namespace morvid {

CStockListBox::CStockListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxVListBox(parent, id, pos, size, style) {
    SetListItemHeight(wxGetTopLevelParent(parent));
}

void CStockListBox::SetListItemHeight(wxWindow* dialog) {
    wxWindow* window = dialog ? dialog : this;
    item_height_ = ItemHeight(window->ConvertDialogToPixels(wxSize(0, 8)).y);
    RefreshAll();
}

void CStockListBox::ItemsChanged() {
    // The count must follow the vector before the repaint, or the box would ask for items that no
    // longer exist.
    SetItemCount(codes_.size());
    RefreshAll();
}

int CStockListBox::AddItem(std::int32_t code) {
    codes_.push_back(code);
    ItemsChanged();
    return static_cast<int>(codes_.size()) - 1;
}

int CStockListBox::DeleteItem(int index) {
    if (index < 0 || index >= static_cast<int>(codes_.size())) return -1;
    codes_.erase(codes_.begin() + index);
    ItemsChanged();
    // Returns the number of items left, so 0 means the list is now empty, while -1 means the index
    // was out of range.
    return static_cast<int>(codes_.size());
}

int CStockListBox::InsertItem(int index, std::int32_t code) {
    // An index outside the list is moved to the nearest end: with three items, 9 appends at 3 and
    // -2 inserts at 0. The index really used is returned.
    index = std::clamp(index, 0, static_cast<int>(codes_.size()));
    codes_.insert(codes_.begin() + index, code);
    ItemsChanged();
    return index;
}

int CStockListBox::QueryItem(std::int32_t code) {
    // Where a code occurs more than once, the first one is found.
    auto it = std::find(codes_.begin(), codes_.end(), code);
    return it == codes_.end() ? -1 : static_cast<int>(it - codes_.begin());
}

std::int32_t CStockListBox::GetItemCode(int index) {
    // An index out of range gives 0.
    return index >= 0 && index < static_cast<int>(codes_.size()) ? codes_[index] : 0;
}

int CStockListBox::GetItemCount() {
    return static_cast<int>(codes_.size());
}

void CStockListBox::ResetItems() {
    codes_.clear();
    ItemsChanged();
}

void CStockListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    platform::ui::WxCanvas canvas(dc);
    canvas.set_font(nullptr);
    ListItemDraw item;
    item.rect = {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    item.index = static_cast<int>(n);
    item.selected = IsSelected(n);
    // The current item counts as focused only while the box itself has the keyboard focus.
    item.focused = IsCurrent(n) && HasFocus();
    // wx draws through a const member, the list reads its items through non-const ones.
    const_cast<CStockListBox*>(this)->DrawListItem(canvas, item);
}

wxCoord CStockListBox::OnMeasureItem(size_t) const {
    return item_height_ > 0 ? item_height_ : 16;
}

} // namespace morvid
