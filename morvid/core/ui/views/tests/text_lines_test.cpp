// The line models of the text and sheet views: appending, selection, the current line, saving,
// the codes and numbers at the start of lines, price rows and columns.
#include "core/data/code_tables.h"
#include "core/docs/tests/docs_fixture.h"
#include "core/ui/views/sheet_lines.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace morvid;
using namespace morvid::test;

// Copies the text out line by line, so that one comparison checks the number of lines, their order
// and their text.
std::vector<std::string> Lines(const TextLines& lines) {
    std::vector<std::string> out;
    for (int i = 0; i < lines.GetLineCount(); ++i)
        out.push_back(lines.GetLineText(i));
    return out;
}

// CR LF counts as one break, but LF followed by CR counts as two, which is why "a\n\rb" has an
// empty line in the middle. A break ends a line rather than starting the next: "a\r\n" is one
// line, "\n" is one empty line, and empty text adds no line.
TEST(TextLinesTest, AppendTextSplitsAtEveryBreak) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\r\n\r\nb", {"a", "", "b"}}, {"a\r\n", {"a"}}, {"", {}}, {"a\rb\nc", {"a", "b", "c"}}, {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},     {"one", {"one"}},
    };
    for (const Case& c : cases) {
        TextLines lines;
        // The colour goes to each line the call adds, empty ones included. Nothing is selected
        // here, so the line's whole value equals the colour, with no flag bit mixed in.
        lines.AppendText(c.text, 0x123456);
        EXPECT_EQ(Lines(lines), c.lines) << c.text;
        for (int i = 0; i < lines.GetLineCount(); ++i)
            EXPECT_EQ(lines.GetLineValue(i), 0x123456u);
    }
}

// Each case replays its clicks on fresh lines, then compares the selected set with the anchor, the
// focus and the current line, which can differ from one another.
TEST(TextLinesTest, SelectionModes) {
    struct Case {
        std::vector<std::pair<int, int>> clicks; // line, mode
        std::vector<int> selected;
        int anchor, focus, current;
    };
    const std::vector<Case> cases = {
        {{{2, SELECT_ONLY}}, {2}, 2, 2, 2},
        {{{2, SELECT_ONLY}, {5, SELECT_ONLY}}, {5}, 5, 5, 5},
        {{{2, SELECT_ONLY}, {5, SELECT_TOGGLE}}, {2, 5}, 5, 5, 5},
        // Ctrl-clicking the only selected line deselects it; it stays the current line.
        {{{2, SELECT_ONLY}, {2, SELECT_TOGGLE}}, {}, 2, 2, 2},
        {{{2, SELECT_ONLY}, {5, SELECT_RANGE}}, {2, 3, 4, 5}, 2, 5, 5},
        {{{5, SELECT_RANGE}}, {0, 1, 2, 3, 4, 5}, -1, 5, 5},
        {{{2, SELECT_ONLY}, {4, SELECT_TOGGLE}, {6, SELECT_EXTEND}}, {2, 4, 5, 6}, 6, 6, 6},
        {{{3, SELECT_ONLY}, {1, SELECT_ADD}}, {1, 3}, 1, 1, 3},
        {{{3, SELECT_ONLY}, {12, SELECT_ONLY}}, {3}, 3, 3, 3},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        TextLines lines;
        // There is no break after the 9, so the lines are 0 to 9 and each line's text equals its
        // index.
        lines.AppendText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
        for (auto [line, mode] : c.clicks)
            lines.SelectLine(line, mode);
        std::vector<int> selected;
        for (int i = 0; i < 10; ++i)
            if (lines.IsLineSelected(i)) selected.push_back(i);
        EXPECT_EQ(selected, c.selected) << n;
        EXPECT_EQ(lines.anchor(), c.anchor) << n;
        EXPECT_EQ(lines.focus(), c.focus) << n;
        EXPECT_EQ(lines.CurrentLine(), c.current) << n;
    }
}

