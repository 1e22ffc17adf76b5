/*
 * Tests the option ledger document from creation through saving, loading and stepping between
 * trading days. A scripted host supplies the series and dates and records the title, warnings and
 * hints. The same Serialize call saves into an empty archive and loads from one built on bytes,
 * which lets the tests edit a saved ledger and read it back. Malformed bytes are refused by
 * exception alone, whereas a valid file whose data can't be loaded also warns through the host.
 */
#include "option_doc.h"
#include "scripted_option_host.h"

#include "model/binary_document_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chart {
namespace {

const ledra::Date Delivery(2008, 6, 13);

std::string bytes_of(OptionDoc& doc) {
    Archive ar;
    doc.Serialize(ar);
    return ar.bytes();
}

TEST(OptionDoc, NewLedgerStoresTwentySettingsBytesAndReloads) {
    ScriptedOptionHost host;
    host.series = {{ledra::StockCode("1001"), Delivery}};
    OptionDoc doc(host);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(host.title, "甲指数オプション2008-06-13限");
    EXPECT_EQ(doc.numStrikes(), 4);
    // The length is given because the bytes contain NULs, and 14 header bytes plus 20 of settings
    // make 34. The literal is split before 1001 because a hex escape would otherwise swallow the
    // digits after it.
    const std::string expected("\x3B\x21\x6C\x75\x6D\x62\x69\x6E\x0A\x06\x04\x00\x00\x00"
                               "1001\x00\x00\x00\x00\xCD\x80\x00\x00\x14\x00\x00\x00\x72\x8A\x0E\x3C",
                               34);
    EXPECT_EQ(bytes_of(doc), expected);

    ScriptedOptionHost host2;
    OptionDoc reread(host2);
    // This host has no series scripted: loading takes the code and delivery from the bytes. The
    // ledger then opens on its last trading day.
    Archive in(expected);
    reread.Serialize(in);
    EXPECT_EQ(reread.currentDate(), reread.numDates() - 1);
    EXPECT_EQ(bytes_of(reread), expected);
}

TEST(OptionDoc, RefusesForeignAndBadFiles) {
    ScriptedOptionHost host;
    host.series = {{ledra::StockCode("1001"), Delivery}};
    OptionDoc doc(host);
    ASSERT_TRUE(doc.OnNewDocument());
    const std::string good = bytes_of(doc);
    struct Case {
        const char* what;
        std::string bytes;
        ArchiveException::Cause cause;
    };
    // Each copy is changed in one place, so a refusal can be traced to that field. The shortened
    // case keeps 30 bytes and so loses just the rate.
    std::string version4 = good, kind3 = good, magic = good, days0 = good, days9000 = good, rateNaN = good;
    version4[9] = 4;
    kind3[10] = 3;
    magic[0] = 'x';
    // Settings start at byte 14: volatility days at 26, the rate at 30.
    days0[26] = 0;
    // Low byte first: 0x2328 is 9000.
    days9000[26] = 0x28, days9000[27] = 0x23;
    rateNaN.replace(30, 4, "\xFF\xFF\xFF\x7F");
    const Case cases[] = {
        {"version 4", version4, ArchiveException::badSchema},
        {"kind 3", kind3, ArchiveException::badSchema},
        {"bad magic", magic, ArchiveException::badIndex},
        {"volatility days 0", days0, ArchiveException::badSchema},
        {"volatility days 9000", days9000, ArchiveException::badSchema},
        {"rate not a number", rateNaN, ArchiveException::badSchema},
        {"cut short", good.substr(0, 30), ArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        ScriptedOptionHost h;
        OptionDoc d(h);
        Archive in(c.bytes);
        // Caught by hand because the cause matters: a wrong magic is a bad index, a wrong version,
        // kind or value a bad schema, and missing bytes an end of file.
        try {
            d.Serialize(in);
            ADD_FAILURE() << c.what << " loaded";
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.cause(), c.cause) << c.what;
        }
        // The refusal must leave the document empty and show no warning of its own; the exception
        // is the whole report.
        EXPECT_TRUE(h.warnings.empty()) << c.what;
        EXPECT_EQ(d.numStrikes(), 0) << c.what;
    }
}

TEST(OptionDoc, CodeWithoutNulIsCutToSevenBytes) {
    OptionLedgerSettings s;
    s.SetCode(ledra::StockCode("1001"));
    s.delivery = Delivery;
    Archive out;
    s.Write(out);
    std::string bytes = out.bytes();
    // Fills all eight bytes of the code field, leaving no room for a terminator. Reading gives up
    // the eighth byte for it, so the H is lost.
    bytes.replace(0, 8, "ABCDEFGH");
    Archive in(bytes);
    const OptionLedgerSettings read = OptionLedgerSettings::Read(in);
    EXPECT_EQ(std::string(read.code.data()), "ABCDEFG");
}

TEST(OptionDoc, LoadFailuresNameWhatIsMissing) {
    // The warning differs between creating and loading, so each case holds both texts and they are
    // compared exactly.
    struct Case {
        const char* code;
        const char* created;
        const char* loaded;
    };
    const Case cases[] = {
        {"1002", "オプションを読み込めません。", "オプションを読み込めません。"},
        {"3001", "原資産を読み込めません。", "源資産を読み込めません。"},
    };
    for (const Case& c : cases) {
        ScriptedOptionHost host;
        host.series = {{ledra::StockCode(c.code), Delivery}};
        OptionDoc doc(host);
        EXPECT_FALSE(doc.OnNewDocument());
        ASSERT_EQ(host.warnings, std::vector<std::string>{c.created}) << c.code;

        ScriptedOptionHost loader;
        OptionDoc loaded(loader);
        Archive out;
        BinaryDocumentHeader::write(out, DocumentKind::OptionLedger);
        // The failed document still holds the chosen code and delivery, which gives a well-formed
        // file whose data can't be loaded.
        doc.settings().Write(out);
        Archive in(out.bytes());
        EXPECT_THROW(loaded.Serialize(in), ArchiveException) << c.code;
        EXPECT_EQ(loader.warnings, std::vector<std::string>{c.loaded}) << c.code;
    }
}

TEST(OptionDoc, SteppingStopsAtBothEndsAndGoToDateAsksAgain) {
    ScriptedOptionHost host;
    host.series = {{ledra::StockCode("1001"), Delivery}};
    OptionDoc doc(host);
    ASSERT_TRUE(doc.OnNewDocument());
    // A new ledger opens on its last trading day, so there is no next day to go to.
    EXPECT_FALSE(doc.IsCommandEnabled(OptionDoc::kCommandNextDay));
    EXPECT_TRUE(doc.IsCommandEnabled(OptionDoc::kCommandPreviousDay));

    // The first date has no trading, so it warns and the question comes again. The second is
    // accepted and moves on to the nearest later trading day, 5 May.
    host.dates = {ledra::Date(2008, 12, 1), ledra::Date(2008, 5, 3)};
    doc.OnCommand(OptionDoc::kCommandGoToDate);
    EXPECT_EQ(host.warnings, std::vector<std::string>{"その日付は取引がありません。"});
    EXPECT_EQ(doc.CurrentDate(), ledra::Date(2008, 5, 5));
    EXPECT_EQ(host.hints, (std::vector<int>{0, 1}));

    doc.SetDate(0);
    EXPECT_FALSE(doc.IsCommandEnabled(OptionDoc::kCommandPreviousDay));
    doc.OnCommand(OptionDoc::kCommandNextDay);
    EXPECT_EQ(doc.currentDate(), 1);
    // Counted in calendar days by subtracting the dates, not in trading days.
    EXPECT_EQ(doc.DaysToDelivery(), Delivery - doc.CurrentDate());
    EXPECT_GT(doc.VolatilityValue(), 0);
    EXPECT_TRUE(doc.IsModelPrepared());
}

} // namespace
} // namespace chart
