/*
 * Drives a SearcherTable through its mouse, command and context menu entry points, then checks row
 * texts, selection, enabled commands and the order of conditions in the document. The fixture puts
 * the table on a real SearcherDoc: a change in the document comes back through UpdatingHost as a
 * view update, so a command's effect makes the full round trip. FakeTableHost stands where the
 * dialogs and questions would be, answering from preset fields and recording what it was asked. A
 * test therefore sets the answers first, calls Open to fill and attach the table, and then selects
 * a row and sends commands.
 */
#include "search/views/searcher_table.h"

#include "../../tests/fake_searcher_host.h"

#include <testing/fake_view_host.h>

#include <gtest/gtest.h>

#include <sstream>

namespace chart {
namespace {

// Each answer comes at once from a field set beforehand. SaveDocument counts the call but leaves
// modified as it is, so a later command would ask again.
struct FakeTableHost : SearcherTableHost {
    std::vector<std::optional<SearchCondition>> dialogs; // what each dialog was filled from
    std::optional<SearchCondition> answer;               // nothing: Cancel
    bool modified = false;
    bool okToSave = true;
    std::vector<std::string> questions;
    int saves = 0;
    int searchDialogs = 0;
    int inspectDialogs = 0;
    std::vector<platform::ui::Point> menus;

    std::optional<SearchCondition> EditConditionDialog(const SearchCondition* from) override {
        // A null pointer is recorded as nullopt, which keeps a dialog opened without a condition
        // apart from one filled with a condition.
        dialogs.push_back(from ? std::optional(*from) : std::nullopt);
        return answer;
    }
    std::optional<SearchSettings> SearchDialog() override {
        ++searchDialogs;
        // The empty result gives the table no settings to run with, so the counter is the trace a
        // test can check.
        return std::nullopt;
    }
    std::optional<InspectSettings> InspectDialog() override {
        ++inspectDialogs;
        return std::nullopt;
    }
    bool IsDocumentModified() override { return modified; }
    bool AskOkCancel(const std::string& text) override {
        questions.push_back(text);
        return okToSave;
    }
    void SaveDocument() override { ++saves; }
    void RestartPollTimer() override {}
    void ShowContextMenu(platform::ui::Point client) override { menus.push_back(client); }
};

// The document's changes reach the table as its window's update would.
struct UpdatingHost : test::FakeSearcherHost {
    // Null until Open sets it; document changes before that reach the base host alone.
    platform::ui::View* view = nullptr;
    void DocumentChanged() override {
        FakeSearcherHost::DocumentChanged();
        if (view) view->update(nullptr, 0);
    }
};

SearchCondition Named(const std::string& remark) {
    auto condition = SearchCondition::Default();
    condition.remark = remark;
    return condition;
}

class SearcherTableTest : public ::testing::Test {
protected:
    void Open(int conditions) {
        // Remarks are single letters in row order, so Open(3) gives "abc" and Remarks() shows any
        // reordering as a string. On the first Open these inserts precede the view link, and the
        // table learns of them through initial_update.
        for (int i = 0; i < conditions; ++i)
            doc_.InsertCondition(i, Named(std::string(1, char('a' + i))));
        docHost_.view = &table_;
        table_.attach(&viewHost_);
        table_.initial_update();
    }
    std::string Row(int row) {
        std::ostringstream os;
        table_.WriteRow(os, row);
        return os.str();
    }
    std::string Remarks() {
        std::string remarks;
        for (int i = 0; i < doc_.GetConditionCount(); ++i)
            remarks += doc_.GetCondition(i).remark;
        return remarks;
    }
    // The click lands 2 units below the row's top edge: with a row height of h, row 3 is hit at y
    // = 3h + 2.
    void Select(int row) { table_.OnLButtonDown(0, {10, row * table_.GetTableLayout().rowHeight + 2}); }

