// Pane records (scale settings, names in the framework's three length forms and its wide form,
// user lines against two date sets) and the renumbering of old indicator ids.
#include "model/framework_string.h"
#include "model/migrate_indicator_index.h"
#include "model/pane_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace chart {
namespace {

// Columns on consecutive date values first, first + 1, ...
struct DayDates : ColumnDates {
    int first = 0;
    int count = 0;
    DayDates(int first, int count) : first(first), count(count) {}
    int NumDates() const override { return count; }
    ledra::Date DateOf(int column) const override {
        return ledra::Date::from_value(static_cast<std::uint16_t>(first + column));
    }
    // A zero date or one past the last column has no column and gives -1, while a date before the
    // first falls to column 0. With first 1010 and count 40, date 1000 gives 0, 1039 gives 29 and
    // 1050 gives -1.
    int ColumnOnOrAfter(ledra::Date date) const override {
        if (!date || date.value() >= first + count) return -1;
        return std::max(0, date.value() - first);
    }
};

// Takes ints so that values such as 0xFF need no cast in the lists, and appends one by one so that
// zero bytes are kept.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

TEST(FrameworkString, LengthForms) {
    struct Case {
        std::size_t size;
        std::string prefix;
    };
    // The sizes sit on both sides of each limit. Up to 254 the length is one byte; 0xFF announces
    // two more, low byte first. 65534 cannot use those two bytes, since FF FE FF opens the wide
    // form, so it goes on to a four-byte length.
    const Case cases[] = {{0, Bytes({0})},
                          {254, Bytes({0xFE})},
                          {255, Bytes({0xFF, 0xFF, 0x00})},
                          {65533, Bytes({0xFF, 0xFD, 0xFF})},
                          {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})}};
    for (const Case& c : cases) {
        const std::string text(c.size, 'n');
        Archive out;
        WriteFrameworkString(out, text);
        EXPECT_EQ(out.bytes(), c.prefix + text) << c.size;
        Archive in(out.bytes());
        EXPECT_EQ(ReadFrameworkString(in), text);
        EXPECT_TRUE(in.at_end());
    }
}

TEST(FrameworkString, WideFormAndDamage) {
    // The length after the wide prefix counts characters and not bytes: 2 here, followed by four
    // bytes.
    Archive wide(Bytes({0xFF, 0xFE, 0xFF, 0x02, 0xA1, 0x4F, 0x3C, 0x68}));
    EXPECT_EQ(ReadFrameworkString(wide), "価格");
    // Lengths past the end never allocate: endOfFile.
    for (const std::string& damaged : {Bytes({0x05, 'a'}), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
                                       Bytes({0xFF, 0xFE, 0xFF, 0x03, 0x41, 0})}) {
        // The inputs claim five bytes and hold one, claim 0x7FFFFFFF bytes and hold none, and
        // claim three wide characters and hold one.
        Archive in(damaged);
        try {
            ReadFrameworkString(in);
            // Reached only when the damaged length was accepted. The try block is there because
            // the cause is checked as well as the type.
            ADD_FAILURE();
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.cause(), ArchiveException::endOfFile);
        }
    }
}

TEST(PaneScaleSettings, FieldByFieldAndOldVersions) {
    const PaneScaleSettings settings{true, false, true, true, 10.5, 200.25, 5};
    Archive out;
    settings.write(out);
    // Four flag bytes, four zero bytes and three doubles: 4 + 4 + 3 * 8 = 32. Every offset used by
    // the record tests below builds on this size.
    ASSERT_EQ(out.bytes().size(), 32u);
    EXPECT_EQ(out.bytes().substr(0, 8), Bytes({1, 0, 1, 1, 0, 0, 0, 0}));
    // The bytes are the same for each version; only their use differs. Version 2 resets stepFixed
    // and step whatever the bytes hold, while 3 and 6 take them over.
    for (int version : {2, 3, 6}) {
        Archive in(out.bytes());
        PaneScaleSettings read;
        read.read(in, version);
        PaneScaleSettings expected = settings;
        if (version < 3) expected.stepFixed = false, expected.step = 0;
        EXPECT_EQ(read, expected) << version;
    }
}

