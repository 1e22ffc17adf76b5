/*
 * Checks when a table editor parses, stores, refuses or reloads the text of a cell, using a fake
 * edit control that tests read and write directly. The table gets the control from its factory
 * while opening, so a test may use it only after open. Leaving a cell by key or click compares the
 * text with the one loaded: unchanged text is not parsed, changed text goes to ParseCell, and an
 * accepted value updates the document's views. After a refusal the editor stays on its cell.
 */
#include "grid_test_tables.h"

#include <gtest/gtest.h>

#include <istream>
#include <map>

namespace grid_test {
namespace {

using testing_support::FakeViewHost;

struct FakeEdit : ItemEditControl {
    std::string text_;
    bool unconvertible = false; // holds a character code page 932 cannot hold
    // Counters rather than flags, so a test can tell a new selection from those made while
    // loading.
    int selections = 0;
    int focus = 0;
    std::vector<Rect> moves;
    std::vector<Font> fonts;
    void set_text(const std::string& cp932) override {
        text_ = cp932;
        unconvertible = false;
    }
    // An empty result stands for text that cannot be converted, which is different from an empty
    // string.
    std::optional<std::string> text() const override {
        if (unconvertible) return std::nullopt;
        return text_;
    }
    void select_all() override { ++selections; }
    void move(const Rect& rect) override { moves.push_back(rect); }
    void set_font(const Font& font) override { fonts.push_back(font); }
    void set_focus() override { ++focus; }
};

// Row 0 holds headings; the other cells hold numbers, stored without leading zeros.
class Prices : public Scripted<TableEditor> {
public:
    std::map<Cell, std::string> stored;
    std::vector<std::pair<Cell, std::string>> parsed;
    Cell initial{1, 0};
    // The table owns the control; this is a plain pointer for the tests, null until the factory
    // has run.
    FakeEdit* edit = nullptr;
    int createdId = 0;

