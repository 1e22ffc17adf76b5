// Price screens written cell by cell, read through the library's exports.
#include "oskrin/oskrin.h"
#include "testing/moji_page_encoder.h"
#include "testing/screen_builder.h"
#include "vantrel/vantrel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testing_support::MojiPageEncoder;
using testing_support::ScreenBuilder;
using Prices = ScreenBuilder::Prices;

// Names known to a test that passes no table of its own. A name outside it gets a code counted up
// from X0000.
const char* const Table = "1301=ガラス,1302=パン,1303=ヴィラ";

// The optionals keep a null output apart from an empty text: a refused call gives no lines at all,
// while an accepted call without records gives "".
struct Result {
    std::optional<std::string> lines;
    std::optional<std::string> unknown;
    int unknown_count = 0;
    int year = 0, month = 0, day = 0;
};

// Copies everything out before freeing, so a Result stays valid after the library's blocks are
// gone. It must run once per call, since args keeps the freed pointers.
Result take(MojiText2StkdatArgs& args) {
    Result result;
    if (args.price_lines) result.lines = args.price_lines;
    if (args.unknown_names) result.unknown = args.unknown_names;
    result.unknown_count = args.unknown_count;
    result.year = args.year;
    result.month = args.month;
    result.day = args.day;
    VantrelFree(args.price_lines);
    VantrelFree(args.unknown_names);
    return result;
}

// Passes the length explicitly, so screens may hold zero bytes, and frees the outputs through
// take.
Result convert(const std::string& screens, int station, const char* table = Table, int reserved = 0) {
    MojiText2StkdatArgs args{};
    args.screens = screens.data();
    args.station = station;
    args.reserved = reserved;
    args.name_table = table;
    args.year = 7; // outputs start from zero whatever the caller left in them
    MojiText2StkdatN(&args, static_cast<int>(screens.size()));
    return take(args);
}

// Builds one expected line from a code and its five tab-separated values: open, high, low, close
// and volume. The date stays 00/00/00 here, whatever date the screens carry.
std::string line(std::string_view code, std::string_view values) {
    return std::string(code) + "\t00/00/00\t0\t" + std::string(values) + "\t0\r\n";
}

TEST(MojiText2Stkdat, Station0ColumnToPriceLine) {
    // The name is printed as four cells, with the voicing mark in a cell of its own, and must
    // still match the three-character table entry.
    const std::string screen =
        ScreenBuilder().station0_column(1, "カ゛ラス", {"1010", "1030", "1000", "1020", "12.05"}).str();
    const Result result = convert(screen, 0);
    EXPECT_EQ(result.lines, "1301\t00/00/00\t0\t1010\t1030\t1000\t1020\t12.05\t0\r\n");
    EXPECT_FALSE(result.unknown);
    EXPECT_EQ(result.unknown_count, 0);
}

