/*
 * Keeps the tree's items in a wxTreeCtrl, converting between opaque handles and wxTreeItemId at
 * each call. The root added by the constructor stands for a null parent, and lookups that end at
 * it return null, so callers do not meet it. Items and the image list are tied by image index: 0
 * is the shared blank sample, and RefreshSample gives an item an image of its own once the sample
 * source returns a pen for it.
 */
#include "frame/wx_tree_items.h"

#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/dcmemory.h>

namespace chart {

namespace {

constexpr int SampleWidth = 32;
constexpr int SampleHeight = 16;

wxBitmap DrawSample(const std::optional<SeriesPen>& pen) {
    wxBitmap bitmap(SampleWidth, SampleHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (pen) {
        // A pen of width 0 is still drawn one pixel wide.
        dc.SetPen(wxPen(platform::ui::to_wx_colour(pen->color), std::max(pen->width, 1)));
        const int y = SampleHeight / 2;
        // With a 32 by 16 bitmap the line runs from x = 8 to x = 28 at y = 8.
        dc.DrawLine(SampleWidth / 4, y, SampleWidth - SampleWidth / 8, y);
    }
    // The bitmap must be released from the DC before it can be used elsewhere, here in the image
    // list.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

WxTreeItems::WxTreeItems(wxTreeCtrl& control) : control_(control), images_(SampleWidth, SampleHeight, true, 0) {
    root_ = control_.AddRoot(wxString());
    images_.Add(DrawSample(std::nullopt)); // image 0: no sample
    // SetImageList does not pass ownership to the control, so images_ has to live as long as the
    // control uses it.
    control_.SetImageList(&images_);
}

TreeItem WxTreeItems::Insert(TreeItem parent, TreeItem after, const std::string& label) {
    const wxTreeItemId p = parent ? ToId(parent) : root_;
    const wxString text = platform::ui::to_wx(label);
    wxTreeItemId id = after ? control_.InsertItem(p, ToId(after), text) : control_.PrependItem(p, text);
    control_.SetItemImage(id, 0);
    return ToItem(id);
}

void WxTreeItems::Delete(TreeItem item) {
    control_.Delete(ToId(item));
    // The tree's tip may still hold the label of what went (a series or a whole pane): it
    // must neither stay shown nor come back.
    control_.UnsetToolTip();
}

void WxTreeItems::SetLabel(TreeItem item, const std::string& label) {
    control_.SetItemText(ToId(item), platform::ui::to_wx(label));
}

std::string WxTreeItems::GetLabel(TreeItem item) const {
    return platform::ui::from_wx(control_.GetItemText(ToId(item)));
}

TreeItem WxTreeItems::GetParent(TreeItem item) const {
    wxTreeItemId parent = control_.GetItemParent(ToId(item));
    return parent.IsOk() && parent != root_ ? ToItem(parent) : nullptr;
}

TreeItem WxTreeItems::GetFirstChild(TreeItem parent) const {
    wxTreeItemIdValue cookie;
    wxTreeItemId child = control_.GetFirstChild(parent ? ToId(parent) : root_, cookie);
    return child.IsOk() ? ToItem(child) : nullptr;
}

TreeItem WxTreeItems::GetNextSibling(TreeItem item) const {
    wxTreeItemId next = control_.GetNextSibling(ToId(item));
    return next.IsOk() ? ToItem(next) : nullptr;
}

TreeItem WxTreeItems::GetPreviousSibling(TreeItem item) const {
    wxTreeItemId previous = control_.GetPrevSibling(ToId(item));
    return previous.IsOk() ? ToItem(previous) : nullptr;
}

void WxTreeItems::Select(TreeItem item) {
    // Null is ignored, so this call cannot clear the selection.
    if (item) control_.SelectItem(ToId(item));
}

TreeItem WxTreeItems::GetSelection() const {
    wxTreeItemId selection = control_.GetSelection();
    return selection.IsOk() && selection != root_ ? ToItem(selection) : nullptr;
}

void WxTreeItems::RefreshSample(TreeItem item) {
    std::optional<SeriesPen> pen = sample_ ? sample_(item) : std::nullopt;
    if (!pen) {
        control_.SetItemImage(ToId(item), 0);
        return;
    }
    // One image per item, replaced when its pen or series changes.
    int image = control_.GetItemImage(ToId(item));
    // Index 0 is shared by the items without a sample, so it must not be replaced: that would draw
    // this pen beside all of them. Such an item gets a new image instead.
    if (image <= 0)
        control_.SetItemImage(ToId(item), images_.Add(DrawSample(pen)));
    else
        images_.Replace(image, DrawSample(pen));
    // Replacing a picture in the list leaves the item's index as it was, so the control has to be
    // told to paint again.
    control_.Refresh();
}

} // namespace chart