    Prices() {
        text = [this](int r, int c) { return r == 0 ? "H" + std::to_string(c) : stored[{r, c}]; };
        // Fills rows 1 and 2 with 100 * r + c, so (1, 0) holds 100 and (2, 1) holds 201, and a
        // loaded text names its cell.
        for (int r = 1; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                stored[{r, c}] = std::to_string(100 * r + c);
        SetEditorFactory([this](TableEditor&, int id) {
            createdId = id;
            auto e = std::make_unique<FakeEdit>();
            edit = e.get();
            return e;
        });
    }
    void GetInitialCell(int& row, int& column) override { std::tie(row, column) = initial; }
    bool IsEditable(int row, int) override { return row > 0; }
    bool ParseCell(std::istream& in, int row, int column) override {
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Recorded before the check, so refused texts are listed too.
        parsed.push_back({{row, column}, s});
        // Empty and non-digit texts are refused first, since std::stol throws when it finds no
        // number.
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
        // The way through a number drops leading zeros: "0456" is stored as 456.
        stored[{row, column}] = std::to_string(std::stol(s));
        return true;
    }
    Cell current() const { return {GetCurrentRow(), GetCurrentColumn()}; }
    // Changes the text behind the table's back, as typing does, without going through set_text.
    void type(const std::string& s) { edit->text_ = s; }
};

struct EditorFixture : ::testing::Test {
    FakeViewHost host;
    FakeDocument doc;
    Prices table;
    void SetUp() override {
        host.top_level = false;
        open(table, host, &doc);
        // The tests use the control without checking it, so the fixture stops here if the factory
        // was not called.
        ASSERT_NE(table.edit, nullptr);
    }
};

TEST_F(EditorFixture, OpensOnTheInitialCell) {
    EXPECT_EQ(table.createdId, 17139);
    EXPECT_EQ(table.current(), (Cell{1, 0}));
    EXPECT_EQ(table.edit->text_, "100");
    EXPECT_EQ(table.GetLoadedText(), "100");
    EXPECT_GT(table.edit->selections, 0);
    // Over the cell, two pixels wider on the right.
    ASSERT_FALSE(table.edit->moves.empty());
    // Cell (1, 0) runs from 1 to 57 and the editor to 59. Its top is row 1's edge 14 plus one.
    EXPECT_EQ(table.edit->moves.back(), (Rect{1, 15, 59, 28}));
    // The table passes the focus it gets on to the edit control.
    table.OnSetFocus();
    EXPECT_EQ(table.edit->focus, 1);
}

TEST_F(EditorFixture, MovesCommitFirst) {
    // Each step starts from the cell the one before ended on. After "0456" is stored in (2, 0),
    // Tab loads 201 at (2, 1); Up goes to 101, and a second Up meets the heading row and beeps.
    struct {
        std::string typed;
        KeyEvent key;
        Cell after;
        bool parsed;
        bool beep;
        std::string shown; // the editor's text afterwards
    } steps[] = {
        {"100", {VkDown}, {2, 0}, false, false, "200"},      // unchanged: nothing parsed
        {"12x", {VkRight, true}, {2, 0}, true, true, "12x"}, // rejected: stays, text selected
        {"0456", {VkTab}, {2, 1}, true, false, "201"},       // stored, next cell
        {"201", {VkUp}, {1, 1}, false, false, "101"},
        {"101", {VkUp}, {1, 1}, false, true, "101"}, // headings are not editable
        {"7", {VkTab, true}, {1, 0}, true, false, "100"},
        {"100", {VkLeft, true}, {1, 0}, false, true, "100"}, // the first editable cell
    };
    for (const auto& s : steps) {
        table.type(s.typed);
        size_t parsedBefore = table.parsed.size();
        int selections = table.edit->selections;
        host.beeps.clear();
        EXPECT_TRUE(table.OnEditorKey(s.key));
        EXPECT_EQ(table.current(), s.after) << s.typed;
        EXPECT_EQ(table.parsed.size() > parsedBefore, s.parsed) << s.typed;
        EXPECT_EQ(host.beeps.empty(), !s.beep) << s.typed;
        EXPECT_EQ(table.edit->text_, s.shown) << s.typed;
        // Each beep also selects the text again, so that the next typing replaces it.
        if (s.beep) {
            EXPECT_GT(table.edit->selections, selections);
        }
    }
    EXPECT_EQ(table.stored[(Cell{2, 0})], "456");
    EXPECT_EQ(table.stored[(Cell{1, 1})], "7");
    // Every accepted commit updated the other views with hint 0.
    EXPECT_EQ(doc.updates, (std::vector<std::pair<View*, long>>{{&table, 0}, {&table, 0}}));
}

TEST_F(EditorFixture, EnterOnTheLastCellCommitsBeepsAndReloads) {
    table.BeginEdit(2, 2);
    table.type("00302");
    // There is no cell to move to, but the text is committed before that is found out. The reload
    // then shows the stored form, 302 instead of 00302.
    EXPECT_TRUE(table.OnEditorKey({VkReturn}));
    EXPECT_EQ(table.current(), (Cell{2, 2}));
    EXPECT_EQ(host.beeps, std::vector<unsigned>{48});
    EXPECT_EQ(table.stored[(Cell{2, 2})], "302");
    EXPECT_EQ(table.edit->text_, "302");
    EXPECT_EQ(doc.updates.size(), 1u);
}

TEST_F(EditorFixture, EscapeRestoresAndCaretKeysStayInTheText) {
    table.type("999");
    EXPECT_TRUE(table.OnEditorKey({VkEscape}));
    EXPECT_EQ(table.edit->text_, "100");
    // False leaves the key to the edit control, where the arrows move the caret. With Shift they
    // change the cell.
    EXPECT_FALSE(table.OnEditorKey({VkLeft}));
    EXPECT_FALSE(table.OnEditorKey({VkRight}));
    EXPECT_FALSE(table.OnEditorKey({'5'}));
    EXPECT_TRUE(table.OnEditorKey({VkDown}));
    // Escape put the loaded text back, so Down finds it unchanged and does not parse.
    EXPECT_TRUE(table.parsed.empty());
    EXPECT_EQ(table.current(), (Cell{2, 0}));
}

TEST_F(EditorFixture, ATextWithoutCodePage932FormIsRejected) {
    table.type("1");
    // The control now gives no text at all, which is refused before ParseCell is reached.
    table.edit->unconvertible = true;
    table.OnEditorKey({VkTab});
    EXPECT_EQ(table.current(), (Cell{1, 0}));
    EXPECT_EQ(host.beeps, std::vector<unsigned>{48});
    EXPECT_TRUE(table.parsed.empty());
}

TEST_F(EditorFixture, Clicks) {
    // A rejected text keeps the editor where it is, silently.
    table.type("x");
    // The point (60, 29) is in column 1 and row 2, which starts at 28. The refused text stops the
    // move, without the beep a key would give.
    table.OnLButtonDown(MkLButton, {60, 29});
    EXPECT_EQ(table.current(), (Cell{1, 0}));
    EXPECT_TRUE(host.beeps.empty());
    // Accepted, then a heading: beep, stay.
    table.type("5");
    table.OnLButtonDown(MkLButton, {60, 1});
    EXPECT_EQ(table.current(), (Cell{1, 0}));
    EXPECT_EQ(host.beeps, std::vector<unsigned>{48});
    // The commit comes before the target is checked, so the value is stored even though the
    // heading cannot be edited.
    EXPECT_EQ(table.stored[(Cell{1, 0})], "5");
    // Right of the table and below it.
    for (Point p : {Point{300, 15}, Point{10, 14 * 8}}) {
        host.beeps.clear();
        table.OnLButtonDown(MkLButton, p);
        EXPECT_EQ(host.beeps, std::vector<unsigned>{48});
    }
    // x = 120 is past the edge at 114, so this is cell (2, 2).
    table.OnLButtonDown(MkLButton, {120, 29});
    EXPECT_EQ(table.current(), (Cell{2, 2}));
    // A double click does nothing more.
    table.OnLButtonDblClk(MkLButton, {10, 15});
    EXPECT_EQ(table.current(), (Cell{2, 2}));
}

TEST_F(EditorFixture, LongTextsAreCutWithoutSplittingACharacter) {
    // At most 79 bytes are loaded. A double-byte character takes two, so 39 of them make 78 and
    // the 40th would end at byte 80; it is left out whole. The same holds for 78 digits followed
    // by one such character.
    struct {
        std::string cell;
        size_t loaded;
    } cases[] = {{std::string(100, '7'), 79},
                 {[] {
                      std::string s;
                      for (int i = 0; i < 50; ++i)
                          s += "あ";
                      return s;
                  }(),
                  78},
                 {std::string(79, '1'), 79},
                 {std::string(78, '1') + "あ", 78}};
    for (const auto& c : cases) {
        table.stored[(Cell{2, 1})] = c.cell;
        table.BeginEdit(2, 1);
        EXPECT_EQ(table.edit->text_.size(), c.loaded);
        EXPECT_EQ(table.edit->text_, c.cell.substr(0, c.loaded));
        // Loaded unchanged: nothing to parse.
        table.OnEditorKey({VkUp});
        // The text is compared with the shortened one that was loaded, so passing through a long
        // cell does not overwrite it with its first 79 bytes.
        EXPECT_TRUE(table.parsed.empty());
    }
}

TEST_F(EditorFixture, UpdatesAndScrollingFollowTheCell) {
    Font font{"ＭＳ Ｐゴシック", -12};
    host.font = &font;
    table.stored[(Cell{1, 0})] = "55";
    // The update loads the cell again and hands the host's current font to the control.
    table.update(nullptr, 0);
    EXPECT_EQ(table.edit->text_, "55");
    ASSERT_FALSE(table.edit->fonts.empty());
    EXPECT_EQ(table.edit->fonts.back(), font);
    // The font is a local and the host outlives it, so the pointer is cleared.
    host.font = nullptr;
    table.edit->moves.clear();
    table.OnSize(100, 300);
    table.OnVScroll(SbLineDown, 0);
    table.OnKeyDown({VkDown, false, true});
    // Resizing, the scroll bar and Ctrl+Down each have to place the editor over its cell again.
    EXPECT_GE(table.edit->moves.size(), 3u);
}

TEST(EditorWithoutRows, EditsNothingOutsideTheTable) {
    FakeViewHost host;
    host.top_level = false;
    FakeDocument doc;
    Prices table;
    table.rowCount = 0;
    table.initial = {-1, 0};
    open(table, host, &doc);
    EXPECT_EQ(table.edit->text_, "");
    // With no cell to edit the control gets an empty rectangle.
    EXPECT_EQ(table.edit->moves.back(), Rect{});
    EXPECT_TRUE(table.written.empty());
    table.type("12");
    table.OnEditorKey({VkTab});
    // Text typed anyway has no cell to go to, so Tab beeps and nothing reaches the parser.
    EXPECT_TRUE(table.parsed.empty());
    EXPECT_EQ(host.beeps, std::vector<unsigned>{48});
}

} // namespace
} // namespace grid_test