TEST(MojiText2Stkdat, NumberFields) {
    struct Case {
        Prices printed;
        std::string_view values;
    };
    // A close alone also fills open, high and low, as 38000 shows. Once another price is present,
    // an unreadable field stays 0, so 1.5, 2, 3, 4 gives 0, 2, 3, 4. A volume alone leaves all
    // four prices at 0 and still makes a line.
    const Case cases[] = {
        {{"1", "2", "3", "4", "0.005"}, "1\t2\t3\t4\t0.005"},
        {{"1", "2", "3", "4", "12"}, "1\t2\t3\t4\t12"},
        {{"1", "2", "3", "4", "3.100"}, "1\t2\t3\t4\t3.1"},
        {{"1", "2", "3", "4", "1.2345"}, "1\t2\t3\t4\t0"}, // more than three decimals
        {{"1", "2", "3", "4", ".5"}, "1\t2\t3\t4\t0.5"},
        {{"1.5", "2", "3", "4", ""}, "0\t2\t3\t4\t0"}, // prices have no decimals
        {{"1", "－", "3", "4", ""}, "1\t0\t3\t4\t0"},  // any other cell: that field 0
        {{"1", "2 ", "3", "4", ""}, "1\t0\t3\t4\t0"},  // a blank after the digits too
        {{"1", "2", "1.2.3", "4", ""}, "1\t2\t0\t4\t0"},
        {{"", "", "", "38000", ""}, "38000\t38000\t38000\t38000\t0"},
        {{"", "", "", "", "999999"}, "0\t0\t0\t0\t999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.values));
        const std::string screen = ScreenBuilder().station0_column(1, "ラス", c.printed).str();
        // Each case is a call of its own, so the unknown name starts again at X0000 every time.
        const Result result = convert(screen, 0);
        EXPECT_EQ(result.lines, line("X0000", c.values));
    }
}

TEST(MojiText2Stkdat, WideFieldsAfterAnEmptyName) {
    // The volume 2147483.647 is the largest that fits: counted in thousandths it is 2147483647,
    // the top of a signed 32-bit number. The 2147484 in column 2 would need 2147484000 and comes
    // out as 0.
    const std::string screen = ScreenBuilder()
                                   .station0_column(2, "ガラス", {"999999999999", "", "12345678", "1020", "2147484"})
                                   .station0_column(6, "パン", {"1", "2", "3", "4", "2147483.647"})
                                   .station0_column(7, "ヴィラ", {"1", "2", "3", "4", ""})
                                   .str();
    const Result result = convert(screen, 0);
    // Column 2 follows an empty column: twelve digits are too many for 32 bits, as is a volume
    // of 2,147,484 thousand. Column 6 follows the empty column 5 and column 7 a named one.
    EXPECT_EQ(result.lines, line("1301", "0\t0\t12345678\t1020\t0") + line("1302", "1\t2\t3\t4\t2147483.647") +
                                line("1303", "1\t2\t3\t4\t0"));
}

TEST(MojiText2Stkdat, NamesWithVoicingMarks) {
    struct Case {
        std::string_view printed;
        std::string_view code;
        std::optional<std::string> unknown;
    };
    // A mark joins the cell before it only where a combined character exists. ハ゜ becomes パ, but ア゛
    // stays two characters. In ハ゛゛ the first mark makes バ and the second is left over. The narrow
    // blank inside ガ ラス is dropped before the lookup.
    const Case cases[] = {
        {"ハ゜ン", "1302", std::nullopt},  {"ウ゛ィラ", "1303", std::nullopt},
        {"ガ ラス", "1301", std::nullopt}, {"カ　゛ラス", "X0000", "カ゛ラス"}, // the mark after a blank stays a cell
        {"ア゛", "X0000", "ア゛"},         {"ハ゛゛", "X0000", "バ゛"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printed));
        const std::string screen = ScreenBuilder().station0_column(1, c.printed, {"1", "2", "3", "4", ""}).str();
        const Result result = convert(screen, 0);
        EXPECT_EQ(result.lines, line(c.code, "1\t2\t3\t4\t0"));
        EXPECT_EQ(result.unknown, c.unknown);
    }
}

TEST(MojiText2Stkdat, UnknownNamesAreListedEachTimeTheyAreMet) {
    const Prices values{"1", "2", "3", "4", ""};
    const std::string screen = ScreenBuilder()
                                   .station0_column(1, "ナゾ", values)
                                   .station0_column(2, "ナゾ", values)
                                   .station0_column(3, "ガラス", values)
                                   .station0_column(4, "ホカ", values)
                                   .station0_column(5, "マタ", values)
                                   .station0_column(6, "ガラス", {}) // known without values: kept
                                   .station0_column(7, "ナシ", {})   // unknown without values: left out
                                   .str();
    // Codes count meetings, not names: ナゾ in two columns takes X0000 and X0001, so ホカ gets X0002.
    // ガラス in between uses no number, and neither does ナシ, which has no values.
    const Result result = convert(screen, 0);
    EXPECT_EQ(result.lines, line("X0000", "1\t2\t3\t4\t0") + line("X0001", "1\t2\t3\t4\t0") +
                                line("1301", "1\t2\t3\t4\t0") + line("X0002", "1\t2\t3\t4\t0") +
                                line("X0003", "1\t2\t3\t4\t0") + line("1301", "0\t0\t0\t0\t0"));
    // The list runs parallel to the X codes, repeats included, so entry n belongs to code X000n.
    // No comma follows the last name.
    EXPECT_EQ(result.unknown, "ナゾ,ナゾ,ホカ,マタ");
    EXPECT_EQ(result.unknown_count, 4);
}

