/*
 * Checks how name group lines are read, written, pasted, valued and edited. A line goes through
 * Parse into an entry and back through Write, while the document adds loading, prices and ordering
 * on top of those entries. Tables of cases drive most tests, and the failing line is printed with
 * each case. The expected closes and changes come from price data that the cases take for granted,
 * so they change together with that data.
 */
#include "search/name_group_doc.h"
#include "search/name_group_file.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using chart::NameGroupDoc;
using chart::NameGroupEntry;

// A refused line fails the test here but doesn't stop it: the entry is still returned, so later
// checks on the same case may fail as a consequence.
NameGroupEntry parsed(const std::string& line, bool skipColumns = false) {
    NameGroupEntry entry;
    EXPECT_TRUE(entry.Parse(line.c_str(), skipColumns)) << line;
    return entry;
}

std::string written(const NameGroupEntry& entry) {
    std::ostringstream out;
    entry.Write(out);
    return out.str();
}

// A negative strike stands for a call, so 15000C is written as -15000 and 15000p as 15000. A
// future writes its month as 11/06 even when read with a day, whereas an option given as 11/06 is
// written in full as 11/06/10. A plain stock fills the unused columns with 00/00/00 and 0.
TEST(NameGroupEntry, WritesEachKind) {
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"7203", "7203\t00/00/00\t0\t\n"},
        {"7203.T\t\t\tmemo", "7203.T\t00/00/00\t0\tmemo\n"},
        {"1001\t11/06/10\t0", "1001\t11/06\t0\t\n"},
        {"1001\t1", "1001\t1\t0\t\n"},
        {"1001\t-1", "1001\t-1\t0\t\n"},
        {"1001\t11/06/10\t15000C", "1001\t11/06/10\t-15000\t\n"},
        {"1001\t11/06\t15000p", "1001\t11/06/10\t15000\t\n"},
    };
    for (const auto& c : cases) {
        // Write ends the line with a newline, which the second pass strips before parsing.
        // Comparing the second output with the first shows that saving a loaded group again
        // doesn't alter it.
        const std::string first = written(parsed(c.line));
        EXPECT_EQ(first, c.expected) << c.line;
        // A written line reads back to the same line.
        std::string line = first.substr(0, first.size() - 1);
        EXPECT_EQ(written(parsed(line)), first) << c.line;
    }
}

// The kind numbers are 0 for a stock, 1 for a dated future, 2 and 3 for the continuous series
// written as 1 and -1, 4 for a call and 5 for a put. They are spelled as numbers here, so
// reordering the enumeration breaks these cases.
TEST(NameGroupEntry, ParsesLines) {
    const struct {
        const char* line;
        bool skipColumns;
        int kind;
        const char* code;
        const char* delivery; // "" for none
        float strike;
        const char* remark;
    } cases[] = {
        {"7203", false, 0, "7203", "", 0, ""},
        {"7203,x", false, 0, "7203", "", 0, ""},
        {"7203.t\t\t\tmemo", false, 0, "7203.T", "", 0, "memo"},
        {"1001\t1", false, 2, "1001", "", 0, ""},
        {"1001\t-1\t\tfar", false, 3, "1001", "", 0, "far"},
        {"1001\t11/06/10\t0", false, 1, "1001", "11/06/10", 0, ""},
        {"1001\t11/06\t15000c", false, 4, "1001", "11/06/10", -15000, ""},
        {"1001\t11/06/10\t15000C", false, 4, "1001", "11/06/10", -15000, ""},
        {"1001\t11/06/10\t-15000", false, 4, "1001", "11/06/10", -15000, ""},
        {"1001\t11/06/10\t15000", false, 5, "1001", "11/06/10", 15000, ""},
        // A search result line: its sort value is the remark.
        {"7203\t\t\t1512.5", false, 0, "7203", "", 0, "1512.5"},
        // A comma ends a field; CR ends one and takes its LF with it.
        {"7203,,0,a,b", false, 0, "7203", "", 0, "a,b"},
        {"1001\t11/06/10\r\n15000\tx", false, 5, "1001", "11/06/10", 15000, "x"},
        // Table rows carry name, close and change before the remark; a continuous row's
        // delivery column is text and becomes a stock.
        {"7203\t\t\tMOTOR\t1512.5\t+12.5 \tnote\twith tab", true, 0, "7203", "", 0, "note\twith tab"},
        {"1001\t当限\t\tIDX\t9600\t+100 \t", true, 0, "1001", "", 0, ""},
    };
    for (const auto& c : cases) {
        const NameGroupEntry e = parsed(c.line, c.skipColumns);
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(e.CodeText(), c.code) << c.line;
        std::ostringstream delivery;
        // An unset date leaves the stream empty, which is what "" in the table is compared with.
        if (e.delivery) delivery << e.delivery;
        EXPECT_EQ(delivery.str(), c.delivery) << c.line;
        EXPECT_EQ(e.strike, c.strike) << c.line;
        EXPECT_EQ(e.remark, c.remark) << c.line;
        // Parsing leaves the prices at zero; they are filled in when the entry is inserted into a
        // document.
        EXPECT_EQ(e.lastClose, 0) << c.line;
    }
}

