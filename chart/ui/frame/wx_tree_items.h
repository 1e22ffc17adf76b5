#pragma once
// The property tree's items in a wxTreeCtrl with a hidden root. Pen samples are item images drawn
// from the series' screen pen: painting over the control after its own paint is unreliable on GTK.
#include "frame/tree_items.h"

#include <model/series_pane.h>

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <functional>
#include <map>
#include <optional>

namespace chart {

class WxTreeItems : public TreeItems {
public:
    // The screen pen of an item's sample; nothing: no sample (a pane, a hidden series).
    using SampleSource = std::function<std::optional<SeriesPen>(TreeItem item)>;

    explicit WxTreeItems(wxTreeCtrl& control);
    void SetSampleSource(SampleSource source) { sample_ = std::move(source); }
    static TreeItem ToItem(const wxTreeItemId& id) { return id.GetID(); }
    static wxTreeItemId ToId(TreeItem item) { return wxTreeItemId(item); }

    TreeItem Insert(TreeItem parent, TreeItem after, const std::string& label) override;
    void Delete(TreeItem item) override;
    void SetLabel(TreeItem item, const std::string& label) override;
    std::string GetLabel(TreeItem item) const override;
    TreeItem GetParent(TreeItem item) const override;
    TreeItem GetFirstChild(TreeItem parent) const override;
    TreeItem GetNextSibling(TreeItem item) const override;
    TreeItem GetPreviousSibling(TreeItem item) const override;
    void Expand(TreeItem item) override { control_.Expand(ToId(item)); }
    void Select(TreeItem item) override;
    TreeItem GetSelection() const override;
    void EditLabel(TreeItem item) override { control_.EditLabel(ToId(item)); }
    void RefreshSample(TreeItem item) override;
    void Repaint() override { control_.Refresh(); }

private:
    wxTreeCtrl& control_;
    wxTreeItemId root_;
    wxImageList images_;
    SampleSource sample_;
};

} // namespace chart