TEST(MojiText2Stkdat, DatesOfBothStations) {
    ScreenBuilder station0;
    station0.station0_day("15");
    // The second screen is blank and must not clear the day read from the first. This station's
    // screen gives only a day, so year and month stay 0.
    Result result = convert(station0.str() + ScreenBuilder().str(), 0);
    EXPECT_EQ(std::tuple(result.year, result.month, result.day), std::tuple(0, 0, 15));
    // Screens without records are still a successful conversion, hence an empty text and not a
    // null one.
    EXPECT_EQ(result.lines, "");

    ScreenBuilder first, second;
    first.station1_date("25", "03", "06");
    second.station1_date("", "04", "");
    result = convert(first.str() + second.str(), 1);
    // The second screen replaces only the month, the one field it prints.
    EXPECT_EQ(std::tuple(result.year, result.month, result.day), std::tuple(25, 4, 6));
}

TEST(MojiText2Stkdat, Station1RecordsAndIndexLines) {
    // These records use up all six steps of the walk: one-line records and index lines advance two
    // rows and the two-line record four, which gives rows 4, 6, 10, 12, 14 and 16. Moving one of
    // them shifts where the later steps look.
    ScreenBuilder first;
    first.station1_one_line(4, "ガラス", {"1010", "1030", "1000", "1020", "12.5"})
        .station1_two_line(6, "パン", {"123456789", "123456790", "123456700", "123456780", "1234.567"})
        .station1_index(10, "日経平均", "38000")
        .station1_index(12, "日経平均", "39000")
        .station1_one_line(14, "同新", {"1", "2", "3", "4", "5"})
        .station1_one_line(16, "同引受", {"1", "2", "3", "4", "5"});
    ScreenBuilder second;
    // The index line on this second screen checks that the value taken from the first is
    // remembered across screens. ヴィラ has only a close, so 500 must appear in all four prices.
    second.station1_index(4, "日経平均", "40000").station1_two_line(6, "ヴィラ", {"", "", "", "500", ""});
    // The table needs an entry for the index name too, or its line would come out under an X code.
    const Result result = convert(first.str() + second.str(), 1, "1301=ガラス,1302=パン,1303=ヴィラ,1001=日経平均");
    // The index is taken once; the lines of new shares and underwriting are left out.
    EXPECT_EQ(result.lines, line("1301", "1010\t1030\t1000\t1020\t12.5") +
                                line("1302", "123456789\t123456790\t123456700\t123456780\t1234.567") +
                                line("1001", "38000\t38000\t38000\t38000\t0") + line("1303", "500\t500\t500\t500\t0"));
}

TEST(MojiText2Stkdat, Station1StepsStayOnTheirScreen) {
    const Prices values{"10", "20", "5", "15", "1"};
    ScreenBuilder first, second;
    first.station1_two_line(4, "ガラス", values)
        .station1_two_line(8, "パン", values)
        .station1_two_line(12, "ヴィラ", values)
        .station1_two_line(16, "ナゾ", values);
    // Rows 3 and 7 are odd, while the walk over this screen starts at row 4 and moves by even
    // amounts, so it never meets these records. If ホカ or マタ showed up, the walk over the first
    // screen would have run on into this one.
    second.station1_two_line(3, "ホカ", values).station1_two_line(7, "マタ", values);
    const Result result = convert(first.str() + second.str(), 1);
    // ナゾ starts at row 16, so its high of 20 and close of 15 are read, but its open, low and
    // volume belong at row 18, beyond the screen, and come out as 0. With a high present, the
    // close does not fill the gaps.
    EXPECT_EQ(result.lines, line("1301", "10\t20\t5\t15\t1") + line("1302", "10\t20\t5\t15\t1") +
                                line("1303", "10\t20\t5\t15\t1") + line("X0000", "0\t20\t0\t15\t0"));
    EXPECT_EQ(result.unknown, "ナゾ");
}

TEST(MojiText2Stkdat, ScreensHoldingAZeroByte) {
    ScreenBuilder first, second;
    // One byte of this cell is zero, which ends the text for strlen but is ordinary data when a
    // length is given.
    first.cell(16, 0, 0x007F);
    second.station0_column(1, "ガラス", {"1", "2", "3", "4", ""});
    const std::string screens = first.str() + second.str() + std::string(1, '\0');
    // The given length covers exactly both screens, so the record on the second is found although
    // a zero byte comes before it.
    EXPECT_EQ(convert(screens.substr(0, 2 * ScreenBuilder::Bytes), 0).lines, line("1301", "1\t2\t3\t4\t0"));

    // The zero-terminated form stops at the cell: a screen of its own is all it can see.
    MojiText2StkdatArgs args{};
    // Station and reserved stay 0 from the initializer, so this call reads the same station as the
    // one above.
    args.screens = screens.data();
    args.name_table = Table;
    MojiText2Stkdat(&args);
    EXPECT_EQ(take(args).lines, "");
}

