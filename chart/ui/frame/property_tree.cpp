/*
 * Mirrors the chart's panes and series as tree items and runs the commands that edit them. Panes
 * and series each hold their own treeItem, and lookups from item to object walk the view's lists
 * comparing it, so each operation that recreates an item must store the new one in its object.
 * Commands act on the chart's panes and view rather than on the items, which follow through the
 * ChartTree operations. A null view makes the lookups return null.
 */
#include "frame/property_tree.h"

#include <platform/ui/view_host.h>

namespace chart {

namespace {

// Null when the pane is of another kind. Callers that got their series from SeriesOf use the
// result unchecked, since that series was found in a ChartPane's list.
ChartPane* AsChartPane(SeriesPane* pane) {
    return dynamic_cast<ChartPane*>(pane);
}

} // namespace

ChartPane* PropertyTree::PaneOf(TreeItem item) const {
    if (!item || !view_) return nullptr;
    // A series item stands for its pane, so it is replaced by its parent; root items have none.
    if (TreeItem parent = items_.GetParent(item)) item = parent;
    for (ChartPane* pane = view_->GetFirstPane(); pane; pane = pane->GetNext())
        if (pane->treeItem == item) return pane;
    return nullptr;
}

ChartSeries* PropertyTree::SeriesOf(TreeItem item) const {
    // Series are found through their pane rather than kept as item data: a replaced series hands
    // its item to its successor.
    if (!item || !items_.GetParent(item)) return nullptr;
    ChartPane* pane = PaneOf(item);
    for (ChartSeries* series = pane ? pane->GetFirstSeries() : nullptr; series; series = series->next)
        if (series->treeItem == item) return series;
    return nullptr;
}

// The label is a placeholder that RenumberPanes overwrites. treeItem has to be set before that
// call, because the pane's name is found through it.
void PropertyTree::InsertPaneItem(ChartPane& pane, ChartPane* above) {
    pane.treeItem = items_.Insert(nullptr, above ? above->treeItem : nullptr, "???");
    RenumberPanes();
}

void PropertyTree::InsertSeriesItem(ChartSeries& series, ChartSeries* previous) {
    ChartPane* pane = AsChartPane(series.pane);
    // A series whose pane has no item yet gets none either, so a pane must enter the tree before
    // its series.
    if (!pane || !pane->treeItem) return;
    TreeItem item = items_.Insert(pane->treeItem, previous ? previous->treeItem : nullptr, series.GetName());
    // Stored before the sample is refreshed and the item selected, so that a lookup made during
    // those calls already finds the series.
    series.treeItem = item;
    items_.RefreshSample(item);
    items_.Expand(pane->treeItem);
    items_.Select(item);
}

void PropertyTree::DeleteItem(void* item) {
    // Asked before the deletion, while the item still exists. Only a removed pane shifts the
    // numbers of the others.
    bool pane = !items_.GetParent(item);
    items_.Delete(item);
    if (pane) RenumberPanes();
    items_.Repaint();
}

void PropertyTree::MoveItemDown(void* item, bool select) {
    if (items_.GetParent(item))
        MoveSeriesItemDown(item, select);
    else
        MovePaneItemDown(item, select);
}

void PropertyTree::SetItemName(void* item, const std::string& name) {
    items_.SetLabel(item, name);
    items_.RefreshSample(item);
}

// Copies the pane item and its children behind the next sibling, then deletes the original. Moving
// A in A B C gives A B A' C and then B A' C. A last pane stays where it is.
void PropertyTree::MovePaneItemDown(TreeItem item, bool select) {
    TreeItem next = items_.GetNextSibling(item);
    if (!next) return;
    // Looked up before treeItem is changed below; afterwards the old item no longer leads to the
    // pane.
    ChartPane* pane = PaneOf(item);
    TreeItem moved = items_.Insert(nullptr, next, items_.GetLabel(item));
    if (pane) pane->treeItem = moved;
    TreeItem last = nullptr;
    for (TreeItem child = items_.GetFirstChild(item); child; child = items_.GetNextSibling(child)) {
        ChartSeries* series = nullptr;
        // SeriesOf would fail here, as the old parent item is no longer any pane's treeItem, so
        // the pane's series are searched directly.
        for (ChartSeries* s = pane ? pane->GetFirstSeries() : nullptr; s; s = s->next)
            if (s->treeItem == child) series = s;
        last = items_.Insert(moved, last, items_.GetLabel(child));
        if (series) series->treeItem = last;
        items_.RefreshSample(last);
    }
    items_.Delete(item);
    // Runs after the deletion, or the original item would be counted as well.
    RenumberPanes();
    items_.Repaint();
    items_.Expand(moved);
    if (select) items_.Select(moved);
}

void PropertyTree::MoveSeriesItemDown(TreeItem item, bool select) {
    TreeItem next = items_.GetNextSibling(item);
    if (!next) return;
    TreeItem parent = items_.GetParent(item);
    // The series and the label are fetched while the old item exists; the deletion below would
    // leave nothing to look them up by.
    ChartSeries* series = SeriesOf(item);
    std::string label = items_.GetLabel(item);
    items_.Delete(item);
    TreeItem moved = items_.Insert(parent, next, label);
    if (series) series->treeItem = moved;
    items_.RefreshSample(moved);
    if (select) items_.Select(moved);
    items_.Repaint();
}

// Labels each pane with its name, or with its position when it has none. Named panes count too:
// unnamed, "A", unnamed become 1段目, A, 3段目. Returns the number of pane items.
int PropertyTree::RenumberPanes() {
    int n = 0;
    for (TreeItem item = items_.GetFirstChild(nullptr); item; item = items_.GetNextSibling(item)) {
        ++n;
        ChartPane* pane = PaneOf(item);
        std::string name = pane ? pane->GetName() : std::string();
        items_.SetLabel(item, name.empty() ? std::to_string(n) + "段目" : name);
    }
    return n;
}

// Counts panes and series together: three panes of one series each give 6.
int PropertyTree::GetItemCount() const {
    int n = 0;
    for (TreeItem pane = items_.GetFirstChild(nullptr); pane; pane = items_.GetNextSibling(pane)) {
        ++n;
        for (TreeItem child = items_.GetFirstChild(pane); child; child = items_.GetNextSibling(child))
            ++n;
    }
    return n;
}

void PropertyTree::ModifiedDocument() {
    if (ChartViewDocument* document = view_ ? view_->GetChartDocument() : nullptr) document->SetModifiedFlag();
}

// Opens the settings of the selected pane or series. For a pane the result is true however its
// dialog ends; for a series a cancelled sheet gives false and changes nothing.
bool PropertyTree::Settings() {
    TreeItem item = items_.GetSelection();
    if (!item) return false;
    if (!items_.GetParent(item)) {
        ChartPane* pane = PaneOf(item);
        if (!pane) return false;
        pane->Settings();
        return true;
    }
    ChartSeries* series = SeriesOf(item);
    if (!series) return false;
    std::unique_ptr<ChartSeries> replacement = host_.AskSeries(series);
    if (!replacement) return false;
    // The old series is given up here, so the code after this uses the view and no longer the
    // series pointer.
    AsChartPane(series->pane)->ReplaceSeries(series, std::move(replacement));
    if (ChartViewDocument* document = view_->GetChartDocument()) document->UpdateAllViews(1);
    return true;
}

// A selected series gets the new one beside it in the same pane; a selected pane gets a new pane
// beside it; with no selection a new pane is appended. The sheet is asked first in each case, so
// cancelling leaves no empty pane behind.
void PropertyTree::AddOrInsert(bool after) {
    if (!view_) return;
    TreeItem item = items_.GetSelection();
    if (!item) {
        std::unique_ptr<ChartSeries> series = host_.AskSeries(nullptr);
        if (!series) return;
        ChartPane* pane = host_.NewPane();
        // The pane joins the view before its series is added, because InsertSeriesItem makes no
        // item under a pane that has none.
        view_->AppendPane(pane);
        pane->AppendSeries(std::move(series));
        return;
    }
    if (ChartSeries* selected = SeriesOf(item)) {
        std::unique_ptr<ChartSeries> series = host_.AskSeries(selected);
        if (!series) return;
        ChartPane* pane = AsChartPane(selected->pane);
        ChartSeries* first = pane->GetFirstSeries();
        // Only a notice: the series is inserted all the same.
        if (series->IsPercentage() && first && !first->IsPercentage()) host_.ShowNotice(PercentageNotice);
        // Inserting after the last series passes null as the position; the pane case below does
        // likewise.
        pane->InsertSeries(after ? selected->next : selected, std::move(series));
        return;
    }
    ChartPane* selected = PaneOf(item);
    if (!selected) return;
    std::unique_ptr<ChartSeries> series = host_.AskSeries(selected->GetFirstSeries());
    if (!series) return;
    ChartPane* pane = host_.NewPane();
    view_->InsertPane(after ? selected->GetNext() : selected, pane);
    pane->AppendSeries(std::move(series));
}

// Refuses to remove the last series of a pane or the last pane of the chart, so neither is left
// empty by this command.
bool PropertyTree::DeleteSelected() {
    TreeItem item = items_.GetSelection();
    if (!item || !view_) return false;
    if (ChartSeries* series = SeriesOf(item)) {
        ChartPane* pane = AsChartPane(series->pane);
        if (pane->GetSeriesCount() <= 1) return false;
        pane->RemoveSeries(series);
        return true;
    }
    ChartPane* pane = PaneOf(item);
    if (!pane || view_->GetPaneCount() <= 1) return false;
    view_->RemovePane(pane);
    return true;
}

// Reorders the chart's own list; select says whether the moved entry is to be selected afterwards.
void PropertyTree::MoveDown(TreeItem item, bool select) {
    if (!item) return;
    if (ChartSeries* series = SeriesOf(item))
        AsChartPane(series->pane)->MoveSeriesDown(series, select);
    else if (ChartPane* pane = PaneOf(item))
        view_->MovePaneDown(pane, select);
}

void PropertyTree::ToggleHidden() {
    TreeItem item = items_.GetSelection();
    // Null for a pane item or no selection, so only series can be hidden.
    ChartSeries* series = SeriesOf(item);
    if (!series) return;
    series->SetVisible(!series->IsVisible());
    host_.InvalidateChart();
    items_.RefreshSample(item);
    ModifiedDocument();
}

void PropertyTree::Rename() {
    if (TreeItem item = items_.GetSelection()) items_.EditLabel(item);
}

// A null text means the edit brought no new label. The name goes to the series or pane behind the
// item, and the document is marked modified only when one was found.
bool PropertyTree::EndLabelEdit(TreeItem item, const std::string* text) {
    if (!text || !item) return false;
    if (ChartSeries* series = SeriesOf(item))
        series->SetName(text->c_str());
    else if (ChartPane* pane = PaneOf(item))
        pane->SetName(*text);
    else
        return false;
    ModifiedDocument();
    return true;
}

// True means the command belongs to the tree, even if it was cancelled or had nothing to act on.
bool PropertyTree::OnCommand(int id) {
    TreeItem item = items_.GetSelection();
    switch (id) {
    case IdSettings:
        Settings();
        return true;
    case IdHide:
        ToggleHidden();
        return true;
    case IdAdd:
        AddOrInsert(true);
        return true;
    case IdInsert:
        AddOrInsert(false);
        return true;
    case IdDelete:
        DeleteSelected();
        return true;
    case IdRename:
        Rename();
        return true;
    case IdDown:
        MoveDown(item, true);
        return true;
    case IdUp:
        // Moving up is moving the previous sibling down: B in A B goes up when A moves behind it.
        // B's item is not recreated, so the selection can stay on it and select is false. A first
        // item has no previous sibling and MoveDown returns at once.
        if (item) MoveDown(items_.GetPreviousSibling(item), false);
        return true;
    default:
        return false;
    }
}

CommandState PropertyTree::GetCommandState(int id) const {
    TreeItem item = items_.GetSelection();
    ChartSeries* series = SeriesOf(item);
    switch (id) {
    case IdDelete:
        // The same limits as in DeleteSelected.
        if (series) return {AsChartPane(series->pane)->GetSeriesCount() > 1};
        return {view_ && view_->GetPaneCount() > 1};
    case IdUp:
        return {item && items_.GetPreviousSibling(item)};
    case IdDown:
        return {item && items_.GetNextSibling(item)};
    case IdHide:
        // Checked while the series is hidden.
        return {series != nullptr, series && !series->IsVisible()};
    default:
        return {true};
    }
}

bool PropertyTree::OnChar(int code) {
    if (code == platform::ui::VkTab) {
        host_.ActivateChartView();
        return true;
    }
    // A cancelled sheet returns false too, which leaves the key to default handling.
    if (code == platform::ui::VkReturn) return Settings();
    return false;
}

bool PropertyTree::OnKeyDown(int key) {
    if (key == platform::ui::VkInsert) {
        AddOrInsert(true);
        return true;
    }
    if (key == platform::ui::VkDelete) {
        if (!DeleteSelected()) host_.Beep();
        return true;
    }
    return false;
}

void PropertyTree::PrintSummary(platform::ui::Canvas& dc, int h) {
    // The text rectangles below have no extent, so clipping must be off for the labels to appear.
    constexpr unsigned format = platform::ui::DtLeft | platform::ui::DtSingleLine | platform::ui::DtNoClip;
    int y = 0;
    for (TreeItem paneItem = items_.GetFirstChild(nullptr); paneItem; paneItem = items_.GetNextSibling(paneItem)) {
        dc.draw_text({0, y, 0, y}, items_.GetLabel(paneItem), format);
        y += h;
        for (TreeItem item = items_.GetFirstChild(paneItem); item; item = items_.GetNextSibling(item)) {
            // Lengths scale with the line height: at h = 20 the label starts at 60 and the pen
            // sample runs from 20 to 50, 10 below the line's top.
            dc.draw_text({3 * h, y, 3 * h, y}, items_.GetLabel(item), format);
            if (ChartSeries* series = SeriesOf(item)) {
                SeriesPen pen;
                SeriesBrush brush;
                series->SelectPens(pen, brush, true);
                dc.set_pen(pen.style, pen.width, pen.color);
                dc.line({h, y + h / 2}, {5 * h / 2, y + h / 2});
            }
            y += h;
        }
    }
}

// Fills both lists in tree order with equal lengths. A series is entered once per sequence it
// delivers: one with three followed by one with a single sequence gives owners a, a, a, b.
int PropertyTree::CollectSequences(std::vector<ledra::RealSequence*>& sequences, std::vector<ChartSeries*>& owners) {
    sequences.clear();
    owners.clear();
    for (TreeItem paneItem = items_.GetFirstChild(nullptr); paneItem; paneItem = items_.GetNextSibling(paneItem)) {
        for (TreeItem item = items_.GetFirstChild(paneItem); item; item = items_.GetNextSibling(item)) {
            ChartSeries* series = SeriesOf(item);
            if (!series) continue;
            int n = series->Query(1, sequences);
            owners.insert(owners.end(), n, series);
        }
    }
    return static_cast<int>(sequences.size());
}

} // namespace chart
