#pragma once
// The property tree of a chart frame: the chart's panes as root items, their series as children,
// kept in step with the chart view's lists through the item operations, and the commands that
// edit the chart's structure from the tree. No toolkit types: the items live in a TreeItems and
// the dialogs and messages go through the host.
#include "frame/tree_items.h"
#include "shell/chart_window_commands.h"
#include "view/chart_view.h"

#include <ledra/sequence.h>

#include <memory>
#include <vector>

namespace chart {

class PropertyTreeHost {
public:
    virtual ~PropertyTreeHost() = default;
    // The series sheet started from `from` (null: a fresh one); null when cancelled.
    virtual std::unique_ptr<ChartSeries> AskSeries(ChartSeries* from) = 0;
    // A new, empty pane of the chart's own kind.
    virtual ChartPane* NewPane() = 0;
    // An information box with the program's title.
    virtual void ShowNotice(const char* text) = 0;
    virtual void Beep() = 0;
    virtual void InvalidateChart() = 0;
    // The document's table view, when there is one, follows the tree's selection.
    virtual void FollowTreeSelection() = 0;
    virtual void ActivateChartView() = 0;
};

struct CommandState {
    bool enabled = false;
    bool checked = false;
};

class PropertyTree : public ChartTree {
public:
    static constexpr const char* PercentageNotice =
        "百分率の線をそうでない段に加えようとしています。段を選んで加えれば新しい段に加えます。";

    PropertyTree(TreeItems& items, PropertyTreeHost& host) : items_(items), host_(host) {}

    void Attach(ChartView* view) { view_ = view; }
    ChartView* GetView() const { return view_; }

    // ChartTree
    void InsertPaneItem(ChartPane& pane, ChartPane* above) override;
    void InsertSeriesItem(ChartSeries& series, ChartSeries* previous) override;
    void DeleteItem(void* item) override;
    void MoveItemDown(void* item, bool select) override;
    void SetItemName(void* item, const std::string& name) override;
    // The printed chart's legend.
    void PrintItems(platform::ui::Canvas& dc, int lineHeight) override { PrintSummary(dc, lineHeight); }

    void MovePaneItemDown(TreeItem item, bool select);
    void MoveSeriesItemDown(TreeItem item, bool select);
    int RenumberPanes();
    void SelectItem(TreeItem item) { items_.Select(item); }
    int GetItemCount() const;

    ChartPane* PaneOf(TreeItem item) const;
    ChartSeries* SeriesOf(TreeItem item) const;
    ChartSeries* SelectedSeries() const { return SeriesOf(items_.GetSelection()); }

    // Commands; Settings and DeleteSelected tell whether they did something.
    bool Settings();
    void AddOrInsert(bool after);
    bool DeleteSelected();
    void MoveDown(TreeItem item, bool select);
    void ToggleHidden();
    void Rename();
    bool OnCommand(int id);
    CommandState GetCommandState(int id) const;
    // The end of a label edit; false keeps the old label.
    bool EndLabelEdit(TreeItem item, const std::string* text);
    void OnSelectionChanged() { host_.FollowTreeSelection(); }
    // Keys of the tree that it handles itself; false: default handling.
    bool OnChar(int code);
    bool OnKeyDown(int key);

    void PrintSummary(platform::ui::Canvas& dc, int h);
    int CollectSequences(std::vector<ledra::RealSequence*>& sequences, std::vector<ChartSeries*>& owners);

private:
    void ModifiedDocument();

    TreeItems& items_;
    PropertyTreeHost& host_;
    ChartView* view_ = nullptr;
};

} // namespace chart