// The first argument stands for Ctrl and the second for Shift. Shift alone gives a range even
// before there is an anchor, whereas Ctrl with Shift needs one and otherwise falls back to a plain
// selection.
TEST(TextLinesTest, SelectionFromTheKeysHeld) {
    TextLines lines;
    lines.AppendText("a\nb");
    EXPECT_EQ(lines.SelectionModeFromKeys(false, false), SELECT_ONLY);
    EXPECT_EQ(lines.SelectionModeFromKeys(true, false), SELECT_TOGGLE);
    EXPECT_EQ(lines.SelectionModeFromKeys(false, true), SELECT_RANGE);
    EXPECT_EQ(lines.SelectionModeFromKeys(true, true), SELECT_ONLY) << "no anchor yet";
    lines.SelectLine(1, SELECT_ONLY);
    EXPECT_EQ(lines.SelectionModeFromKeys(true, true), SELECT_EXTEND);
}

// A line's value holds its colour and the LINE_SELECTED bit together, so setting a colour must
// replace the colour bits and leave that flag as it was.
TEST(TextLinesTest, ColoursKeepTheSelectedFlag) {
    TextLines lines;
    lines.AppendText("a", COLOUR_STATE_YO);
    lines.AppendText("b");
    lines.SelectLine(0, SELECT_ONLY);
    EXPECT_EQ(lines.GetLineValue(0), COLOUR_STATE_YO | LINE_SELECTED);
    lines.SetLineColour(0, 0xFF00FF);
    EXPECT_TRUE(lines.IsLineSelected(0));
    EXPECT_EQ(lines.GetLineColour(0) & LINE_COLOUR, 0xFF00FFu);
    lines.SetLineColour(7, 1); // outside the text: ignored
    // With two lines the call gives 1 after selecting them and -1 after clearing, when there is no
    // current line either.
    EXPECT_EQ(lines.SelectAllLines(true), 1);
    // Each selected line is followed by CR LF, the last one too, though the text was appended
    // without breaks.
    EXPECT_EQ(lines.SelectedText(), "a\r\nb\r\n");
    EXPECT_EQ(lines.SelectAllLines(false), -1);
    EXPECT_EQ(lines.CurrentLine(), -1);
    EXPECT_EQ(lines.SelectedText(), "");
}

TEST(TextLinesTest, WriteTextGivesTheTitleThenEveryLine) {
    TextLines lines;
    lines.AppendText("05/03/01  法示\r\n\r\n最後");
    const std::string path = std::string(std::getenv("TMPDIR")) + "/lines.txt";
    ASSERT_TRUE(lines.WriteText(path, "題名"));
    // Binary mode keeps the CR LF pairs as they are on disk; a text-mode read could turn them into
    // single line feeds on some platforms.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator stop the compiler from reading this line as
    // a function declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Code page 932 bytes as held: "題名" is 91 E8 96 BC.
    EXPECT_EQ(written, "題名\r\n05/03/01  法示\r\n\r\n最後\r\n");
    // Checks the raw bytes, since the comparison above would also hold if the literals and the
    // file shared some other encoding.
    EXPECT_EQ(written.substr(0, 4), "\x91\xE8\x96\xBC");
    // The folder does not exist, so the file cannot be created and the failure comes back as
    // false.
    EXPECT_FALSE(lines.WriteText(std::string(std::getenv("TMPDIR")) + "/no/such/folder/x.txt", "t"));
}

// The code ends at the first space, or at the end of the line if there is none. The number skips
// leading spaces and stops at the first non-digit, so "  42 x" gives 42; a line without leading
// digits gives 0.
TEST(TextLinesTest, CodesAndNumbersAtTheStartOfLines) {
    TextLines lines;
    lines.AppendText("7203  名前\n8301\n  42 x\nabc");
    EXPECT_STREQ(lines.GetLineCode(0).c_str(), "7203");
    EXPECT_STREQ(lines.GetLineCode(1).c_str(), "8301");
    EXPECT_EQ(lines.GetLineNumber(2), 42);
    EXPECT_EQ(lines.GetLineNumber(3), 0);
}

