/*
 * Drives a spread ledger document through a scripted host: the pairs to choose go in, and titles,
 * warnings, hints, notices and beeps come back as recorded values. The ledger tests fill
 * host.pairs, and where needed the profile, before OnNewDocument, because the document takes its
 * legs and its view from them at that point. Stored bytes are checked at exact offsets. The last
 * two tests open no ledger and check the ratio dialog and the preferences page through the same
 * profile.
 */
#include "scripted_spread_host.h"
#include "spread_doc.h"

#include "model/binary_document_header.h"
#include "spread_property_page_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chart {
namespace {

// The document is built from references to the profile and the host, so both are declared before
// it and outlive it. SetUp stores -1, the block view, as the default; a test that wants another
// view must write it before OnNewDocument.
struct SpreadDocTest : ::testing::Test {
    platform::Profile profile{"lumet"};
    ScriptedSpreadHost host;
    SpreadDoc doc{host, profile};
    void SetUp() override { profile.write_int("Preferences", "DefaultSpreadView", -1); }
    std::string Bytes() {
        Archive ar;
        doc.Serialize(ar);
        return ar.bytes();
    }
    int IndexOf(ledra::Date date) {
        for (int i = 0; i < doc.numDates(); ++i)
            if (doc.dates().date(i) == date) return i;
        return -1;
    }
};

// 54 bytes are a 14-byte header and 40 bytes of settings: two codes of 8, two ratios of 8, then
// the leg count and the view of 4 each. The header is the 9-byte magic line, version 6, kind 3 and
// three zeros.
TEST_F(SpreadDocTest, TwoLegLedgerStoresFortyBytesAndReloads) {
    host.pairs = {Pair("1001", "1002", 1, 2)};
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(host.title, "甲指数-乙指数サヤ");
    EXPECT_TRUE(host.modified);
    const std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 14), std::string(";!lumbin\n\x06\x03\x00\x00\x00", 14));
    // Little-endian values: the doubles 1.0 and 2.0, leg count 2, view -1. The explicit length 24
    // is needed because the text contains zero bytes.
    EXPECT_EQ(bytes.substr(30), std::string("\0\0\0\0\0\0\xF0\x3F\0\0\0\0\0\0\0\x40\x02\0\0\0\xFF\xFF\xFF\xFF", 24));

    // This host has no scripted pairs, so the legs of the reloaded ledger can come only from the
    // bytes. The date is not stored; loading puts the ledger on its last one.
    ScriptedSpreadHost host2;
    SpreadDoc reread(host2, profile);
    Archive in(bytes);
    reread.Serialize(in);
    EXPECT_EQ(reread.currentDate(), reread.numDates() - 1);
    Archive out;
    reread.Serialize(out);
    EXPECT_EQ(out.bytes(), bytes);
}

TEST_F(SpreadDocTest, RefusesOrMendsStoredSettings) {
    host.pairs = {Pair("1001")};
    ASSERT_TRUE(doc.OnNewDocument());
    const std::string good = Bytes();
    // Settings start at byte 14: code2 at 22, the leg count at 46, the view at 50.
    EXPECT_EQ(good.substr(22, 8), std::string(8, '\0'));
    struct Case {
        const char* what;
        std::string bytes;
        int cause; // -1: loads
        int view;
    };
    // Overwrites bytes in place without changing the length, so that each case differs from a
    // loadable ledger in one field only.
    auto with = [&](std::size_t at, std::string part) {
        std::string b = good;
        b.replace(at, part.size(), part);
        return b;
    };
    // Damage to the header, the leg count or a ratio refuses the file, while a bad view is mended:
    // view 1 needs a second leg and falls back to 0, and the unknown 5 becomes -1. Version 4 still
    // loads although 6 is what gets written.
    const Case cases[] = {
        {"version 3", with(9, "\x03"), ArchiveException::badSchema, 0},
        {"kind 4", with(10, "\x04"), ArchiveException::badSchema, 0},
        {"bad magic", with(1, "?"), ArchiveException::badIndex, 0},
        {"leg count 3", with(46, std::string("\x03\0\0\0", 4)), ArchiveException::badSchema, 0},
        {"ratio not a number", with(30, std::string("\0\0\0\0\0\0\xF8\x7F", 8)), ArchiveException::badSchema, 0},
        {"second leg's view with one leg", with(50, std::string("\x01\0\0\0", 4)), -1, 0},
        {"unknown view", with(50, std::string("\x05\0\0\0", 4)), -1, -1},
        {"version 4", with(9, "\x04"), -1, -1},
    };
    for (const Case& c : cases) {
        ScriptedSpreadHost h;
        SpreadDoc d(h, profile);
        Archive in(c.bytes);
        if (c.cause < 0) {
            d.Serialize(in);
            EXPECT_EQ(d.view(), c.view) << c.what;
            continue;
        }
        try {
            d.Serialize(in);
            ADD_FAILURE() << c.what << " loaded";
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.cause(), c.cause) << c.what;
        }
        // A refusal travels by the exception alone: no warning is shown, and the document stays
        // without dates.
        EXPECT_TRUE(h.warnings.empty()) << c.what;
        EXPECT_EQ(d.numDates(), 0) << c.what;
    }
    // Eight letters fill the code field and leave no room for a terminator, so reading keeps
    // seven. The comma operator fixes the order: the magic line (9 bytes) and 5 more are passed
    // before the settings are read at 14.
    Archive in(with(14, "ABCDEFGH"));
    const SpreadLedgerSettings s = (in.read_line(), in.skip(5), SpreadLedgerSettings::Read(in));
    EXPECT_EQ(std::string(s.code1.data()), "ABCDEFG");
}