// Covers an empty code, a comment line, a strike with an unknown suffix, a strike of 1e60, which
// is beyond the range of float, a code one byte over the 80 allowed, and a code with a second dot.
TEST(NameGroupEntry, RefusesLines) {
    const std::string longCode(81, '7');
    for (const std::string& line : std::initializer_list<std::string>{
             "", ";7203", "\t1001", "9999", "1001\t11/06/10\t15000x", "1001\t11/06/10\t1e60", longCode, "7203.T.Q"}) {
        NameGroupEntry entry;
        EXPECT_FALSE(entry.Parse(line.c_str(), false)) << line;
    }
}

TEST(NameGroupEntry, FieldsAreCutAtTheirLength) {
    // The overflow of a cut field is read as the next field.
    const std::string line = std::string(80, 'a') + "bc\td";
    const char* p = line.c_str();
    const char* end = p + line.size();
    // The call moves p forward, so the calls must stay in this order. The first takes 80 bytes and
    // stops without a separator, the second starts at the two left over, and the last finds p at
    // the end and gives an empty field.
    EXPECT_EQ(chart::ReadNameGroupField(p, end, 80), std::string(80, 'a'));
    EXPECT_EQ(chart::ReadNameGroupField(p, end, 80), "bc");
    EXPECT_EQ(chart::ReadNameGroupField(p, end, 80), "d");
    EXPECT_EQ(chart::ReadNameGroupField(p, end, 80), "");
    // A skipped display column is cut at 1024: its rest lands in the next column.
    const std::string row = "7203\t\t\t" + std::string(1030, 'n') + "\t1\t2\tremark";
    // The name column takes 1024 of the 1030 bytes, the close column gets the remaining six and
    // the change column gets "1". What is left, "2" and the real remark, becomes the remark with
    // its TAB kept.
    const NameGroupEntry e = parsed(row, true);
    EXPECT_EQ(e.remark, "2\tremark");
    // The remark keeps at most 1024 bytes.
    EXPECT_EQ(parsed("7203\t\t\t" + std::string(2000, 'r')).remark.size(), 1024u);
}

// The comment, the blank line and the refused 9999 are dropped without a message, leaving two
// entries. Only going over the limit brings up a box.
TEST(NameGroupFile, ReadsCrLfAndStopsAtTheLimit) {
    testing_support::MessageBoxRecorder boxes;
    NameGroupDoc doc;
    std::istringstream crlf("7203\t00/00/00\t0\tmemo\r\n;comment\r\n\r\n1001\t1\t0\t\r\n9999\r\n");
    doc.Load(crlf, "g.lqn");
    ASSERT_EQ(doc.GetEntryCount(), 2);
    EXPECT_EQ(doc.GetRemark(0), "memo");
    EXPECT_EQ(doc.GetEntry(1).kind, 2);
    EXPECT_TRUE(boxes.boxes().empty());

    std::string many;
    // One line more than the limit, so exactly one is left out and the warning appears once.
    for (int i = 0; i < 10001; ++i)
        many += "ABCD\n";
    std::istringstream in(many);
    // The path comes in UTF-8 and is shown in the program's code page.
    doc.Load(in, reinterpret_cast<const char*>(u8"/tmp/銘柄.lqn"));
    EXPECT_EQ(doc.GetEntryCount(), 10000);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "/tmp/銘柄.lqn: 銘柄が多すぎます。先頭10000行のみ読み込みます。");
    EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
}

