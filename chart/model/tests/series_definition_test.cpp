// The 104-byte series definition record: written field by field, padding and reserved bytes 0.
#include "model/series_definition.h"

#include <gtest/gtest.h>

#include <string>

namespace chart {
namespace {

// Pins the record layout of SeriesDefinition by writing it to an Archive and comparing bytes, then
// reading it back and writing it again. The default record is checked against a hand-made string,
// a fully filled one field by field, and a shortened one for the exception it raises. Title and
// progId travel with a copy of the object but not with the record, whose bytes stay the same
// whatever they hold.
TEST(SeriesDefinition, ResetWritesTheDefaultRecord) {
    SeriesDefinition d;
    d.id = 11;
    d.title = "old";
    d.progId = "Old.Plug";
    d.Reset();
    EXPECT_TRUE(d.title.empty());
    EXPECT_TRUE(d.progId.empty());
    Archive ar;
    d.write_record(ar);
    std::string expected(SeriesDefinition::RecordSize, '\0');
    // The non-zero defaults are the visible flag at 76, the two pen widths at 84 and 96, and the
    // two colours at 88 and 100 with all bits set.
    expected[76] = 1;
    expected[84] = 1;
    expected.replace(88, 4, "\xFF\xFF\xFF\xFF");
    expected[96] = 1;
    expected.replace(100, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(ar.bytes(), expected);
}

// The two instruments differ in every field, so swapping them on reading or writing would be
// noticed.
SeriesDefinition every_field_set() {
    SeriesDefinition d;
    d.instrument.code = ledra::StockCode("1001");
    d.instrument.kind = 4;
    d.instrument.market = 'T';
    d.instrument.delivery = ledra::Date(2020, 3, 13);
    d.instrument.strike = -23000;
    d.second.code = ledra::StockCode("6758");
    d.second.kind = 1;
    d.second.market = 'O';
    d.second.delivery = ledra::Date(2021, 6, 11);
    d.second.strike = 1.5f;
    d.p1 = 13;
    d.p2 = -1.5;
    d.p3 = 1e300;
    d.id = -1;
    d.visible = false;
    d.screen_pen_style = 2;
    d.screen_pen_width = 3;
    d.screen_color = 0x00FF0080;
    d.print_pen_style = 4;
    d.print_pen_width = 5;
    d.print_color = 0x00123456;
    return d;
}

TEST(SeriesDefinition, EveryFieldReadsBackAndTheLeadingFieldIsWrittenZero) {
    const SeriesDefinition d = every_field_set();
    Archive out;
    d.write_record(out);
    std::string bytes = out.bytes();
    ASSERT_EQ(bytes.size(), 104u);
    EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0'));
    // The second instrument lies 20 bytes after the first, so its gaps at 34 and 38 mirror 14 and
    // 18. Bytes 44 to 47 align the doubles that start at 48, and 77 to 79 fill up the one-byte
    // visible flag.
    for (int padding : {14, 15, 18, 19, 34, 35, 38, 39, 44, 45, 46, 47, 77, 78, 79})
        EXPECT_EQ(bytes[padding], '\0') << padding;

    // An old file's chart step in the leading field, garbage in the reserved bytes.
    bytes.replace(0, 4, "\x02\x00\x00\x00", 4);
    bytes.replace(14, 2, "\xAB\xCD");
    bytes.replace(34, 2, "\xEF\x01");
    // The extra text shows that reading stops exactly at the record's end and leaves what follows
    // for the next reader.
    Archive in(bytes + "next");
    SeriesDefinition r;
    r.read_record(in);
    EXPECT_EQ(in.position(), 104u);
    // The low byte comes first, so 02 00 00 00 reads as 2.
    EXPECT_EQ(r.leading, 2);
    EXPECT_EQ(r.instrument.code, d.instrument.code);
    EXPECT_EQ(r.instrument.kind, 4);
    EXPECT_EQ(r.instrument.market, 'T');
    EXPECT_EQ(r.instrument.delivery, d.instrument.delivery);
    EXPECT_EQ(r.instrument.strike, -23000);
    EXPECT_EQ(r.second.code, d.second.code);
    EXPECT_EQ(r.second.kind, 1);
    EXPECT_EQ(r.second.market, 'O');
    EXPECT_EQ(r.second.delivery, d.second.delivery);
    EXPECT_EQ(r.second.strike, 1.5f);
    EXPECT_EQ(r.p1, 13);
    EXPECT_EQ(r.p2, -1.5);
    EXPECT_EQ(r.p3, 1e300);
    EXPECT_EQ(r.id, -1);
    EXPECT_FALSE(r.visible);
    EXPECT_EQ(r.screen_pen_style, 2);
    EXPECT_EQ(r.screen_pen_width, 3);
    EXPECT_EQ(r.screen_color, 0x00FF0080u);
    EXPECT_EQ(r.print_pen_style, 4);
    EXPECT_EQ(r.print_pen_width, 5);
    EXPECT_EQ(r.print_color, 0x00123456u);

    // Written again: the leading field and the reserved bytes are 0 as at first.
    Archive again;
    r.write_record(again);
    EXPECT_EQ(again.bytes(), out.bytes());

    // A copy carries every field and both texts.
    SeriesDefinition copy = d;
    copy.progId = "Plug.One";
    copy.title = "title";
    const SeriesDefinition assigned = copy;
    Archive copied;
    assigned.write_record(copied);
    EXPECT_EQ(copied.bytes(), out.bytes());
    EXPECT_EQ(assigned.progId, "Plug.One");
    EXPECT_EQ(assigned.title, "title");
}

TEST(SeriesDefinition, RecordCutShortIsEndOfFile) {
    // One byte short, so only the very last field is incomplete.
    Archive in(std::string(103, '\0'));
    SeriesDefinition r;
    try {
        r.read_record(in);
        // Reached only if nothing was thrown; without it a silent partial read would pass.
        FAIL() << "read a cut record";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.cause(), ArchiveException::endOfFile);
    }
}

} // namespace
} // namespace chart