TEST(MojiText2Stkdat, RefusedCallsLeaveTheOutputsEmpty) {
    const std::string screen = ScreenBuilder().station0_column(1, "ガラス", {"1", "2", "3", "4", ""}).str();
    // An unknown station on either side of the valid range and a nonzero reserved field are
    // refused alike. Since convert presets the year to 7, the zeros also show that outputs are
    // reset before the refusal.
    for (const Result& result : {convert(screen, 2), convert(screen, -1), convert(screen, 0, Table, 1)}) {
        EXPECT_FALSE(result.lines);
        EXPECT_FALSE(result.unknown);
        EXPECT_EQ(std::tuple(result.unknown_count, result.year, result.month, result.day), std::tuple(0, 0, 0, 0));
    }
    // One byte short of a screen is not refused: no whole screen is there to read, so the text is
    // empty, not null.
    const Result short_text = convert(screen.substr(0, ScreenBuilder::Bytes - 1), 0);
    EXPECT_EQ(short_text.lines, "");
    EXPECT_FALSE(short_text.unknown);
    // A null table counts as an empty one, which makes every name unknown but still gives lines.
    const Result no_table = convert(screen, 0, nullptr);
    EXPECT_EQ(no_table.lines, line("X0000", "1\t2\t3\t4\t0"));

    MojiText2Stkdat(nullptr);
    MojiText2StkdatN(nullptr, 0);
    MojiText2StkdatArgs args{};
    // A leftover pointer that never came from malloc: the call has to overwrite it without freeing
    // it.
    args.price_lines = reinterpret_cast<char*>(&args);
    MojiText2Stkdat(&args);
    EXPECT_EQ(args.price_lines, nullptr);
    args.screens = screen.data();
    // The text is present this time, so only the negative length can cause the refusal.
    MojiText2StkdatN(&args, -1);
    EXPECT_EQ(args.price_lines, nullptr);
}

TEST(MojiText2Stkdat, TableEntriesOutsideTheCodeRangeStayUnknown) {
    const std::string screen = ScreenBuilder().station0_column(1, "ガラス", {"1", "2", "3", "4", ""}).str();
    struct Case {
        const char* table;
        std::string_view code;
    };
    // Codes 0 and 12345 are not accepted. When two entries share a name, the first wins, here
    // 1301. An entry without "=" is skipped without harming the next, and ":" separates several
    // names for one code, so ガラス finds 1302.
    const Case cases[] = {{"0=ガラス", "X0000"},
                          {"12345=ガラス", "X0000"},
                          {"1301=ガラス,1302=ガラス", "1301"},
                          {"x,1302=パン:ガラス", "1302"}};
    for (const Case& c : cases)
        EXPECT_EQ(convert(screen, 0, c.table).lines, line(c.code, "1\t2\t3\t4\t0")) << c.table;
}

TEST(MojiText2Stkdat, DecodedPageToPriceLine) {
    // A station-0 page as the tuner sends it, in small characters placed row by row.
    MojiPageEncoder page;
    // The encoder gets the name with its voiced character already combined, unlike the
    // cell-by-cell screens above, and the lookup must reach the same code.
    page.body().size(0x88).position(1, 6).kanji("ガラス").shift_left(1);
    const char* const values[] = {"1010", "1030", "1000", "1020"};
    for (int i = 0; i < 4; ++i)
        page.position(2 + i, 8).bytes(values[i]);
    // Row 6 stays free between the close and the volume. Five characters from column 7 end in the
    // same column as the four-character prices from column 8.
    page.position(7, 7).bytes("12.05");
    const std::vector<std::uint8_t> packets = page.packets();
    char* screen = MojiToText(packets.data(), static_cast<int>(packets.size()), 1);
    ASSERT_NE(screen, nullptr);
    // The copy takes the full screen size instead of stopping at a zero byte, and it is made
    // before the screen is freed.
    const Result result = convert(std::string(screen, MojiScreenBytes), 0);
    // The screen comes from the other library and goes back through that library's own function,
    // not VantrelFree.
    OskrinFree(screen);
    EXPECT_EQ(result.lines, "1301\t00/00/00\t0\t1010\t1030\t1000\t1020\t12.05\t0\r\n");
}

} // namespace