TEST(NameGroupFile, PastedRowsDropCrAndStopAtALongLine) {
    // Accepts every code, so a missing row can't be blamed on the lookup.
    const auto exists = [](const ledra::StockCode&) { return true; };
    auto rows = chart::NameGroupFile::ReadRows("7203\t\t\tA\t1\t2\tone\r\n72\t\t\tB\t1\t2\ttwo\r\n", exists);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].remark, "one");
    EXPECT_EQ(rows[1].remark, "two");
    // The second line is 256 characters long: four of code, a TAB and 251 of filler. Reading ends
    // there, so the valid row 72 after it is lost too and one row remains.
    rows = chart::NameGroupFile::ReadRows("7203\n7203\t" + std::string(251, 'x') + "\n72\n", exists);
    EXPECT_EQ(rows.size(), 1u);
}

// NoChange marks an entry that has no change to show, which differs from a change of zero. The
// 14500 call has neither price, so its close stays 0.
TEST(NameGroupDoc, ComputesValues) {
    const struct {
        const char* line;
        float close;
        float change;
    } cases[] = {
        {"7203", 1512.5f, 12.5f},
        {"7203.T", 1510, NameGroupEntry::NoChange},
        {"1001\t1", 9600, 100},
        {"1001\t-1", 9700, NameGroupEntry::NoChange},
        {"1001\t11/06\t15000C", 200, NameGroupEntry::NoChange},
        {"72", 3.4f, NameGroupEntry::NoChange},
        {"1001\t11/06\t14500C", 0, NameGroupEntry::NoChange},
    };
    NameGroupDoc doc;
    for (const auto& c : cases) {
        // Inserting at the current count appends, and this is the step that computes the prices
        // checked below.
        doc.InsertEntry(doc.GetEntryCount(), parsed(c.line), false);
        const NameGroupEntry& e = doc.GetEntry(doc.GetEntryCount() - 1);
        EXPECT_FLOAT_EQ(e.lastClose, c.close) << c.line;
        EXPECT_FLOAT_EQ(e.change, c.change) << c.line;
    }
    // The document counts as modified even though the inserts passed false and asked for no view
    // update.
    EXPECT_TRUE(doc.IsModified());
}

TEST(NameGroupDoc, SortsAndEdits) {
    NameGroupDoc doc;
    int updates = 0;
    doc.onUpdateViews = [&] { ++updates; };
    for (const char* line : {"7203.T", "1001\t11/06\t15000", "7203", "1001\t11/06\t15000C"})
        doc.InsertEntry(doc.GetEntryCount(), parsed(line), true);
    doc.Sort();
    std::ostringstream out;
    doc.Save(out);
    EXPECT_EQ(out.str(),
              "1001\t11/06/10\t-15000\t\n1001\t11/06/10\t15000\t\n7203\t00/00/00\t0\t\n7203.T\t00/00/00\t0\t\n");
    // Four inserts with true and one Sort make five updates; Save adds none.
    EXPECT_EQ(updates, 5);

    // Sorting put the call before the put, so moving the first entry down brings the put to index
    // 0.
    doc.MoveEntryDown(0);
    EXPECT_EQ(doc.GetEntry(0).kind, NameGroupEntry::Put);
    doc.MoveEntryDown(3); // no entry below: nothing happens
    // The literal is passed without a length, so it ends at its NUL and the c never arrives. CR
    // and LF each turn into a space, hence two spaces.
    doc.SetRemark(2, "a\r\nb\0c");
    EXPECT_EQ(doc.GetRemark(2), "a  b");
    // With the length given, the NUL is part of the text and becomes a space as well.
    doc.SetRemark(2, std::string("x\ny\0z", 5));
    EXPECT_EQ(doc.GetRemark(2), "x y z");
    doc.DeleteEntry(3);
    // An index past the end is ignored, so the count drops by one in total.
    doc.DeleteEntry(7);
    EXPECT_EQ(doc.GetEntryCount(), 3);
    // Reading past the end gives an entry without a code instead of failing.
    EXPECT_FALSE(doc.GetEntry(5).code);
}

} // namespace
