// The .lqs payload, the editing operations and the one-line texts of conditions.
#include "fake_searcher_host.h"
#include "search/searcher_doc.h"

#include "model/indicator_catalog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace chart::test {
namespace {

// Appends one byte at a time, so zero bytes stay in the string, where building it from a C string
// would stop at the first.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

std::string Stored(const SearchConditionSet& set) {
    Archive ar;
    set.Store(ar);
    return ar.bytes();
}

// Copies the value's bytes as they lie in memory, so expected payloads are compared bit for bit
// and not by numeric value.
std::string Double(double d) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &d, 8);
    return s;
}

std::string Int(std::int32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// Fourteen bytes, followed in a file by the four-byte condition count. Byte 9 is the version, 6 as
// stored; the tests below patch the header by index.
const std::string Header = Bytes({0x3B, 0x21, 0x6C, 0x75, 0x6D, 0x62, 0x69, 0x6E, 0x0A, 0x06, 0x05, 0, 0, 0});

TEST(SearchConditionSet, NewDocumentStoresTheDefaultCondition) {
    FakeSearcherHost host;
    SearcherDoc doc(host);
    ASSERT_TRUE(doc.OnNewDocument());
    Archive ar;
    doc.Serialize(ar);
    const std::string expected = Header + Int(1) + Int(0) + Int(0) + Int(7) + Int(0) + Double(0) + Double(1.0) +
                                 Double(0) + Double(0) + Int(1) + Int(0) + Bytes({0, 0, 0, 0, 0, 0x40, 0x8F, 0x40}) +
                                 Double(0) + Double(0) + Double(0) + Int(1) + Int(0) + Int(0) + Bytes({0, 0});
    // 14 bytes of header, 4 of count and 102 for the one condition. The empty set below stops
    // after the count, at 18 bytes.
    EXPECT_EQ(ar.bytes().size(), 120u);
    EXPECT_EQ(ar.bytes(), expected);
    EXPECT_EQ(Stored(SearchConditionSet()), Header + Int(0));
}

TEST(SearchConditionSet, RoundTripsByteForByteWithGapsWrittenZero) {
    SearchConditionSet set;
    SearchCondition plugin = SearchCondition::Default();
    plugin.leftId = -1;
    plugin.leftProgId = "My.Ind";
    plugin.rightKind = -1;
    plugin.rightProgId = "Other.Ind";
    plugin.remark = "備考";
    set.Append(SearchCondition::Default());
    set.Append(plugin);
    // The first condition begins after the header and the four-byte count, so the offsets 4 and 92
    // patched below both lie inside it.
    std::string bytes = Stored(set);
    // Gaps and reserved words of a file carry nothing.
    bytes[Header.size() + 4 + 4] = 0x55;
    bytes[Header.size() + 4 + 92] = 0x66;
    Archive in(bytes);
    SearchConditionSet loaded;
    loaded.Load(in);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[1].leftProgId, "My.Ind");
    EXPECT_EQ(loaded[1].rightProgId, "Other.Ind");
    EXPECT_EQ(loaded[1].remark, "備考");
    // Compared with the set's own bytes and not with the patched ones: the two altered bytes must
    // come back as zero.
    EXPECT_EQ(Stored(loaded), Stored(set));
    // Load appends.
    Archive again(Stored(set));
    loaded.Load(again);
    EXPECT_EQ(loaded.size(), 4);
}

TEST(SearchConditionSet, Version5IdsAreRenumberedInSearchMode) {
    SearchCondition c = SearchCondition::Default();
    // In a version 5 file id 2 is loaded as 5 and its first two parameters change places: 1.5, 0
    // becomes 0, 1.5. The right side comes through unchanged.
    c.leftId = 2;
    c.leftParams[0] = 1.5;
    c.leftParams[1] = 0;
    SearchConditionSet set;
    set.Append(c);
    std::string bytes = Stored(set);
    // Turns the payload into a version 5 file; the condition was stored with its id unchanged, so
    // just this byte makes Load renumber it.
    bytes[9] = 5;
    Archive ar(bytes);
    SearchConditionSet loaded;
    loaded.Load(ar);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].leftId, 5);
    EXPECT_EQ(loaded[0].leftParams[0], 0);
    EXPECT_EQ(loaded[0].leftParams[1], 1.5);
    EXPECT_EQ(loaded[0].rightKind, 1);
    EXPECT_EQ(loaded[0].rightParams[0], 1000.0);
}