// A stored default of 1 asks for the second leg's view, which a one-leg ledger answers with 0.
// Choosing a view writes it to the profile as the new default but does not mark the document as
// modified.
TEST_F(SpreadDocTest, OneLegLedgerHasNoSecondLegCommands) {
    profile.write_int("Preferences", "DefaultSpreadView", 1);
    host.pairs = {Pair("1001")};
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.view(), 0);
    EXPECT_EQ(host.title, "甲指数サヤ");
    for (int command : {SpreadDoc::kCommandLeg2View, SpreadDoc::kCommandRatio, SpreadDoc::kCommandSwap})
        EXPECT_FALSE(doc.IsCommandEnabled(command)) << command;
    host.modified = false;
    doc.OnCommand(SpreadDoc::kCommandBlockView);
    EXPECT_EQ(doc.view(), -1);
    EXPECT_TRUE(doc.IsCommandChecked(SpreadDoc::kCommandBlockView));
    // The fallback 7 differs from -1, so a value that was never written could not pass.
    EXPECT_EQ(profile.get_int("Preferences", "DefaultSpreadView", 7), -1);
    EXPECT_FALSE(host.modified);
    EXPECT_EQ(host.hints.back(), 1);
}

// A pair whose leg cannot be loaded is reported by the leg's place, and the next pair is asked
// for. 9999 fails as second leg and 3001 as first; the third pair opens, with "?" in the title for
// a leg that has no name.
TEST_F(SpreadDocTest, MissingLegsAndNamesAreReported) {
    host.pairs = {Pair("1002", "9999"), Pair("3001"), Pair("1001", "1003")};
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(host.warnings,
              (std::vector<std::string>{"2番目の銘柄を読み込めません。", "1番目の銘柄を読み込めません。"}));
    EXPECT_EQ(host.title, "甲指数-?サヤ");
}

// DeliveryChange chooses the signal for a roll-over: 0 a notice, 1 a beep, 2 neither. The notice
// is also left out when the table itself sends the move in a leg's view, but not in the block
// view.
TEST_F(SpreadDocTest, CrossingARollOverNotifiesAsChosen) {
    host.pairs = {Pair("1001", "1002")};
    ASSERT_TRUE(doc.OnNewDocument());
    const int before = IndexOf(ledra::Date(2008, 6, 12));
    const int after = IndexOf(ledra::Date(2008, 6, 13));
    ASSERT_GE(before, 0);
    ASSERT_EQ(after, before + 1);
    int tableMarker = 0;
    // Only the address matters here: it lets the document recognise the table as the sender.
    host.table = &tableMarker;
    struct Case {
        int deliveryChange;
        const void* sender;
        int view;
        int notices, beeps;
    } cases[] = {
        {0, nullptr, -1, 1, 0},     {1, nullptr, -1, 0, 1},      {2, nullptr, -1, 0, 0},
        {0, &tableMarker, 0, 0, 0}, {0, &tableMarker, -1, 1, 0},
    };
    for (const Case& c : cases) {
        profile.write_int("Preferences", "DeliveryChange", c.deliveryChange);
        doc.OnCommand(c.view < 0 ? SpreadDoc::kCommandBlockView : SpreadDoc::kCommandLeg1View);
        for (int target : {after, before}) { // forward, then back again
            // Starts from the other side of the roll-over; whatever this move records is cleared
            // before the checked one.
            doc.SetDate(target == after ? before : after);
            host.notices = host.beeps = 0;
            host.hints.clear();
            doc.SetDateChecked(target, c.sender);
            EXPECT_EQ(host.notices, c.notices) << c.deliveryChange << " " << c.view;
            EXPECT_EQ(host.beeps, c.beeps) << c.deliveryChange;
            EXPECT_EQ(host.hints, std::vector<int>{1});
        }
    }
    host.hints.clear();
    // The loop ends on 06-12, so this step stays among the same contracts and gives hint 0 instead
    // of 1.
    doc.SetDateChecked(before - 1, nullptr);
    EXPECT_EQ(host.hints, std::vector<int>{0});
}