TEST(SheetLinesTest, PriceRows) {
    struct Case {
        double price_factor;
        std::int32_t open;
        double volume_factor;
        std::int32_t rate;
        bool plain_volume;
        std::string row;
    };
    // The factor sets the decimals as well as the value: 12345 at 0.01 prints 123.45, and 12000 at
    // 0.1 prints 1200.0. A plain volume ignores its factor and stays 12000. A rate of 150 becomes
    // "  1:1.50"; for 100 or 0 the last cell is empty, but its tab is still written.
    const std::vector<Case> cases = {
        {1, 100, 1, 150, false, "05/03/01\t100\t105\t99\t104\t12000\t  1:1.50"},
        {1, 100, 1, 100, false, "05/03/01\t100\t105\t99\t104\t12000\t"},
        {1, 100, 1, 0, false, "05/03/01\t100\t105\t99\t104\t12000\t"},
        {0.01, 12345, 1, 100, false, "05/03/01\t123.45\t1.05\t0.99\t1.04\t12000\t"},
        {0.01, 29, 0.1, 100, false, "05/03/01\t0.29\t1.05\t0.99\t1.04\t1200.0\t"},
        {1, 100, 0.1, 100, true, "05/03/01\t100\t105\t99\t104\t12000\t"},
    };
    for (const Case& c : cases) {
        SheetLines sheet(8, c.plain_volume);
        sheet.AppendPriceRow("05/03/01", c.price_factor, c.open, 105, 99, 104, c.volume_factor, 12000, c.rate);
        ASSERT_EQ(sheet.GetLineCount(), 1);
        EXPECT_EQ(sheet.GetLineText(0), c.row);
    }
}

TEST(SheetLinesTest, ColumnsAndLineLengths) {
    SheetLines sheet;
    EXPECT_EQ(sheet.widths(), (std::vector<std::uint16_t>{8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(sheet.body_alignments(), (std::vector<int>{0, 2, 2, 2, 2, 2}));
    EXPECT_EQ(sheet.header_alignments(), (std::vector<int>{1, 2, 2, 2, 2, 2, 0}));
    sheet.AppendText("A\t1");
    sheet.AppendText("名前\t\t\t2");
    sheet.AppendText("x\t1\t2\t3\t4\t5\tsur\tplus");
    // Fitting also stores the result as the column's width, which the later line lengths depend
    // on.
    EXPECT_EQ(sheet.FitColumnWidth(0), 4) << "名前 is four code page 932 bytes";
    EXPECT_EQ(sheet.widths()[0], 4);
    EXPECT_EQ(sheet.FitColumnWidth(1), 1) << "a run of tabs is one separator";
    EXPECT_EQ(sheet.LineLength(0), 1 + 8 * 4);
    EXPECT_EQ(sheet.LineLength(2), 1 + 8 * 4 + 8) << "the surplus text with its tab";

    // Fewer columns cut the alignments short, and the header keeps one entry more than there are
    // columns, for the surplus. Adding a fourth column afterwards does not bring its old right
    // alignment back: it starts as 0, left.
    sheet.SetColumnWidths({10, 6, 6});
    EXPECT_EQ(sheet.other_width(), 12);
    EXPECT_EQ(sheet.body_alignments(), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(sheet.header_alignments(), (std::vector<int>{1, 2, 2, 2}));
    sheet.SetColumnWidths({10, 6, 6, 6});
    EXPECT_EQ(sheet.body_alignments(), (std::vector<int>{0, 2, 2, 0}));
    sheet.SetBodyAlignments({1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(sheet.body_alignments(), (std::vector<int>{1, 1, 1, 1})) << "never longer than the view's";
    sheet.SetColumnWidths({12});
    EXPECT_EQ(sheet.widths(), (std::vector<std::uint16_t>{12}));
    EXPECT_EQ(sheet.other_width(), 0);
    EXPECT_EQ(sheet.LineLength(0), 1) << "everything past column 0 is surplus";
}

TEST(SheetLinesTest, TheStockEditionsFirstColumn) {
    EXPECT_EQ(SheetLines(10, true).widths()[0], 10);
}

using SheetCodeTest = DocsTest;

// The first cell is the contract's label and the rest follows the ordinary price row, where a rate
// of 100 leaves the last cell empty. The expected label comes from the same tables, so the test
// does not depend on its wording.
TEST_F(SheetCodeTest, CodePriceRowsNameTheContract) {
    SheetLines sheet;
    const CodeTables& tables = *profile_->code_tables();
    sheet.AppendCodePriceRow(tables, ContractOpenValue(103, ledra::Date(2005, 6, 1)), 1, 100, 105, 99, 104, 1, 7, 100);
    EXPECT_EQ(sheet.GetLineText(0),
              tables.FormatOpenValueLabel(ContractOpenValue(103, ledra::Date(2005, 6, 1)), LABEL_CONTRACT_MONTH) +
                  "\t100\t105\t99\t104\t7\t");
}

} // namespace
