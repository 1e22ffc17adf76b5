#pragma once
// The tree control the property tree keeps its items in, without toolkit types: root items are
// panes, their children series. Items are opaque handles; a null `after` means the first position.
#include <string>

namespace chart {

using TreeItem = void*;

class TreeItems {
public:
    virtual ~TreeItems() = default;
    // Inserts under `parent` (null: a root item) after `after` (null: first).
    virtual TreeItem Insert(TreeItem parent, TreeItem after, const std::string& label) = 0;
    // Deletes the item with its children.
    virtual void Delete(TreeItem item) = 0;
    virtual void SetLabel(TreeItem item, const std::string& label) = 0;
    virtual std::string GetLabel(TreeItem item) const = 0;
    // Null for a root item.
    virtual TreeItem GetParent(TreeItem item) const = 0;
    // The first child of `parent`; null parent: the first root item.
    virtual TreeItem GetFirstChild(TreeItem parent) const = 0;
    virtual TreeItem GetNextSibling(TreeItem item) const = 0;
    virtual TreeItem GetPreviousSibling(TreeItem item) const = 0;
    virtual void Expand(TreeItem item) = 0;
    virtual void Select(TreeItem item) = 0;
    virtual TreeItem GetSelection() const = 0;
    virtual void EditLabel(TreeItem item) = 0;
    // The series' pen sample beside the item changed (pen, visibility or series).
    virtual void RefreshSample(TreeItem item) = 0;
    virtual void Repaint() = 0;
};

} // namespace chart
