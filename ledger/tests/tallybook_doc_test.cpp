// The ledger document over the described market: reading and writing .lqp files, the filter and
// the merge of the shown list back into the full list.
#include "engine/ledger_profile.h"
#include "engine/lqp_format.h"
#include "engine/tallybook_doc.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <sstream>

namespace tallybook {
namespace {

using ledra::Date;

// A closed spot deal of 1301 told apart by its remark.
CDealingData Closed(const std::string& remark, Date sold = Date(2024, 3, 15), Date bought = Date(2024, 3, 1)) {
    // The opening side isn't set here, so it keeps the type's own default, which is written as 1,
    // the buy side, in the first test's expected line.
    CDealingData deal;
    deal.code = "1301";
    deal.sides[SellSide] = {sold, 1000, 100};
    deal.sides[BuySide] = {bought, 900, 100};
    deal.multiplier = 1;
    deal.fixedFee = 0;
    deal.fee = 0.1f;
    deal.closed = 1;
    deal.remark = remark;
    return deal;
}

CDealingData Open(const std::string& remark, Date bought) {
    // Only the sell date is emptied. The price of 1000 and the quantity stay on the sell side,
    // although the deal counts as open.
    CDealingData deal = Closed(remark, Date(), bought);
    deal.closed = 0;
    return deal;
}

// The header's count comes from the list, so it always matches; tests that need a wrong count
// write their own header. The last line gets a line end too.
std::string Ledger(const std::vector<CDealingData>& deals, const char* lineEnd = "\n") {
    std::string text = LqpHeaderLine(static_cast<int>(deals.size())) + lineEnd;
    for (const CDealingData& deal : deals)
        text += FormatLqpLine(deal) + lineEnd;
    return text;
}

// Remarks serve as the deals' identity, so comparing them checks both which deals are present and
// their order.
std::vector<std::string> Remarks(const std::vector<CDealingData>& deals) {
    std::vector<std::string> remarks;
    for (const CDealingData& deal : deals)
        remarks.push_back(deal.remark);
    return remarks;
}

// The filter settings as the filter dialog leaves them.
void SetFilter(int on, const std::string& from, const std::string& to, const std::string& remark, int onlyOpen) {
    // The settings go into the profile, from which the document takes its filter while loading.
    // SetFilter therefore has to come before Load.
    const platform::Profile profile = LedgerProfile();
    profile.write_int(kLastSelection, "PFilterOn", on);
    profile.write_string(kLastSelection, "PFromDate", from);
    profile.write_string(kLastSelection, "PToDate", to);
    profile.write_string(kLastSelection, "PRemark", remark);
    profile.write_int(kLastSelection, "POnlyCheck", onlyOpen);
}

struct Loaded {
    TallybookDoc doc;
    bool ok = false;
};

// The document is built in its final place and handed over by pointer, so returning it neither
// copies nor moves it.
std::unique_ptr<Loaded> Load(const std::string& text) {
    auto loaded = std::make_unique<Loaded>();
    std::istringstream in(text);
    // The text comes from the stream. The path is only a label here, and it reappears in the
    // messages about damaged files.
    loaded->ok = loaded->doc.Load(in, "/home/u/deals.lqp");
    return loaded;
}

std::string Store(TallybookDoc& doc) {
    std::ostringstream out;
    // A failed save is recorded but doesn't end the test; the caller still gets whatever was
    // written. Storing also merges pending edits of the shown list, so it changes the document.
    EXPECT_TRUE(doc.Store(out, "/home/u/deals.lqp"));
    return out.str();
}

class LedgerDocument : public ::testing::Test {
protected:
    // The profile outlives a document, so a filter left on by an earlier test would hide deals in
    // the next one.
    void SetUp() override { SetFilter(0, "", "", "", 0); }
    testing_support::MessageBoxRecorder boxes_;
};

TEST_F(LedgerDocument, TheFirstDealSavesAsItsLineAndReadsBackEqual) {
    auto ledger = Load(Ledger({Closed("test")}));
    ASSERT_TRUE(ledger->ok);
    // The expected file is spelled out because the input was made with FormatLqpLine: a change of
    // format made alike in writer and reader would otherwise go unnoticed.
    EXPECT_EQ(Store(ledger->doc), "1;LQP1\n      1301,        ,       0,0,     1,24/03/15,           1000,       100,"
                                  "24/03/01,            900,       100,1,0,       0.100,1,test\n");
    ASSERT_EQ(ledger->doc.fullList.size(), 1u);
    // The casts restrict the comparison to what a file line holds. The sequence and the marks
    // belong to the loaded list and would differ from those of a fresh deal.
    EXPECT_EQ(static_cast<const DealRecord&>(ledger->doc.fullList[0]), static_cast<const DealRecord&>(Closed("test")));
    // Sequences count from 1, so the deal's index in fullList is its sequence minus 1.
    EXPECT_EQ(ledger->doc.fullList[0].sequence, 1u);
    // (1000 - 900) * 100 = 10000, less a fee of 0.1 percent on both sides' amounts: 0.001 *
    // (100000 + 90000) = 190.
    EXPECT_EQ(ledger->doc.totalProfit, 9810);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(LedgerDocument, ReadsEveryFormItsFilesCome) {
    CDealingData bigPrice = Closed("big");
    bigPrice.sides[SellSide].price = 1234567;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> remarks;
    };
    // Blank lines are skipped wherever they stand, and the last line needs no line end. The
    // header's count must be a number but doesn't have to be right: 7 with one deal line loads one
    // deal.
    const Case cases[] = {
        {"CR LF lines", Ledger({Closed("a"), Closed("b")}, "\r\n"), {"a", "b"}},
        {"a trailing empty line", Ledger({Closed("a")}) + "\n", {"a"}},
        {"empty lines between", "2;LQP1\n\n" + FormatLqpLine(Closed("a")) + "\r\n\r\n" + FormatLqpLine(Closed("b")),
         {"a", "b"}},
        {"an empty ledger", "0;LQP1\n", {}},
        {"a count that differs from the lines", "7;LQP1\n" + FormatLqpLine(Closed("a")) + "\n", {"a"}},
    };
    for (const Case& c : cases) {
        auto ledger = Load(c.text);
        EXPECT_TRUE(ledger->ok) << c.what;
        EXPECT_EQ(Remarks(ledger->doc.fullList), c.remarks) << c.what;
        // The total is counted from the lines read and not taken from the header.
        EXPECT_EQ(ledger->doc.totalCount, static_cast<int>(c.remarks.size())) << c.what;
    }
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(LedgerDocument, AnEmptyLedgerSavesAHeaderThatOpensAgain) {
    TallybookDoc empty;
    empty.OnNewDocument();
    const std::string saved = Store(empty);
    // Even without deals the header is written. A file of zero bytes would be refused on opening
    // with message 14.
    EXPECT_EQ(saved, "0;LQP1\n");
    auto reopened = Load(saved);
    EXPECT_TRUE(reopened->ok);
    EXPECT_EQ(reopened->doc.totalCount, 0);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(LedgerDocument, PricesSurviveSaveAndLoad) {
    CDealingData deal = Closed("big");
    // The price needs seven digits and the quantity a fraction, the two things a writer with too
    // few digits or whole numbers would lose.
    deal.sides[SellSide].price = 1234567;
    deal.sides[BuySide].quantity = 0.5f;
    auto first = Load(Ledger({deal}));
    auto second = Load(Store(first->doc));
    ASSERT_EQ(second->doc.fullList.size(), 1u);
    EXPECT_EQ(second->doc.fullList[0].sides[SellSide].price, 1234567);
    EXPECT_EQ(second->doc.fullList[0].sides[BuySide].quantity, 0.5f);
}

TEST_F(LedgerDocument, ADamagedFileShowsWhereAndReadsNothing) {
    const std::string good = FormatLqpLine(Closed("a"));
    // The good line with the columns from `first` on replaced by `text`.
    auto with = [&good](std::size_t first, const std::string& text) {
        // The text replaces exactly as many columns as it has characters, so numbers are passed
        // with their padding: "            nan" fills the 15 price columns.
        return good.substr(0, first) + text + good.substr(first + text.size());
    };
    struct Case {
        std::string text;
        std::string message;
    };
    const std::string file = "/home/u/deals.lqp\n";
    const Case cases[] = {
        {"x;LQP1\n" + good, "ファイルの形式（件数）が異なっています。(15)\n" + file + "1 行目\n"},
        {"1;LQP2\n" + good, "ファイルの形式（バージョン）が異なっています。(14)\n" + file + "1 行目\n"},
        {"", "ファイルの形式（バージョン）が異なっています。(14)\n" + file + "1 行目\n"},
        {"2;LQP1\n" + good + "\n" + with(38, "24/13/45") + "\n",
         "ファイルの形式（売日付）が異なっています。\n" + file + "3 行目の売日付「24/13/45」\n"},
        {"1;LQP1\r\n" + with(74, "24/02/30") + "\r\n",
         "ファイルの形式（買日付）が異なっています。\n" + file + "2 行目の買日付「24/02/30」\n"},
        {"1;LQP1\n" + with(47, "            nan"),
         "ファイルの形式（売値）が異なっています。\n" + file + "2 行目の売値「nan」\n"},
        {"1;LQP1\n" + with(83, "            inf"),
         "ファイルの形式（買値）が異なっています。\n" + file + "2 行目の買値「inf」\n"},
        {"1;LQP1\n" + with(47, "          1e+38"),
         "ファイルの形式（売値）が異なっています。\n" + file + "2 行目の売値「1e+38」\n"},
        {"1;LQP1\n" + with(31, "    -1"), "ファイルの形式（倍率）が異なっています。\n" + file + "2 行目の倍率「-1」\n"},
        // A kind, side or fee kind outside its values would open as something else and be saved
        // back changed.
        {"1;LQP1\n" + with(29, "9"), "ファイルの形式（種類）が異なっています。\n" + file + "2 行目の種類「9」\n"},
        {"1;LQP1\n" + with(110, "2"), "ファイルの形式（売買）が異なっています。\n" + file + "2 行目の売買「2」\n"},
        {"1;LQP1\n" + with(112, "5"),
         "ファイルの形式（手数料の種類）が異なっています。\n" + file + "2 行目の手数料の種類「5」\n"},
        {"2;LQP1\n" + good + "\n" + good.substr(0, 70) + "\n",
         "ファイルの形式（売数量）が異なっています。\n" + file + "3 行目は売数量で途切れています。\n"},
    };
    for (const Case& c : cases) {
        // The recorder lives as long as the fixture, so the boxes of the previous case must go
        // before this one is counted.
        boxes_.clear();
        auto ledger = Load(c.text);
        EXPECT_FALSE(ledger->ok) << c.text;
        // A failed load leaves -1, which sets it apart from an empty ledger with 0. Good lines
        // ahead of the bad one are dropped as well, so a partly read ledger can't be saved over
        // the whole file.
        EXPECT_EQ(ledger->doc.totalCount, -1) << c.text;
        EXPECT_TRUE(ledger->doc.fullList.empty()) << c.text;
        EXPECT_TRUE(ledger->doc.shownList.empty()) << c.text;
        ASSERT_EQ(boxes_.boxes().size(), 1u) << c.text;
        EXPECT_EQ(boxes_.boxes()[0].text, c.message);
        EXPECT_EQ(boxes_.boxes()[0].caption, "tallybook");
        EXPECT_EQ(boxes_.boxes()[0].icon, platform::MbIcon::Warning);
    }
    // The good line beside them reads.
    boxes_.clear();
    auto ledger = Load("1;LQP1\n" + good + "\n");
    EXPECT_TRUE(ledger->ok);
    EXPECT_EQ(Remarks(ledger->doc.fullList), std::vector<std::string>{"a"});
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(LedgerDocument, ALedgerIsNeverSavedWithALineThatWouldNotReadBack) {
    auto ledger = Load(Ledger({Closed("a"), Closed("b")}));
    // 1e30 fits both a float and its columns, but it is a price the reader refuses, so writing it
    // would make a file that can't be opened again.
    ledger->doc.fullList[1].sides[BuySide].price = 1e30f;
    std::ostringstream out;
    EXPECT_FALSE(ledger->doc.Store(out, "/home/u/deals.lqp"));
    // Not even the header or the valid first deal is written, so the lines have to be checked
    // before the first output.
    EXPECT_EQ(out.str(), "");
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    // The message gives the line the deal would have had in the file: the header, then "a", then
    // this one.
    EXPECT_EQ(boxes_.boxes()[0].text,
              "ファイルの形式（買値）が異なっています。\n/home/u/deals.lqp\n3 行目の買値「1e+30」\n");
}

TEST_F(LedgerDocument, AFilterThatEveryDealPassesSwitchesItselfOff) {
    // On, but without a condition, so no deal is hidden.
    SetFilter(1, "", "", "", 0);
    auto ledger = Load(Ledger({Closed("a"), Closed("b")}));
    EXPECT_EQ(ledger->doc.shownCount, 2);
    EXPECT_EQ(ledger->doc.filter.filterOn, 0);
    // The switch is cleared in the stored settings as well as in the document; otherwise the next
    // load would start with the filter on.
    EXPECT_EQ(LedgerProfile().get_int(kLastSelection, "PFilterOn", -1), 0);

    SetFilter(1, "", "", "a", 0);
    auto filtered = Load(Ledger({Closed("a"), Closed("b")}));
    EXPECT_EQ(filtered->doc.shownCount, 1);
    EXPECT_EQ(filtered->doc.totalCount, 2);
    // The total covers the shown deals only: one profit of 9810, not the 19620 of both.
    EXPECT_EQ(filtered->doc.totalProfit, 9810);
    EXPECT_EQ(LedgerProfile().get_int(kLastSelection, "PFilterOn", -1), 1);
}

TEST_F(LedgerDocument, TheFilterTestsPeriodRemarkAndOpenDeals) {
    // One date in each of three months, so a deal can begin before, in or after the period tested
    // and end likewise.
    const Date jan(2025, 1, 10), mar(2025, 3, 10), may(2025, 5, 10);
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* remark;
        int onlyOpen;
        std::vector<std::string> shown;
    };
    // Closed deals opened by buying: "early" bought in January and sold in March, "late" bought
    // in March and sold in May; "open" bought in March; "kanji" bought in January, sold in May.
    std::vector<CDealingData> deals = {Closed("early", mar, jan), Closed("late", may, mar), Open("open", mar),
                                       Closed("甲乙", may, jan)};
    // A period asks for a date inside it, not for an overlap: in March 2025 "early" was sold and
    // "late" and "open" were bought, while "甲乙", bought in January and sold in May, is left out
    // although it was held all through March. From April on, "late" and "甲乙" pass by their sale in
    // May and "open" because it isn't closed.
    const Case cases[] = {
        {"only open deals", "", "", "", 1, {"open"}},
        {"a remark part", "", "", "ar", 0, {"early"}},
        {"a two-byte remark part", "", "", "乙", 0, {"甲乙"}},
        {"a to-date alone: opened on or before it", "", "25/02/01", "", 0, {"early", "甲乙"}},
        {"a from-date alone: every open deal and deals closed from it", "25/04/01", "", "", 0, {"late", "open", "甲乙"}},
        {"a period: opened or closed in it", "25/03/01", "25/03/31", "", 0, {"early", "late", "open"}},
        {"a period holding nothing", "24/01/01", "24/02/01", "", 0, {}},
        {"a four-digit period", "2025/05/01", "20250531", "", 0, {"late", "甲乙"}},
    };
    for (const Case& c : cases) {
        // The document reads the settings when it loads, so each case stores them first and then
        // loads a new ledger.
        SetFilter(1, c.from, c.to, c.remark, c.onlyOpen);
        auto ledger = Load(Ledger(deals));
        EXPECT_EQ(Remarks(ledger->doc.shownList), c.shown) << c.what;
    }
    // A match never starts on the second byte of a two-byte character: 0x8A 0x62 is 干, whose
    // second byte is "b".
    EXPECT_FALSE(ContainsText("\x8A\x62", "b"));
    // The literal is split because a hex escape takes every hex digit that follows; unsplit, the
    // "b" would become part of the escape.
    EXPECT_TRUE(ContainsText("a\x8A\x62" "b", "b"));
}

// The view's edits of the shown list, as the table makes them.
void Add(TallybookDoc& doc, std::size_t at, const std::string& remark) {
    CDealingData deal = Closed(remark);
    // Marks a deal that has no place in the full list yet, so that the merge inserts it instead of
    // looking for it by its sequence.
    deal.newMark = 1;
    doc.shownList.insert(doc.shownList.begin() + static_cast<std::ptrdiff_t>(at), deal);
    // The count is kept beside the list and doesn't follow an insertion by itself.
    ++doc.shownCount;
    // Without this mark the merge leaves the full list as it was and the new deal would not be
    // saved.
    doc.edited = 1;
}

TEST_F(LedgerDocument, ADealAddedAmongHiddenDealsLandsAfterTheOneAboveIt) {
    SetFilter(1, "", "", "x", 0);
    auto ledger = Load(Ledger({Closed("Ax"), Closed("B"), Closed("C"), Closed("Dx")}));
    ASSERT_EQ(Remarks(ledger->doc.shownList), (std::vector<std::string>{"Ax", "Dx"}));
    // Position 1 lies between Ax and Dx as shown, but B and C are hidden there. The new deal
    // follows the shown deal above it, so it comes before B and not after C.
    Add(ledger->doc, 1, "N");
    auto saved = Load(Store(ledger->doc));
    EXPECT_EQ(Remarks(saved->doc.fullList), (std::vector<std::string>{"Ax", "N", "B", "C", "Dx"}));
    // The shown deals follow the new full list.
    EXPECT_EQ(ledger->doc.shownList[1].sequence, 2u);
    // N was inserted as number 2, which pushes Dx from 4 to 5. Stale sequences would make the next
    // merge write to the wrong deals.
    EXPECT_EQ(ledger->doc.shownList[2].sequence, 5u);
    // The mark has to be gone after the merge, or a second save would insert the deal again.
    EXPECT_EQ(ledger->doc.shownList[1].newMark, 0);
}

TEST_F(LedgerDocument, TwoSavesWithEditsBetweenKeepBoth) {
    SetFilter(1, "", "", "x", 0);
    auto ledger = Load(Ledger({Closed("Ax"), Closed("B"), Closed("Cx")}));
    Add(ledger->doc, 0, "first");
    Store(ledger->doc);
    // Index 2 is Cx, as "first" now stands ahead of Ax. This edit reaches the right deal only if
    // the first save renumbered the shown deals.
    ledger->doc.shownList[2].remark = "Cx edited";
    ledger->doc.edited = 1;
    // Index 3 is the end of the shown list, so this deal goes after Cx. "first" had no deal above
    // it and went to the head of the file.
    Add(ledger->doc, 3, "second");
    auto saved = Load(Store(ledger->doc));
    EXPECT_EQ(Remarks(saved->doc.fullList), (std::vector<std::string>{"first", "Ax", "B", "Cx edited", "second"}));
}

TEST_F(LedgerDocument, DeletedDealsLeaveTheFile) {
    SetFilter(1, "", "", "x", 0);
    auto ledger = Load(Ledger({Closed("Ax"), Closed("B"), Closed("Cx")}));
    // A deal absent from the shown list may merely be hidden, as B is, so a deletion is marked on
    // the full list. The sequence gives the place and has to be read before the shown list is
    // cleared.
    for (CDealingData& shown : ledger->doc.shownList)
        ledger->doc.fullList[shown.sequence - 1].deletedMark = 1;
    ledger->doc.shownList.clear();
    ledger->doc.shownCount = 0;
    ledger->doc.edited = 1;
    auto saved = Load(Store(ledger->doc));
    EXPECT_EQ(Remarks(saved->doc.fullList), (std::vector<std::string>{"B"}));
    EXPECT_EQ(saved->doc.totalCount, 1);
}

TEST_F(LedgerDocument, WithoutEditsTheMergeLeavesTheListsAlone) {
    auto ledger = Load(Ledger({Closed("a"), Closed("b")}));
    // The edited mark stays 0 on purpose. The merge goes by that mark and doesn't compare the
    // lists.
    ledger->doc.shownList[0].remark = "changed but not marked";
    ledger->doc.MergeShownList();
    EXPECT_EQ(Remarks(ledger->doc.fullList), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LedgerDocument, TheTotalIsRedWhenItIsALoss) {
    auto ledger = Load(Ledger({Closed("loss", Date(2024, 3, 15), Date(2024, 3, 1))}));
    // The total is set by hand, so the colour depends on its sign alone and not on the deals,
    // which make a profit.
    ledger->doc.totalProfit = -5;
    // The colour is handed back through this argument, while the amount is the return value.
    platform::ui::Colorref colour = 0;
    EXPECT_EQ(ledger->doc.GetTotalProfitCell(colour), -5);
    EXPECT_EQ(colour, kLossColour);
}

} // namespace
} // namespace tallybook
