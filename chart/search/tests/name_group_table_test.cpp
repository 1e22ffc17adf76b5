/*
 * Drives the name group table through keys, commands, mouse and drops, with the window, the chart
 * and the program's services replaced by recording fakes. A Group ties one document to one table:
 * document changes call back into the table, the table asks its services for input, and the
 * results show up in the fakes or in the document. Row 0 is the header, so row n of the table is
 * entry n-1 of the document. Answers and choices are queued before the action that uses them.
 * Drags run inside the mouse-down call, which lets a test drop the row while its source is still
 * dragging.
 */
#include "search/name_group_table.h"

#include <testing/fake_view_host.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

namespace {

using chart::NameGroupEntry;
using chart::NameGroupTable;
using platform::MbAnswer;

// Answers the table's questions from a script (OK once it runs out).
struct ScriptedHost : testing_support::FakeViewHost {
    std::deque<MbAnswer> answers;
    MbAnswer message_box(const std::string& text, const std::string& caption, platform::MbButtons buttons,
                         platform::MbIcon icon) override {
        // The base class records the box before an answer is picked, so tests can check text and
        // caption whatever the reply.
        FakeViewHost::message_box(text, caption, buttons, icon);
        if (answers.empty()) return MbAnswer::Ok;
        const MbAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct FakeChart : chart::NameGroupChart {
    bool active = true;
    bool maximized = false;
    int broughtToTop = 0;
    int pendingCursor = -1;
    // Each item joins code and kind, such as "1001:3", because the code alone can't tell a
    // continuous series from a dated contract.
    std::vector<std::string> shown; // code text of each replacement
    std::vector<int> cursors;       // pending cursor during each replacement or new chart
    std::vector<std::string> newCharts;
    NameGroupEntry current;
    bool HasActiveChart() override { return active; }
    bool IsTableMaximized() override { return maximized; }
    void BringChartToTop() override { ++broughtToTop; }
    NameGroupEntry GetStock() override { return current; }
    // Storing the new stock makes the next GetStock return it, as a real chart would. The old
    // stock is ignored.
    void ReplaceStock(const NameGroupEntry&, const NameGroupEntry& stock) override {
        current = stock;
        shown.push_back(stock.CodeText() + ":" + std::to_string(stock.kind));
        // Captured during the call because the table sets the pending cursor just for the
        // replacement and puts the old one back afterwards; reading it later would miss that.
        cursors.push_back(pendingCursor);
    }
    int GetPendingCursor() override { return pendingCursor; }
    void SetPendingCursor(int position) override { pendingCursor = position; }
    void NewChart(const NameGroupEntry& stock, int cursor) override {
        newCharts.push_back(stock.CodeText());
        cursors.push_back(cursor);
    }
};

struct FakeServices : chart::NameGroupTableServices {
    // Each pair is the chosen entry and whether that instrument exists. An entry with false makes
    // the table report it and ask again, so a list holding just such entries ends in a cancel.
    std::deque<std::pair<NameGroupEntry, bool>> choices; // empty: cancelled
    std::optional<std::string> remarkAnswer;
    std::optional<std::string> clipboard;
    // Stands in for the whole drag: it runs while the table waits in DoDragDrop and returns the
    // effect that the source then acts on. Unset, it reports 0.
    std::function<int(const std::string&)> drag;
    bool shift = false;
    int negativeColor = 255;
    std::string jp, us;
    std::vector<std::string> opened;
    int choiceCount = 0;
    bool ChooseInstrument(NameGroupEntry& entry, bool& exists) override {
        // Counted before the cancel check, so cancelled questions are included.
        ++choiceCount;
        if (choices.empty()) return false;
        entry = choices.front().first;
        exists = choices.front().second;
        choices.pop_front();
        return true;
    }
    bool EditRemark(std::string& remark) override {
        if (!remarkAnswer) return false;
        remark = *remarkAnswer;
        return true;
    }
    bool ClipboardHasText() override { return clipboard.has_value(); }
    std::optional<std::string> ClipboardText() override { return clipboard; }
    int DoDragDrop(const std::string& text) override { return drag ? drag(text) : 0; }
    bool IsShiftDown() override { return shift; }
    // Other keys return their fallback, so the layout is tested with the default settings.
    int ProfileInt(const char*, const char* key, int fallback) override {
        return std::string(key) == "NegativeColor" ? negativeColor : fallback;
    }
    std::string ProfileString(const char*, const char* key, const char*) override {
        return std::string(key) == "StockInfoUrlJP" ? jp : us;
    }
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
};

// Makes the inherited WriteCell public so that cells can be checked as text without painting.
struct TestTable : NameGroupTable {
    using NameGroupTable::NameGroupTable;
    using NameGroupTable::WriteCell;
};

NameGroupEntry entry(const std::string& line) {
    NameGroupEntry e;
    EXPECT_TRUE(e.Parse(line.c_str(), false)) << line;
    return e;
}

// One open group: document, table, window and chart.
struct Group {
    // The table holds references to the members above it, so it must stay last: it is then built
    // after them and destroyed before them.
    chart::NameGroupDoc doc;
    ScriptedHost host;
    FakeChart chart;
    FakeServices services;
    TestTable table{doc, chart, services};

    // The rows go in before the callback is set, so no update reaches a table without a host. The
    // callback keeps this pointer, so a Group must not be copied or moved.
    explicit Group(std::initializer_list<const char*> lines) {
        for (const char* line : lines)
            doc.InsertEntry(doc.GetEntryCount(), entry(line), false);
        doc.onUpdateViews = [this] { table.update(nullptr, 0); };
        table.attach(&host);
        table.initial_update();
    }
    // Row 0 gives the header. The colour starts at 0 on each call, so a colour left over from an
    // earlier cell can't show up here.
    std::string Cell(int row, int column, platform::ui::Colorref* color = nullptr) {
        std::ostringstream out;
        platform::ui::Colorref c = 0;
        table.WriteCell(out, c, row, column);
        if (color) *color = c;
        return out.str();
    }
    // Lists entries in document order, with a slash before a remark, as in "7203 1001/first". The
    // kind isn't included and is checked separately where it matters.
    std::string Codes() {
        std::string codes;
        for (int i = 0; i < doc.GetEntryCount(); ++i) {
            if (i) codes += ' ';
            codes += doc.GetEntry(i).CodeText();
            if (!doc.GetEntry(i).remark.empty()) codes += '/' + doc.GetEntry(i).remark;
        }
        return codes;
    }
    // A point just inside the name column. The y value is the row times the row height plus 2,
    // which holds as long as the table isn't scrolled.
    platform::ui::Point RowPoint(int row) {
        return {table.GetTableLayout().columnEdges[3] + 3, row * table.GetTableLayout().rowHeight + 2};
    }
    void Select(int row, int column = 3) { table.Select(row, column, false); }
};

TEST(NameGroupTable, CellsAndLayout) {
    Group g{"7203", "1001\t1", "1001\t-1", "1001\t11/06/10\t0", "1001\t11/06\t15000C", "72\t\t\ta\tb", "7203.T"};
    g.doc.InsertEntry(7, NameGroupEntry(), false);
    // The inserts pass false, so the table has to be told to measure its columns again.
    g.table.update(nullptr, 0);
    // Seven columns need eight edges, the last being the right end of the table.
    EXPECT_EQ(g.table.GetTableLayout().columnEdges, (std::vector<int>{0, 43, 100, 150, 284, 341, 398, 567}));
    const auto& formats = g.table.GetTableLayout().columnFormats;
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(formats[c], (c == 0 || c == 1 || c == 3 || c == 6) ? platform::ui::DtLeft : platform::ui::DtRight);
    const char* headers[] = {"コード", "限月", "行使 ", "銘柄名", "終値", "前日比 ", "備考                  8銘柄"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(g.Cell(0, c), headers[c]);
    EXPECT_EQ(g.Cell(1, 0), "7203");
    EXPECT_EQ(g.Cell(1, 3), "MOTOR");
    EXPECT_EQ(g.Cell(1, 4), "1512.5");
    EXPECT_EQ(g.Cell(1, 5), "+12.5 ");
    EXPECT_EQ(g.Cell(2, 1), "当限");
    EXPECT_EQ(g.Cell(3, 1), "先限");
    EXPECT_EQ(g.Cell(4, 1), "11/06");
    EXPECT_EQ(g.Cell(5, 1), "11/06/10");
    EXPECT_EQ(g.Cell(5, 2), "15000C");
    EXPECT_EQ(g.Cell(6, 5), "* ");  // one traded day: no change
    EXPECT_EQ(g.Cell(6, 6), "a b"); // the TAB shown as a space
    EXPECT_EQ(g.Cell(8, 3), "??");
    EXPECT_EQ(g.Cell(8, 4), "*");

    // The negative colour is read at each size query.
    g.doc.InsertEntry(0, entry("1001\t1"), false);
    // The first insert computed a rising change, so a copy is altered and put back. The expected
    // -3 relies on the insert keeping prices the entry already carries.
    NameGroupEntry falling = g.doc.GetEntry(0);
    falling.change = -3;
    g.doc.DeleteEntry(0);
    g.doc.InsertEntry(0, falling, false);
    g.table.update(nullptr, 0);
    platform::ui::Colorref color = 1;
    EXPECT_EQ(g.Cell(1, 5, &color), "-3 ");
    EXPECT_EQ(color, 255u);
    g.services.negativeColor = 0;
    g.table.update(nullptr, 0);
    g.Cell(1, 5, &color);
    EXPECT_EQ(color, 0u);

    Group empty{};
    // The header plus one placeholder row that tells the user how to add an entry. It isn't an
    // entry, so Return on it just beeps.
    EXPECT_EQ(empty.table.GetRowCount(), 2);
    EXPECT_EQ(empty.Cell(1, 3), "(Insで銘柄追加)");
    empty.table.OnKeyDown({platform::ui::VkReturn});
    EXPECT_EQ(empty.host.beeps, std::vector<unsigned>{platform::ui::kBeepExclamation});
}

TEST(NameGroupTable, EditingCommands) {
    Group g{"7203", "72", "ABCD"};
    // The first entry is selected from the start, so it can move down but not up.
    EXPECT_FALSE(g.table.IsCommandEnabled(NameGroupTable::CommandUp));
    EXPECT_TRUE(g.table.IsCommandEnabled(NameGroupTable::CommandDown));
    g.Select(3);
    EXPECT_TRUE(g.table.IsCommandEnabled(NameGroupTable::CommandUp));
    EXPECT_FALSE(g.table.IsCommandEnabled(NameGroupTable::CommandDown));
    // The selection follows the moved entry from row 3 to row 2, so repeating the command keeps
    // moving the same one.
    g.table.OnCommand(NameGroupTable::CommandUp);
    EXPECT_EQ(g.Codes(), "7203 ABCD 72");
    EXPECT_EQ(g.table.GetSelectedRow(), 2);

    // Delete on the last row selects the row above.
    g.Select(3);
    g.table.OnKeyDown({platform::ui::VkDelete});
    EXPECT_EQ(g.Codes(), "7203 ABCD");
    EXPECT_EQ(g.table.GetSelectedRow(), 2);

    // The insert sheet stays until the instrument exists; Add puts it after the selected entry.
    g.Select(1);
    // The first choice doesn't exist, so a message appears and the sheet is asked for again; the
    // second is inserted. That makes two questions, and the cancelled Insert key below is the
    // third.
    g.services.choices = {{entry("72"), false}, {entry("72"), true}};
    g.table.OnCommand(NameGroupTable::CommandAdd);
    EXPECT_EQ(g.Codes(), "7203 72 ABCD");
    EXPECT_EQ(g.table.GetSelectedRow(), 2);
    ASSERT_EQ(g.host.boxes.size(), 1u);
    EXPECT_EQ(g.host.boxes[0].text, "銘柄が見つかりません。");
    EXPECT_EQ(g.host.boxes[0].caption, "銘柄選択");
    g.table.OnKeyDown({platform::ui::VkInsert});
    EXPECT_EQ(g.services.choiceCount, 3); // cancelled

    // Cut copies the row, then deletes it.
    g.Select(2);
    g.table.OnKeyDown({'X', false, true});
    EXPECT_EQ(g.Codes(), "7203 ABCD");
    ASSERT_TRUE(g.host.clipboard);
    // The cut row comes without the header row, unlike the copy of the whole table in the next
    // test.
    EXPECT_EQ(g.host.clipboard->substr(0, 3), "72\t");

    // The memo is single-line.
    g.services.remarkAnswer = "a\r\nb";
    // A double click in the remark column opens the memo. CR and LF each become a space, so the
    // line break leaves two.
    g.table.OnLButtonDblClk(0, {g.table.GetTableLayout().columnEdges[6] + 3, g.RowPoint(1).y});
    EXPECT_EQ(g.doc.GetRemark(0), "a  b");
}

TEST(NameGroupTable, PastesRowsCopiedElsewhere) {
    Group source{"1001\t11/06\t15000C", "7203.T"};
    source.doc.SetRemark(0, "first");
    source.doc.SetRemark(1, "second");
    source.table.OnKeyDown({'C', true, true});
    ASSERT_TRUE(source.host.clipboard);

    Group g{"7203", "ABCD"};
    // The table copies through its host but pastes through its services, so the text has to be
    // carried over by hand. Pasting drops the header row.
    g.services.clipboard = *source.host.clipboard; // header row and two rows, CR LF
    g.Select(2);
    g.table.OnKeyDown({'V', false, true});
    EXPECT_EQ(g.Codes(), "7203 1001/first 7203.T/second ABCD");
    EXPECT_EQ(g.doc.GetEntry(1).kind, NameGroupEntry::Call);
    // Rows go in before the selected one, and the selection stays with ABCD, which moves from row
    // 2 to row 4. A second paste moves it on to row 6.
    EXPECT_EQ(g.table.GetSelectedRow(), 4);
    g.Select(4);
    g.table.OnCommand(NameGroupTable::CommandPaste);
    EXPECT_EQ(g.doc.GetEntryCount(), 6);
    EXPECT_EQ(g.table.GetSelectedRow(), 6);
}

TEST(NameGroupTable, Drops) {
    Group g{"7203", "ABCD"};
    // Nothing can be dropped on the header. On other rows the flag chooses between copy and move.
    EXPECT_EQ(g.table.OnDragOver(g.RowPoint(0), false), NameGroupTable::EffectNone);
    EXPECT_EQ(g.table.OnDragOver(g.RowPoint(2), true), NameGroupTable::EffectCopy);
    EXPECT_EQ(g.table.OnDragOver(g.RowPoint(2), false), NameGroupTable::EffectMove);
    // A drop on the header is refused and leaves the group unchanged, as the next drop's result
    // confirms.
    EXPECT_FALSE(g.table.OnDrop("72", g.RowPoint(0)));
    // From another program: both lines at index 1, ending reversed.
    EXPECT_TRUE(g.table.OnDrop("72\t\t\tx\t1\t2\tone\r\n7203.T\t\t\tx\t1\t2\ttwo\r\n", g.RowPoint(2)));
    // Both lines are inserted at index 1, so the second pushes the first down. The x, 1 and 2
    // columns are display text and are skipped.
    EXPECT_EQ(g.Codes(), "7203 7203.T/two 72/one ABCD");
    EXPECT_EQ(g.table.GetSelectedRow(), 2);

    // A continuous row moved within the table, and into another group, stays itself.
    Group h{"7203", "72", "1001\t1"};
    h.doc.SetRemark(2, "near\tone");
    h.services.drag = [&](const std::string&) {
        // The text can be nonsense because, during a drag from one of the program's tables, the
        // entry itself is taken. Row text would lose the kind: a continuous row's delivery column
        // is words and would read back as a stock.
        h.table.OnDrop("ignored", h.RowPoint(1));
        return int(NameGroupTable::EffectMove);
    };
    h.table.OnLButtonDown(platform::ui::MkLButton, h.RowPoint(3));
    // The entry moved from last to first and the count is still three, so the move neither lost
    // nor doubled it.
    EXPECT_EQ(h.Codes(), "1001/near\tone 7203 72");
    EXPECT_EQ(h.doc.GetEntry(0).kind, NameGroupEntry::NearestContinuous);

    h.services.drag = [&](const std::string&) {
        g.table.OnDrop("ignored", g.RowPoint(1));
        return int(NameGroupTable::EffectMove);
    };
    h.table.OnLButtonDown(platform::ui::MkLButton, h.RowPoint(1));
    // With another group as the target, the source removes its own row once the drag returns the
    // move effect.
    EXPECT_EQ(h.Codes(), "7203 72");
    EXPECT_EQ(g.doc.GetEntry(0).kind, NameGroupEntry::NearestContinuous);
    EXPECT_EQ(g.doc.GetEntry(0).remark, "near\tone");

    // A copy leaves the source; a drop after the drag is from another program again.
    h.services.drag = [&](const std::string&) {
        g.table.OnDrop("ignored", g.RowPoint(1));
        return int(NameGroupTable::EffectCopy);
    };
    h.table.OnLButtonDown(platform::ui::MkLButton, h.RowPoint(2));
    EXPECT_EQ(h.Codes(), "7203 72");
    EXPECT_EQ(g.doc.GetEntry(0).CodeText(), "72");
    // The drag is over, so the text is parsed again and ABCD is inserted rather than the entry
    // dragged last.
    g.table.OnDrop("ABCD", g.RowPoint(1));
    EXPECT_EQ(g.doc.GetEntry(0).CodeText(), "ABCD");

    // The placeholder row of an empty group starts no drag.
    Group empty{};
    int drags = 0;
    empty.services.drag = [&](const std::string&) { return ++drags, 2; };
    empty.table.OnLButtonDown(platform::ui::MkLButton, empty.RowPoint(1));
    EXPECT_EQ(drags, 0);
}

TEST(NameGroupTable, StepsTheChart) {
    Group g{"7203", "72", "ABCD"};
    // Stepping starts from the first entry, so the first step shows the second one and moves the
    // selection along.
    g.table.ShowNextStock();
    EXPECT_EQ(g.chart.shown, std::vector<std::string>{"72:0"});
    EXPECT_EQ(g.table.GetSelectedRow(), 2);
    g.table.OnKeyDown({platform::ui::VkDown, true});
    // Used up by the question at the end of the group: cancelling keeps index 2. With the script
    // empty, the next step gets OK and wraps to the first entry.
    g.host.answers = {MbAnswer::Cancel};
    g.table.OnKeyDown({platform::ui::VkDown, true});
    EXPECT_EQ(g.table.GetCurrentIndex(), 2);
    EXPECT_EQ(g.host.boxes.back().text, "銘柄群の最後に達しました。先頭の銘柄に置換します。");
    g.table.ShowNextStock(); // OK wraps
    EXPECT_EQ(g.chart.shown.back(), "7203:0");
    g.host.answers = {MbAnswer::Cancel};
    g.table.OnKeyDown({platform::ui::VkUp, true});
    EXPECT_EQ(g.host.boxes.back().caption, "銘柄群の先頭");
    EXPECT_EQ(g.table.GetCurrentIndex(), 0);
    g.table.ShowPreviousStock();
    EXPECT_EQ(g.chart.shown.back(), "ABCD:0");

    // The index past the end after deletions.
    g.table.ShowStock(2);
    g.doc.DeleteEntry(2);
    g.doc.DeleteEntry(1);
    g.table.ShowPreviousStock();
    EXPECT_EQ(g.chart.shown.back(), "7203:0");

    // A remark date puts the cursor there while the chart changes.
    g.doc.SetRemark(0, "2011/06/05 決算");
    // A recognisable value, so the checks can tell the remark's cursor during the change from the
    // old one restored after it.
    g.chart.pendingCursor = 7;
    g.table.ShowStock(0);
    EXPECT_EQ(g.chart.cursors.back(), 8191); // the last trading day before
    EXPECT_EQ(g.chart.pendingCursor, 7);
    // The date doesn't start the remark, so it isn't used and the chart changes with the pending
    // cursor left at 7.
    g.doc.SetRemark(0, "x2011/03/11");
    g.table.ShowStock(0);
    EXPECT_EQ(g.chart.cursors.back(), 7);

    // Shift with a click shows the clicked entry.
    g.doc.InsertEntry(1, entry("1001\t-1"), true);
    g.services.shift = true;
    // Shift is set both in the mouse flags and in the service, as in a real click. Row 2 is the
    // entry just inserted, shown as kind 3.
    g.table.OnLButtonDown(platform::ui::MkLButton | platform::ui::MkShift, g.RowPoint(2));
    EXPECT_EQ(g.chart.shown.back(), "1001:3");

    // No chart: asked, then a new chart.
    g.chart.active = false;
    g.host.boxes.clear();
    // The script is empty, so the question is answered OK and the new chart opens with entry 1.
    g.table.ShowStock(1);
    ASSERT_EQ(g.host.boxes.size(), 1u);
    EXPECT_EQ(g.host.boxes[0].caption, "新規作成の確認");
    EXPECT_EQ(g.chart.newCharts, std::vector<std::string>{"1001"});

    // An empty group must give the same message with or without a chart; the check comes before
    // the questions about wrapping and about a new chart.
    for (bool active : {true, false}) {
        Group empty{};
        empty.chart.active = active;
        // Stepping either way in an empty group: its one message, no question about its end.
        empty.table.ShowNextStock();
        empty.table.ShowPreviousStock();
        ASSERT_EQ(empty.host.boxes.size(), 2u);
        for (const auto& box : empty.host.boxes) {
            EXPECT_EQ(box.text, "銘柄群に銘柄がありません。");
            EXPECT_EQ(box.caption, "次の銘柄の選択");
        }
        EXPECT_TRUE(empty.chart.newCharts.empty());
        EXPECT_TRUE(empty.chart.shown.empty());
    }
}

TEST(NameGroupTable, StockInformation) {
    // A numeric stock uses the JP address and ABCD the US one, with each {code} replaced. The
    // others, the empty group included, bring up the message and open nothing.
    const struct {
        std::vector<const char*> lines;
        const char* opened; // "" for the message
    } cases[] = {
        {{"7203"}, "https://jp.example/q?c=7203"},
        {{"ABCD"}, "http://us.example/ABCD/ABCD"},
        {{"1001"}, ""},
        {{"72"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        Group g{};
        for (const char* line : c.lines)
            g.doc.InsertEntry(0, entry(line), true);
        g.services.jp = "https://jp.example/q?c={code}";
        g.services.us = "http://us.example/{code}/{code}";
        g.table.OnCommand(NameGroupTable::CommandStockInfo);
        if (*c.opened) {
            EXPECT_EQ(g.services.opened, std::vector<std::string>{c.opened});
        } else {
            EXPECT_TRUE(g.services.opened.empty());
            ASSERT_EQ(g.host.boxes.size(), 1u);
            EXPECT_EQ(g.host.boxes[0].text, "その銘柄は銘柄情報を利用できません。");
            EXPECT_EQ(g.host.boxes[0].caption, "銘柄情報");
        }
    }
    // The code is percent-encoded, so its & can't split the query. The %d stays as it is, since
    // the address isn't a format string.
    EXPECT_EQ(NameGroupTable::StockInfoUrl("https://x/?s={code}&%d", "A&B"), "https://x/?s=A%26B&%d");
    // A file address gives an empty result, so a profile entry can't open a local file.
    EXPECT_EQ(NameGroupTable::StockInfoUrl("file:///{code}", "7203"), "");
    EXPECT_EQ(NameGroupTable::StockInfoUrl("", "7203"), "");
}

} // namespace