// The one-letter name fixes the layout the tests index into: 32 bytes of settings and 2 of name
// put the line count at byte 34 and the first line at byte 38, with 72 bytes to a line.
std::string WriteLines(const std::vector<UserLine>& lines, const ColumnDates& dates) {
    PaneRecord record;
    record.name = "P";
    record.lines = lines;
    Archive out;
    record.write(out, dates);
    return out.bytes();
}

// Also checks that reading uses up the whole record, so a line that is dropped must still be read
// to its end, or whatever follows it would be misread.
PaneRecord ReadRecord(const std::string& bytes, const ColumnDates& dates, int version = 6) {
    PaneRecord record;
    Archive in(bytes);
    record.read(in, version, dates);
    EXPECT_TRUE(in.at_end());
    return record;
}

TEST(PaneRecord, LinesFollowTheirDates) {
    const DayDates first(1000, 40), second(1010, 40);
    const std::string bytes = WriteLines({{1, 10.5, 1.0, 20.25, 2.0}, {1, 50.5, 3.0, -2.5, 4.0}}, first);
    ASSERT_EQ(bytes.size(), 32u + 2 + 4 + 2 * 72 + 4);
    // The second line: 50.5 at the last date (1039) with offset 11.5, -2.5 at the first with -2.5.
    Archive at(bytes.substr(38 + 72));
    // A line starts with its kind and two dates of two bytes each. A position is kept as a date
    // plus an offset in columns: 50.5 lies past column 39, so it becomes date 1039 and 50.5 - 39 =
    // 11.5.
    EXPECT_EQ(at.read_int32(), 1);
    EXPECT_EQ(at.read_uint16(), 1039);
    EXPECT_EQ(at.read_uint16(), 1000);
    EXPECT_EQ(at.read_double(), 11.5);
    // Steps over the double that lies between the two offsets.
    at.read_double();
    EXPECT_EQ(at.read_double(), -2.5);

    // The second set starts ten days later, so positions move ten columns left: 10.5 becomes 0.5,
    // and 50.5 becomes column 29 + 11.5 = 40.5. The end at -2.5 stays there, because date 1000
    // lies before the set and falls to column 0.
    const PaneRecord moved = ReadRecord(bytes, second);
    EXPECT_EQ(moved.name, "P");
    ASSERT_EQ(moved.lines.size(), 2u);
    EXPECT_EQ(moved.lines[0], (UserLine{1, 0.5, 1.0, 10.25, 2.0}));
    EXPECT_EQ(moved.lines[1], (UserLine{1, 40.5, 3.0, -2.5, 4.0}));
}

TEST(PaneRecord, DroppedLines) {
    const DayDates dates(1000, 40);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One bad number drops the whole line: a position or value that is not finite, or a position
    // as far out as 2e7 either way. The round trip does not tell whether writing or reading drops
    // it.
    const UserLine dropped[] = {
        {1, nan, 1, 2, 2}, {1, 1, nan, 2, 2}, {1, 1, 1, 2, inf}, {1, 1, 1, 2e7, 2}, {1, -2e7, 1, 2, 2},
    };
    for (const UserLine& line : dropped)
        EXPECT_TRUE(ReadRecord(WriteLines({line}, dates), dates).lines.empty()) << line.position1;
    // Without dates a line is stored at date 0, which has no column.
    const DayDates none(1000, 0);
    const std::string bytes = WriteLines({{1, 3.5, 1, 4, 2}}, none);
    // Byte 42 lies just behind the line's four-byte kind, where its two dates are stored.
    EXPECT_EQ(bytes.substr(38 + 4, 4), Bytes({0, 0, 0, 0}));
    EXPECT_TRUE(ReadRecord(bytes, dates).lines.empty());
    // A line past the last date of the set is dropped.
    EXPECT_TRUE(ReadRecord(WriteLines({{1, 10, 1, 11, 2}}, DayDates(2000, 20)), dates).lines.empty());
}

