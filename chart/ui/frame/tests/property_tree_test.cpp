/*
 * Tests the property tree's model with tree items kept in memory and a fake host in place of
 * dialogs, beeps and notices. TreeChart builds panes and series from a short list, and Shape and
 * ListShape print the tree and the chart's own lists, so a test can see that both stay in step.
 * Changes come from two sides: directly on the view and its panes, which the tree has to follow,
 * or as commands, keys and label edits on the tree, which act on the selected item. Answers for
 * the series dialog are queued before the command; an empty queue counts as a cancel.
 */
#include "tree_fixture.h"

#include <platform/ui/recording_canvas.h>

#include <gtest/gtest.h>

using namespace chart_test;
using chart::PropertyTree;

namespace {

TEST(PropertyTree, PaneLabelsFollowPositionsUnlessNamed) {
    TreeChart chart({{"", {"a"}}, {"", {"b"}}, {"", {"c"}}});
    EXPECT_EQ(chart.items.Shape(), "1段目[a] 2段目[b] 3段目[c]");
    // The first pane changes places with the second. The numbers stay in order from the top, and
    // the series move with their pane.
    chart.view.MovePaneDown(chart.Pane(0), true);
    EXPECT_EQ(chart.items.Shape(), "1段目[b] 2段目[a] 3段目[c]");
    EXPECT_EQ(chart.ListShape(), "[b] [a] [c]");
    // The moved pane's item and its series' items are the new ones, and it stays selected.
    EXPECT_EQ(chart.items.GetSelection(), chart.Pane(1)->treeItem);
    EXPECT_EQ(chart.items.GetLabel(chart.Series(1, 0)->treeItem), "a");
    EXPECT_EQ(chart.tree.SeriesOf(chart.Series(1, 0)->treeItem), chart.Series(1, 0));

    TreeChart named({{"価格", {"a"}}, {"", {"b"}}});
    named.view.MovePaneDown(named.Pane(0), false);
    // The named pane keeps its name in second place, while the unnamed one is renumbered from 2 to
    // 1.
    EXPECT_EQ(named.items.Shape(), "1段目[b] 価格[a]");
    named.view.RemovePane(named.Pane(0));
    EXPECT_EQ(named.items.Shape(), "価格[a]");
}

TEST(PropertyTree, InsertsGoAfterTheirNeighbourOrFirst) {
    TreeChart chart({{"", {"a", "c"}}});
    // The new series goes before the one given: b before c, then first before a, where there is no
    // earlier sibling to put its item after.
    chart.Pane(0)->InsertSeries(chart.Series(0, 1), std::make_unique<SequenceSeries>("b"));
    chart.Pane(0)->InsertSeries(chart.Series(0, 0), std::make_unique<SequenceSeries>("first"));
    EXPECT_EQ(chart.items.Shape(), "1段目[first,a,b,c]");
    EXPECT_EQ(chart.items.GetSelection(), chart.Series(0, 0)->treeItem);
    chart.view.InsertPane(chart.Pane(0), new NamedPane("top"));
    // A named pane counts as a position too, so the unnamed one below it becomes the second.
    EXPECT_EQ(chart.items.Shape(), "top[] 2段目[first,a,b,c]");
}

TEST(PropertyTree, ReplacedSeriesKeepsTheItemWithItsName) {
    TreeChart chart({{"", {"a", "b"}}});
    // Taken before the replacement, since the old series must not be used afterwards.
    void* item = chart.Series(0, 1)->treeItem;
    auto* replacement = new SequenceSeries("new");
    chart.Pane(0)->ReplaceSeries(chart.Series(0, 1), std::unique_ptr<chart::ChartSeries>(replacement));
    EXPECT_EQ(chart.items.Shape(), "1段目[a,new]");
    EXPECT_EQ(replacement->treeItem, item);
    // The item is the same, but looking it up now gives the new series.
    EXPECT_EQ(chart.tree.SeriesOf(item), replacement);
}

// Each case starts from a fresh chart, selects a series, a pane or nothing, and compares the
// command's state, the beep and the tree left behind.
TEST(PropertyTree, DeleteSucceedsExactlyWhenEnabled) {
    struct Case {
        int pane, series; // series -1: the pane; pane -1: nothing selected
        bool deletes;
        std::string shape;
    };
    const Case cases[] = {
        {0, 0, false, "1段目[a] 2段目[b,c]"}, // a pane's only series
        {1, 1, true, "1段目[a] 2段目[b]"},
        {0, -1, true, "1段目[b,c]"},
        {-1, -1, false, "1段目[a] 2段目[b,c]"},
    };
    for (const auto& c : cases) {
        TreeChart chart({{"", {"a"}}, {"", {"b", "c"}}});
        chart.items.Select(c.pane < 0     ? nullptr
                           : c.series < 0 ? chart.Pane(c.pane)->treeItem
                                          : chart.Series(c.pane, c.series)->treeItem);
        // With nothing selected the command is also expected to be enabled; the key then beeps and
        // changes nothing.
        EXPECT_EQ(chart.tree.GetCommandState(chart::IdDelete).enabled, c.deletes || c.pane < 0);
        // The key counts as handled even when the deletion is refused.
        EXPECT_TRUE(chart.tree.OnKeyDown(platform::ui::VkDelete));
        EXPECT_EQ(chart.treeHost.beeps, c.deletes ? 0 : 1);
        EXPECT_EQ(chart.items.Shape(), c.shape);
    }
    TreeChart single({{"", {"a"}}});
    // The last remaining pane can't be deleted, whereas in the table above the first of two can.
    single.items.Select(single.Pane(0)->treeItem);
    EXPECT_FALSE(single.tree.GetCommandState(chart::IdDelete).enabled);
    EXPECT_FALSE(single.tree.DeleteSelected());
}

// Starting from a, b, c, Up gives b, a, c, and two Downs give a, b, c and then a, c, b. The
// selection goes along with b, so the commands need no new selection, and they are disabled at
// either end.
TEST(PropertyTree, UpAndDownMoveBySiblings) {
    TreeChart chart({{"", {"a", "b", "c"}}});
    chart::SeriesTreeItem second = chart.Series(0, 1)->treeItem;
    chart.items.Select(second);
    EXPECT_TRUE(chart.tree.GetCommandState(chart::IdUp).enabled);
    chart.tree.OnCommand(chart::IdUp);
    EXPECT_EQ(chart.items.Shape(), "1段目[b,a,c]");
    EXPECT_EQ(chart.ListShape(), "[b,a,c]");
    // Compared by name and not by item, as the handle taken before the move may no longer be the
    // series' own.
    EXPECT_EQ(chart.tree.SelectedSeries()->GetName(), "b");
    EXPECT_FALSE(chart.tree.GetCommandState(chart::IdUp).enabled);
    chart.tree.OnCommand(chart::IdDown);
    chart.tree.OnCommand(chart::IdDown);
    EXPECT_EQ(chart.ListShape(), "[a,c,b]");
    EXPECT_EQ(chart.items.Shape(), "1段目[a,c,b]");
    EXPECT_EQ(chart.tree.SelectedSeries()->GetName(), "b");
    EXPECT_FALSE(chart.tree.GetCommandState(chart::IdDown).enabled);
}

TEST(PropertyTree, HideTogglesWithCheckMarkAndSample) {
    TreeChart chart({{"", {"a"}}});
    chart.items.Select(chart.Pane(0)->treeItem);
    // Hiding applies to a series, so it is disabled on a pane.
    EXPECT_FALSE(chart.tree.GetCommandState(chart::IdHide).enabled);
    chart.items.Select(chart.Series(0, 0)->treeItem);
    // Forgets refreshes from building the chart, so that one toggle shows as exactly one redrawn
    // item.
    chart.items.refreshed.clear();
    chart.tree.OnCommand(chart::IdHide);
    EXPECT_FALSE(chart.Series(0, 0)->IsVisible());
    EXPECT_TRUE(chart.tree.GetCommandState(chart::IdHide).checked);
    EXPECT_EQ(chart.items.refreshed, std::vector<std::string>{"a"});
    EXPECT_EQ(chart.treeHost.chart_invalidations, 1);
    EXPECT_EQ(chart.document.modified, 1);
    chart.tree.OnCommand(chart::IdHide);
    EXPECT_TRUE(chart.Series(0, 0)->IsVisible());
    EXPECT_FALSE(chart.tree.GetCommandState(chart::IdHide).checked);
}

// On a series the new one goes into the same pane, after or before it. On a pane it gets a pane of
// its own, below or above, and with nothing selected a pane at the end. The dialog starts from the
// selected series, from the pane's first one, or from none.
TEST(PropertyTree, AddAndInsertPlaceTheNewSeries) {
    struct Case {
        int pane, series; // series -1: the pane; pane -1: nothing selected
        bool after;
        std::string asked, shape;
    };
    const Case cases[] = {
        {-1, -1, true, "none", "1段目[a,b] 2段目[new]"},
        {0, 0, true, "a", "1段目[a,new,b]"},
        {0, 1, false, "b", "1段目[a,new,b]"},
        {0, -1, true, "a", "1段目[a,b] 2段目[new]"},
        {0, -1, false, "a", "1段目[new] 2段目[a,b]"},
    };
    for (const auto& c : cases) {
        TreeChart chart({{"", {"a", "b"}}});
        chart.items.Select(c.pane < 0     ? nullptr
                           : c.series < 0 ? chart.Pane(c.pane)->treeItem
                                          : chart.Series(c.pane, c.series)->treeItem);
        // Has to be queued before the command, which asks at once.
        chart.treeHost.answers.push_back(std::make_unique<SequenceSeries>("new"));
        chart.tree.OnCommand(c.after ? chart::IdAdd : chart::IdInsert);
        EXPECT_EQ(chart.treeHost.asked_from, std::vector<std::string>{c.asked});
        EXPECT_EQ(chart.items.Shape(), c.shape) << c.asked;
        EXPECT_EQ(chart.tree.SelectedSeries()->GetName(), "new");
        EXPECT_TRUE(chart.treeHost.notices.empty());
    }
    TreeChart cancelled({{"", {"a"}}});
    // No answer is queued, so the dialog counts as cancelled: nothing is added, and unlike a
    // refused deletion this does not beep.
    cancelled.tree.OnKeyDown(platform::ui::VkInsert);
    EXPECT_EQ(cancelled.items.Shape(), "1段目[a]");
    EXPECT_EQ(cancelled.treeHost.beeps, 0);
}

TEST(PropertyTree, PercentageSeriesInPricePaneGetsTheNoticeAndIsAdded) {
    TreeChart chart({{"", {"price"}}});
    chart.items.Select(chart.Series(0, 0)->treeItem);
    chart.treeHost.answers.push_back(
        std::make_unique<SequenceSeries>("rsi", std::vector<ledra::RealSequence*>{}, true));
    chart.tree.AddOrInsert(true);
    EXPECT_EQ(chart.treeHost.notices, std::vector<std::string>{PropertyTree::PercentageNotice});
    EXPECT_EQ(chart.items.Shape(), "1段目[price,rsi]");
}

TEST(PropertyTree, SettingsReplaceTheSeriesOrReportCancel) {
    TreeChart chart({{"", {"a"}}});
    EXPECT_FALSE(chart.tree.Settings()); // nothing selected
    chart.items.Select(chart.Series(0, 0)->treeItem);
    EXPECT_FALSE(chart.tree.Settings()); // cancelled: the double click falls through
    // Return takes the same way as Settings and reports the cancel as not handled.
    EXPECT_FALSE(chart.tree.OnChar(platform::ui::VkReturn));
    chart.treeHost.answers.push_back(std::make_unique<SequenceSeries>("edited"));
    EXPECT_TRUE(chart.tree.Settings());
    EXPECT_EQ(chart.items.Shape(), "1段目[edited]");
    // The two cancelled attempts sent no update; the accepted one sent a single update.
    EXPECT_EQ(chart.document.updates, std::vector<long>{1});
    chart.items.Select(chart.Pane(0)->treeItem);
    // The pane's own scale settings are given back as the dialog's answer, which counts as
    // accepted.
    chart.host.dialog_answer = chart.Pane(0)->GetScaleForm();
    EXPECT_TRUE(chart.tree.Settings());
    // Tab leaves the tree for the chart through the host.
    EXPECT_TRUE(chart.tree.OnChar(platform::ui::VkTab));
    EXPECT_EQ(chart.treeHost.activations, 1);
}

TEST(PropertyTree, LabelEditsRenameUnlessCancelled) {
    TreeChart chart({{"", {"a"}}, {"", {"b"}}});
    chart.items.Select(chart.Series(0, 0)->treeItem);
    chart.tree.OnCommand(chart::IdRename);
    EXPECT_EQ(chart.items.editing, chart.Series(0, 0)->treeItem);
    // A null text means that the edit was cancelled: the name stays and the document is not marked
    // as modified.
    EXPECT_FALSE(chart.tree.EndLabelEdit(chart.Series(0, 0)->treeItem, nullptr));
    EXPECT_EQ(chart.document.modified, 0);
    const std::string name = "終値";
    EXPECT_TRUE(chart.tree.EndLabelEdit(chart.Series(0, 0)->treeItem, &name));
    EXPECT_EQ(chart.Series(0, 0)->GetName(), "終値");
    const std::string pane = "価格", empty;
    EXPECT_TRUE(chart.tree.EndLabelEdit(chart.Pane(0)->treeItem, &pane));
    EXPECT_EQ(chart.Pane(0)->GetName(), "価格");
    // An empty text is a valid edit. It takes the pane's name away, so the pane is labelled by its
    // position again once RenumberPanes runs.
    EXPECT_TRUE(chart.tree.EndLabelEdit(chart.Pane(0)->treeItem, &empty));
    chart.items.SetLabel(chart.Pane(0)->treeItem, ""); // what the control shows after the edit
    EXPECT_EQ(chart.items.Shape(), "[a] 2段目[b]");
    chart.tree.RenumberPanes();
    EXPECT_EQ(chart.items.Shape(), "1段目[a] 2段目[b]");
    // Three accepted edits, one of the series and two of the pane; the cancelled one and the
    // renumbering don't count.
    EXPECT_EQ(chart.document.modified, 3);
}

TEST(PropertyTree, LegendPrintsLabelsAndPrintPens) {
    TreeChart chart({{"", {"a", "b"}}});
    RecordingCanvas dc;
    dc.set_printing(true);
    // As the chart view asks for it when it prints.
    static_cast<chart::ChartTree&>(chart.tree).PrintItems(dc, 20);
    auto texts = dc.of(RecordingCanvas::Op::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "1段目");
    EXPECT_EQ((Point{texts[0].rect.left, texts[0].rect.top}), (Point{0, 0}));
    EXPECT_EQ((Point{texts[1].rect.left, texts[1].rect.top}), (Point{60, 20}));
    EXPECT_EQ((Point{texts[2].rect.left, texts[2].rect.top}), (Point{60, 40}));
    auto lines = dc.of(RecordingCanvas::Op::Line);
    // One sample line for each series and none for the pane.
    ASSERT_EQ(lines.size(), 2u);
    // The sample runs from 20 to 50, left of the text, at half the height of its row: 20 + 20 / 2
    // = 30.
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{20, 30}, {50, 30}}));
    EXPECT_EQ(lines[0].color, 0x0000FFu);
    EXPECT_EQ(chart.tree.GetItemCount(), 3);
}

} // namespace