TEST(SearchConditionSet, BadFilesAreRefusedWithTheirCause) {
    SearchConditionSet one;
    one.Append(SearchCondition::Default());
    const std::string good = Stored(one);
    std::string v4 = good, v7 = good, kind = good, magic = good;
    v4[9] = 4;
    v7[9] = 7;
    kind[10] = 3;
    magic[1] = 'x';
    // The complete file is 120 bytes: one cut loses its last byte, the other ends at 60, inside
    // the condition that starts at byte 18.
    const struct {
        std::string bytes;
        ArchiveException::Cause cause;
    } cases[] = {
        {v4, ArchiveException::badSchema},
        {v7, ArchiveException::badSchema},
        {kind, ArchiveException::badSchema},
        {magic, ArchiveException::badIndex},
        {good.substr(0, good.size() - 1), ArchiveException::endOfFile},
        {good.substr(0, 60), ArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SearchConditionSet set;
        Archive ar(c.bytes);
        try {
            set.Load(ar);
            ADD_FAILURE() << "loaded";
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.cause(), c.cause);
        }
        // A file that breaks off within a condition, after its count was read, must not leave a
        // partial condition behind.
        EXPECT_EQ(set.size(), 0);
    }
}

TEST(SearcherDoc, EditsMarkTheDocumentChanged) {
    FakeSearcherHost host;
    SearcherDoc doc(host);
    doc.OnNewDocument();
    SearchCondition second = SearchCondition::Default();
    second.remark = 'b';
    // The list goes from default to default, b; the move makes it b, default; the replacement b,
    // c; and the deletion leaves c. These four edits give the four changes counted at the end, so
    // creating the document adds none.
    doc.InsertCondition(1, second);
    doc.MoveConditionDown(0);
    EXPECT_EQ(doc.GetCondition(0).remark, "b");
    EXPECT_EQ(doc.GetCondition(1).remark, "");
    second.remark = 'c';
    doc.ReplaceCondition(1, second);
    doc.DeleteCondition(0);
    ASSERT_EQ(doc.GetConditionCount(), 1);
    EXPECT_EQ(doc.GetCondition(0).remark, "c");
    EXPECT_EQ(host.changes, 4);
}

TEST(SearcherDoc, ConditionTexts) {
    FakeSearcherHost host;
    SearcherDoc doc(host);
    doc.OnNewDocument();
    SearchCondition rising;
    rising.leftId = 11;
    rising.leftParams[0] = 13;
    rising.leftParams[1] = 1;
    rising.rightKind = 1;
    rising.rightParams[0] = 5;
    rising.relation = RelationRising;
    SearchCondition oddStep = rising;
    // The step decides the unit word: the same 13 reads "13日" for rising, but with step 9 just
    // "13".
    oddStep.step = 9;
    SearchCondition plugin;
    plugin.leftId = -1;
    plugin.leftProgId = "My.Ind";
    plugin.leftParams[0] = 1;
    plugin.leftParams[1] = 2.5;
    plugin.rightKind = 1;
    plugin.rightParams[0] = 5;
    plugin.relation = RelationBelow;
    plugin.remark = 'x';
    // Inserting at the current count appends, so these become conditions 1 to 3 behind the default
    // one. The rising relation leaves the right side's 5 out of its text, and the plug-in's unset
    // third parameter is printed as 0.
    for (const SearchCondition& c : {rising, oddStep, plugin})
        doc.InsertCondition(doc.GetConditionCount(), c);
    EXPECT_EQ(doc.GetConditionText(0), "出来高が 1000より 大きい");
    EXPECT_EQ(doc.GetConditionText(1), "13日平均が 上向き");
    EXPECT_EQ(doc.GetConditionText(2), "13平均が 上向き");
    EXPECT_EQ(doc.GetConditionText(3), "My.Ind(1,2.5,0)が 5より 小さい (x)");
}

} // namespace
} // namespace chart::test