TEST(PaneRecord, DamagedCounts) {
    const DayDates dates(1000, 40);
    std::string one = WriteLines({{7, 1, 1, 2, 2}}, dates);
    // A negative count reads one record; an odd kind is kept.
    one.replace(34, 4, Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    // The bytes still hold exactly one line, so the end check in ReadRecord confirms that a count
    // of -1 took one line and no more.
    const PaneRecord record = ReadRecord(one, dates);
    ASSERT_EQ(record.lines.size(), 1u);
    EXPECT_EQ(record.lines[0].kind, 7);
    // A huge count ends at the document's end.
    one.replace(34, 4, Bytes({0xFF, 0xFF, 0xFF, 0x7F}));
    // Read directly, because the exception leaves read before there is a finished record to check.
    // One line is present, and the second runs out of bytes.
    Archive in(one);
    PaneRecord huge;
    EXPECT_THROW(huge.read(in, 6, dates), ArchiveException);
}

TEST(MigrateIndicatorIndex, OldIds) {
    struct Case {
        int old, id;
    };
    // The distance between old and new id grows in steps, from 3 at id 2 to 12 at id 35, and the
    // pairs stand on both sides of each later change: 4 and 5, 18 and 19, 26 and 27, 31 and 32, 33
    // and 34. Ids 0 and -1 stay.
    const Case cases[] = {{0, 0},   {2, 5},   {3, 6},   {4, 7},   {5, 11},  {18, 24}, {19, 26}, {26, 33},
                          {27, 35}, {31, 39}, {32, 42}, {33, 43}, {34, 46}, {35, 47}, {-1, -1}};
    for (const Case& c : cases) {
        int id = c.old;
        double p1 = 3, p2 = 0, p3 = 9;
        EXPECT_FALSE(MigrateIndicatorIndex(id, p1, p2, p3, 5, false));
        EXPECT_EQ(id, c.id) << c.old;
        EXPECT_EQ(p3, 9);
    }
    // Old id 1 is the case that returns true, and it becomes 0. With the last argument true it
    // keeps its id and returns false, so a caller has to look at the result as well as the id.
    int id = 1;
    double p1 = 0, p2 = 0, p3 = 0;
    EXPECT_TRUE(MigrateIndicatorIndex(id, p1, p2, p3, 5, false));
    EXPECT_EQ(id, 0);
    id = 1;
    EXPECT_FALSE(MigrateIndicatorIndex(id, p1, p2, p3, 5, true));
    EXPECT_EQ(id, 1);

    struct Multiplier {
        int old;
        double p1, p2;
    };
    // Version 4 also rearranges parameters. For id 2 the 2.0 in p1 moves to p2 and p1 becomes 0;
    // for ids 3 and 4 it is discarded and p2 becomes 1. The 7 put into p2 beforehand shows that
    // the old value is overwritten.
    for (const Multiplier& m : {Multiplier{2, 0, 2.0}, Multiplier{3, 0, 1.0}, Multiplier{4, 0, 1.0}}) {
        id = m.old;
        p1 = 2.0;
        p2 = 7;
        MigrateIndicatorIndex(id, p1, p2, p3, 4, false);
        EXPECT_EQ(p1, m.p1);
        EXPECT_EQ(p2, m.p2) << m.old;
    }
    // Version 6 already uses the present numbering, so neither id nor parameter may change; a
    // second shift would pick another indicator.
    id = 2;
    p1 = 2.0;
    MigrateIndicatorIndex(id, p1, p2, p3, 6, false);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(p1, 2.0);
}

} // namespace
} // namespace chart