// A swap must exchange codes, ratios and contract counts together. The ratios 1 and 2 and the
// differing counts make a leg that was left behind visible, and the second swap must give back the
// very same bytes.
TEST_F(SpreadDocTest, SwappingTwiceRestoresTheLedger) {
    host.pairs = {Pair("1001", "1002", 1, 2)};
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetDate(IndexOf(ledra::Date(2008, 6, 5)));
    const int a = doc.ActiveContracts(0), b = doc.ActiveContracts(1);
    const int ranks0 = doc.Ranks(0), ranks1 = doc.Ranks(1);
    ASSERT_NE(a, b);
    const std::string bytes = Bytes();
    doc.OnCommand(SpreadDoc::kCommandSwap);
    EXPECT_EQ(doc.ActiveContracts(0), b);
    EXPECT_EQ(doc.ActiveContracts(1), a);
    EXPECT_EQ(doc.leg0Count(), ranks1);
    // Recomputed after the swap, each leg still counts its own contracts.
    doc.SetDate(doc.currentDate());
    EXPECT_EQ(doc.ActiveContracts(0), b);
    EXPECT_EQ(doc.ActiveContracts(1), a);
    EXPECT_EQ(doc.Ratio(0), 2);
    doc.OnCommand(SpreadDoc::kCommandSwap);
    EXPECT_EQ(doc.leg0Count(), ranks0);
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(doc.ActiveContracts(0), a);
}

// The limits of 100000 on either side are themselves accepted, and both texts must pass before
// anything is stored. Whole numbers are written with a trailing point, "1" as "1.".
TEST_F(SpreadDocTest, RatioDialogChecksTheRangeAndWritesOneForm) {
    profile.write_string("LastSelection", "Ratio1", "0.1");
    RatioDlg dialog(profile);
    EXPECT_EQ(dialog.ratio1, static_cast<double>(0.1f)); // held with single precision
    EXPECT_EQ(dialog.ratio2, 1);
    struct Case {
        const char *text1, *text2;
        bool ok;
        const char *stored1, *stored2;
    } cases[] = {
        {"1", "2", true, "1.", "2."},
        {"-100000", "100000", true, "-100000.", "100000."},
        {"100001", "1", false, nullptr, nullptr},
        {"1", "-100000.5", false, nullptr, nullptr},
        {"x", "1", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A marker put back before each case, so that a refused entry can be seen to leave the
        // profile alone.
        profile.write_string("LastSelection", "Ratio1", "untouched");
        std::string refusal;
        EXPECT_EQ(dialog.OnOK(c.text1, c.text2, refusal), c.ok) << c.text1 << " " << c.text2;
        EXPECT_EQ(refusal.empty(), c.ok);
        EXPECT_EQ(profile.get_string("LastSelection", "Ratio1"), c.ok ? c.stored1 : "untouched");
        if (c.ok) {
            EXPECT_EQ(profile.get_string("LastSelection", "Ratio2"), c.stored2);
        }
    }
}

// The constructor loads the stored values, but the red choice shows only after ToControls. On the
// way back FromControls must run before OnOK, which stores the choice as 0 for black where 255
// stood for red.
TEST_F(SpreadDocTest, PreferencesPageKeepsRedOrBlack) {
    profile.write_int("Preferences", "DeliveryChange", 1);
    profile.write_int("Preferences", "NegativeColor", 255);
    SpreadPropertyPage page(profile);
    EXPECT_EQ(page.deliveryChange, 1);
    EXPECT_FALSE(page.negativeRed);
    page.ToControls();
    EXPECT_TRUE(page.negativeRed);
    page.negativeRed = false;
    page.deliveryChange = 2;
    page.FromControls();
    page.OnOK();
    EXPECT_EQ(profile.get_int("Preferences", "NegativeColor", -1), 0);
    EXPECT_EQ(profile.get_int("Preferences", "DeliveryChange", -1), 2);
}

} // namespace
} // namespace chart