    // The order of these members matters: doc_ takes a reference to docHost_, and table_ takes
    // references to doc_ and host_. Being last, table_ is destroyed first, while everything it
    // refers to still exists.
    UpdatingHost docHost_;
    SearcherDoc doc_{docHost_};
    FakeTableHost host_;
    testing_support::FakeViewHost viewHost_;
    SearcherTable table_{doc_, host_};
};

TEST_F(SearcherTableTest, RowsOfEmptyAndLongLists) {
    Open(0);
    // An empty list still reports 11 rows: row 0 invites adding a condition and the rows below it
    // are blank.
    EXPECT_EQ(table_.GetRowCount(), 11);
    EXPECT_EQ(Row(0), "(ダブルクリックして条件を追加)");
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(table_.GetSelectedRow(), 0);
    EXPECT_FALSE(table_.IsCommandEnabled(SearcherTable::CommandSearch));
    EXPECT_FALSE(table_.IsCommandEnabled(SearcherTable::CommandVerify));
    EXPECT_FALSE(table_.IsCommandEnabled(SearcherTable::CommandDelete));
    EXPECT_FALSE(table_.IsCommandEnabled(SearcherTable::CommandStop));

    // Twelve conditions outgrow those 11 rows, so the count becomes 12 + 1 = 13 and the add row
    // sits at index 12.
    for (int i = 0; i < 12; ++i)
        doc_.InsertCondition(i, Named("x"));
    EXPECT_EQ(table_.GetRowCount(), 13);
    EXPECT_EQ(Row(0), doc_.GetConditionText(0));
    EXPECT_EQ(Row(12), "(ダブルクリックして条件を追加、F5で実行、F8で検証)");
    EXPECT_TRUE(table_.IsCommandEnabled(SearcherTable::CommandSearch));
    EXPECT_EQ(table_.GetTableLayout().columnFormats[0], platform::ui::DtLeft);
    EXPECT_EQ(table_.GetTableLayout().columnEdges[1], 8 * 56);
}

TEST_F(SearcherTableTest, EditingCommands) {
    // A null filledFrom skips the dialog check, for commands that open none or whose dialog is of
    // no interest here.
    struct Case {
        const char* name;
        int row;
        int command;
        const char* filledFrom; // remark of the condition the dialog starts from; "" empty
        std::string remarks;
        int selected;
    };
    // Each case starts from "abc" in rows 0 to 2 with the add row at 3, and the dialog answers
    // with "n". Adding on row 1 gives "abnc" with the new row 2 selected, while inserting there
    // gives "anbc" and the selection stays on 1. After a move the selection follows the moved
    // condition.
    const Case cases[] = {
        {"add on the add row appends", 3, SearcherTable::CommandAdd, "", "abcn", 3},
        {"add on row 1 inserts the copy after it", 1, SearcherTable::CommandAdd, "b", "abnc", 2},
        {"insert on row 1 inserts before it", 1, SearcherTable::CommandInsert, "b", "anbc", 1},
        {"double click edits in place", 1, SearcherTable::CommandProperties, "b", "anc", 1},
        {"up on row 2 swaps 1 and 2", 2, SearcherTable::CommandUp, nullptr, "acb", 1},
        {"down on row 0", 0, SearcherTable::CommandDown, nullptr, "bac", 1},
        {"delete row 1", 1, SearcherTable::CommandDelete, nullptr, "ac", 1},
        {"delete on the add row does nothing", 3, SearcherTable::CommandDelete, nullptr, "abc", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all cases, so the list is emptied before Open inserts at index
        // 0 again; leftovers would otherwise trail behind "abc" in Remarks().
        while (doc_.GetConditionCount() > 0)
            doc_.DeleteCondition(0);
        host_.dialogs.clear();
        host_.answer = Named("n");
        Open(3);
        Select(c.row);
        // Stops here if the click missed its row, since the command's result would then say
        // nothing about the case.
        ASSERT_EQ(table_.GetSelectedRow(), c.row);
        // The command counts as handled even where it changes nothing, as with delete on the add
        // row.
        EXPECT_TRUE(table_.OnCommand(c.command));
        EXPECT_EQ(Remarks(), c.remarks);
        EXPECT_EQ(table_.GetSelectedRow(), c.selected);
        if (c.filledFrom) {
            ASSERT_EQ(host_.dialogs.size(), 1u);
            EXPECT_EQ(host_.dialogs[0] ? host_.dialogs[0]->remark : "", c.filledFrom);
        }
    }
}

TEST_F(SearcherTableTest, MoveEnabling) {
    Open(3);
    struct Case {
        int row;
        bool up, down;
    };
    // With three conditions, row 0 has none above it and row 2 none below it; row 3 is the add
    // row, which cannot move at all.
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}, Case{3, false, false}}) {
        Select(c.row);
        EXPECT_EQ(table_.IsCommandEnabled(SearcherTable::CommandUp), c.up) << c.row;
        EXPECT_EQ(table_.IsCommandEnabled(SearcherTable::CommandDown), c.down) << c.row;
    }
}

TEST_F(SearcherTableTest, StoredStepReachesNoDialog) {
    auto stepped = Named("s");
    stepped.step = 9;
    Open(0);
    // Inserted after Open, the condition reaches the table through the host's update, and row 0 is
    // still selected, so the properties command below acts on it.
    doc_.InsertCondition(0, stepped);
    host_.answer = std::nullopt;
    table_.OnCommand(SearcherTable::CommandProperties);
    ASSERT_EQ(host_.dialogs.size(), 1u);
    // The dialog gets a copy whose step is 0, while the stored condition keeps its 9.
    EXPECT_EQ(host_.dialogs[0]->step, 0);
    EXPECT_EQ(doc_.GetCondition(0).step, 9) << "Cancel stores nothing";
}

TEST_F(SearcherTableTest, SaveFirstQuestionAndContextMenu) {
    Open(1);
    doc_.SetTitle("条件");
    host_.modified = true;
    host_.okToSave = false;
    table_.OnCommand(SearcherTable::CommandSearch);
    table_.OnCommand(SearcherTable::CommandVerify);
    // Both commands ask before opening their dialog; a refusal ends each one with neither a save
    // nor a dialog.
    EXPECT_EQ(host_.questions, (std::vector<std::string>(2, "条件 への変更を保存します。")));
    EXPECT_EQ(host_.searchDialogs + host_.inspectDialogs + host_.saves, 0);
    host_.okToSave = true;
    table_.OnCommand(SearcherTable::CommandSearch);
    EXPECT_EQ(host_.saves, 1);
    EXPECT_EQ(host_.searchDialogs, 1);

    // The point {-1, -1} is what a menu opened from the keyboard reports; the table puts that menu
    // at {5, 5} and passes a real position on unchanged.
    table_.OnContextMenu({-1, -1});
    table_.OnContextMenu({30, 40});
    EXPECT_EQ(host_.menus, (std::vector<platform::ui::Point>{{5, 5}, {30, 40}}));
}

} // namespace
} // namespace chart
