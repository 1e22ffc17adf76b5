/*
 * Tests the rules behind the search, verification and condition dialogs without any window:
 * reading and writing numbers, the range and order of the checks, the settings kept in a profile,
 * and the mapping between list positions and indicator ids. A check returns nothing when it
 * passes, or a Refusal with the message and the id of the control at fault. Passing checks also
 * fill in derived fields of the settings, which the tests read afterwards.
 */
#include "search/search_dialogs_combo_boxes.h"
#include "search/search_dialogs_rules.h"

#include <gtest/gtest.h>

namespace chart::search_dialogs {
namespace {

TEST(SearchDialogRulesTest, VariableRealExchange) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // "?" gives the variable mark and exponents are accepted, while an empty text and "?x" are
    // refused.
    for (const Case c : {Case{"?", true, VariableParameter}, Case{"?x", false, 0}, Case{"1e3", true, 1000},
                         Case{"", false, 0}, Case{"-2.5", true, -2.5}}) {
        double value = 0;
        const auto error = ReadVariableReal(c.text, value);
        EXPECT_EQ(!error, c.ok) << c.text;
        if (error) {
            EXPECT_EQ(*error, "数値を入力してください。");
        }
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // The variable mark is a huge negative number, written to the profile with 16 digits. Text
    // read back from there must still be taken for the mark, so the round trip ends in "?" again.
    EXPECT_EQ(ProfileRealText(VariableParameter), "-1.797693134862316e+308");
    EXPECT_EQ(VariableRealText(ProfileReal("-1.797693134862316e+308")), "?");
    // An empty profile text counts as 0, whereas the same text typed into a dialog is refused
    // above.
    EXPECT_EQ(ProfileReal(""), 0);
    EXPECT_EQ(ProfileRealText(0.1), "0.1");
    EXPECT_EQ(VariableRealText(0.1), "0.1");
}

TEST(SearchDialogRulesTest, InspectExchangeRanges) {
    struct Case {
        const char* field;
        const char* text;
        std::optional<Refusal> refusal;
    };
    const Case cases[] = {
        {"cutRate", "?", std::nullopt},
        {"cutRate", "101", Refusal{"0 から 100 までの数値を入力してください。", 1155}},
        {"commission", "11", Refusal{"0 から 10 までの数値を入力してください。", 1152}},
        {"entry", "?x", Refusal{"数値を入力してください。", 1159}},
    };
    for (const auto& c : cases) {
        InspectSettings settings;
        // The texts start from default settings and one field is changed per case, so a refusal
        // can be traced to that field. The cut rate also takes "?", its limit is 100, and that of
        // the commission is 10.
        auto texts = InspectTextsOf(settings);
        std::string field = c.field;
        (field == "cutRate" ? texts.cutRate : field == "commission" ? texts.commission : texts.entryArgs[0]) = c.text;
        EXPECT_EQ(ExchangeInspect(texts, settings), c.refusal) << c.field << " " << c.text;
    }
}

// Settings that pass every check; each case below spoils a copy of them.
InspectSettings GoodInspect() {
    InspectSettings s;
    s.entry_indicator = 2;
    s.entry_args[0] = -1;
    s.exit_indicator = 5;
    s.exit_args[0] = -1;
    s.first_text = "2008/01/15";
    s.last_text = "2011/01/10";
    return s;
}

TEST(SearchDialogRulesTest, InspectChecksInOrder) {
    struct Case {
        const char* name;
        std::function<void(InspectSettings&)> change;
        std::optional<Refusal> refusal;
    };
    // Some cases break two things at once to fix the order of the checks: with neither entry nor
    // exit chosen the entry is reported, and with two bad dates the first one is.
    const Case cases[] = {
        {"passes", [](InspectSettings&) {}, std::nullopt},
        {"no entry", [](InspectSettings& s) { s.entry_indicator = -1, s.exit_indicator = -1; },
         Refusal{"条件に合致したらいつ仕掛けるか指定してください。", 1158}},
        {"no exit", [](InspectSettings& s) { s.exit_indicator = -1; },
         Refusal{"条件に合致したらいつ手仕舞うか指定してください。", 1166}},
        {"exit before entry", [](InspectSettings& s) { s.exit_args[0] = 0; },
         Refusal{"手仕舞いは仕掛けより後でなければなりません。", 1166}},
        {"hold without exit file", [](InspectSettings& s) { s.hold = 1, s.exit_args[0] = 0; },
         Refusal{"手仕舞い条件の検索条件ファイルを作り、指定してください。", 1140}},
        {"market 4 without a group",
         [](InspectSettings& s) {
             // Market 4 stands for a name group file. The bad date set along with it shows that
             // the missing file is reported before the dates.
             s.market_index = 4;
             s.first_text = 'x';
         },
         Refusal{"検索、検証対象の銘柄群ファイルを指定してください。", 1153}},
        {"bad first", [](InspectSettings& s) { s.first_text = 'x', s.last_text = 'y'; },
         Refusal{"開始日を「年/月/日」の形で指定してください。", 1146}},
        {"bad last", [](InspectSettings& s) { s.last_text = ""; },
         Refusal{"終了日を「年/月/日」の形で指定してください。", 1147}},
    };
    for (const auto& c : cases) {
        auto s = GoodInspect();
        c.change(s);
        EXPECT_EQ(CheckInspect(s), c.refusal) << c.name;
    }
    auto s = GoodInspect();
    // A passing check also writes the short date and the market's name into the settings, which
    // the next lines read.
    ASSERT_FALSE(CheckInspect(s));
    EXPECT_EQ(s.first_date, "08/01/15");
    EXPECT_EQ(s.market, "Japan");
    // Counted by year and month, 3 * 12 = 36; ending on the 10th after starting on the 15th takes
    // no month off.
    EXPECT_EQ(InspectMonths(ledra::Date(2008, 1, 15), ledra::Date(2011, 1, 10)), 36);
}

TEST(SearchDialogRulesTest, SearchAndConditionChecks) {
    // Days 0 and 6 are Sunday and Saturday. 2011/03/13 is a Sunday and refused, while 2011/03/11
    // is a Friday and passes.
    const TradingDay weekdays = [](ledra::Date d) { return d.day_of_week() != 0 && d.day_of_week() != 6; };
    SearchSettings s;
    s.date_text = "abc";
    EXPECT_EQ(CheckSearch(s, weekdays), (Refusal{"検索日を「年/月/日」の形で指定してください。", 1057}));
    s.date_text = "2011/03/13";
    EXPECT_EQ(CheckSearch(s, weekdays), (Refusal{"その日付は休場日です。", 1057}));
    s.date_text = "2011/03/11";
    s.market_index = 4;
    EXPECT_EQ(CheckSearch(s, weekdays), (Refusal{"検索、検証対象の銘柄群ファイルを指定してください。", 1153}));
    // Positions 0 to 3 give fixed names; position 4 gives the path of the name group itself.
    const char* markets[] = {"all", "Japan", "TSE", "US", "g.lqn"};
    for (int i = 0; i < 5; ++i) {
        s.market_index = i;
        s.name_group_path = "g.lqn";
        ASSERT_FALSE(CheckSearch(s, weekdays));
        EXPECT_EQ(s.market, markets[i]);
        EXPECT_EQ(s.search_date, "11/03/11");
    }

    // The arguments are positions of the left indicator, the relation and the right indicator,
    // checked in that order, with -1 for no choice. Position 1 is refused on the left but allowed
    // on the right, and relation 6 passes without a second indicator.
    EXPECT_EQ(CheckCondition(-1, 1, 1), (Refusal{"1番目の指標を選んでください。", 1043}));
    EXPECT_EQ(CheckCondition(5, -1, 1), (Refusal{"条件を選んでください。", 1046}));
    EXPECT_EQ(CheckCondition(5, 1, 0), (Refusal{"2番目の指標が必要です。", 1044}));
    EXPECT_EQ(CheckCondition(1, 1, 5), (Refusal{"定数との比較が誤っています。", 1043}));
    EXPECT_FALSE(CheckCondition(5, 6, -1));
    EXPECT_FALSE(CheckCondition(5, 1, 1));
}

TEST(SearchDialogRulesTest, RememberedChoices) {
    const platform::Profile profile("Search dialog rules test");
    InspectSettings fresh;
    // With nothing remembered, the period ends on the latest day and starts three years before it.
    LoadInspectSettings(profile, fresh, ledra::Date(2011, 1, 10));
    EXPECT_EQ(fresh.last_text, "11/01/10");
    EXPECT_EQ(fresh.first_text, "08/01/10");
    EXPECT_TRUE(fresh.test);
    EXPECT_EQ(fresh.cut_rate, 20);
    SearchSettings search;
    // Set beforehand to show that loading overwrites it with the default.
    search.test = true;
    LoadSearchSettings(profile, search, ledra::Date(2011, 1, 10));
    EXPECT_FALSE(search.test);
    EXPECT_EQ(search.date_text, "11/01/10");

    auto s = GoodInspect();
    s.entry_args[1] = VariableParameter;
    s.commission = 0.1;
    s.hold = 1;
    s.exit_path = "exit.lqs";
    StoreInspectSettings(profile, s);
    // The length of the period is remembered in months rather than as two dates.
    EXPECT_EQ(profile.get_int(ProfileSection, "InspectMonths", 0), 36);
    // Entry names count from 1, so entry_args[1] is stored as EntryArg2.
    EXPECT_EQ(profile.get_string(ProfileSection, "EntryArg2"), "-1.797693134862316e+308");
    InspectSettings back;
    LoadInspectSettings(profile, back, ledra::Date(2011, 1, 10));
    EXPECT_EQ(VariableRealText(back.entry_args[1]), "?");
    EXPECT_EQ(back.commission, 0.1);
    EXPECT_EQ(back.exit_path, "exit.lqs");
    EXPECT_EQ(back.hold, 1);
    EXPECT_EQ(back.entry_indicator, 2);
    // The start is worked out as 36 months before the latest day, which gives the 10th and not the
    // 15th that was entered.
    EXPECT_EQ(back.first_text, "08/01/10");
}

TEST(SearchDialogCombosTest, PriceListMapsIds) {
    IndicatorComboBoxForInspect combo;
    combo.SetCurSel(5);
    EXPECT_EQ(combo.GetItem(5), "期間安値");
    // Exchange(true) turns the chosen position into an indicator id; Exchange(false) goes the
    // other way and selects the position of the id.
    combo.Exchange(true);
    EXPECT_EQ(combo.GetIndex(), indicator::PeriodLow);
    EXPECT_EQ(combo.GetEntry(), &IndicatorCatalog[indicator::PeriodLow]);
    struct Case {
        int id, position, saved;
    };
    // An id without a place in the price list selects nothing, and saving after that yields -1
    // instead of the old id.
    for (const Case c :
         {Case{indicator::High, 1, indicator::High}, Case{indicator::BollingerBand, 8, indicator::BollingerBand},
          Case{indicator::Divergence, -1, -1}, Case{-1, -1, -1}, Case{indicator::FourPrices, -1, -1}}) {
        combo.SetIndex(c.id);
        combo.Exchange(false);
        EXPECT_EQ(combo.GetCurSel(), c.position) << c.id;
        combo.Exchange(true);
        EXPECT_EQ(combo.GetIndex(), c.saved) << c.id;
    }
    combo.SetCurSel(0);
    // The default parameter depends on the row: "-1" for position 0 and "1" for position 1.
    EXPECT_EQ(combo.ParametersAfterChange(0)->edits[0].text, "-1");
    combo.SetCurSel(1);
    EXPECT_EQ(combo.ParametersAfterChange(0)->edits[0].text, "1");
    // The exit list words its rows differently from the entry list.
    EXPECT_EQ(IndicatorComboBoxForInspect(true).GetItem(4), "終期間高値");

    IndicatorComboBoxForSearch search;
    EXPECT_EQ(search.GetCount(), SearchListSize());
    // A chart-only row has no place in the list.
    search.SetIndex(indicator::OptionFairValue);
    search.Exchange(false);
    EXPECT_EQ(search.GetCurSel(), -1);
    // The first user indicator's place, with none registered.
    search.SetIndex(IndicatorCount);
    search.Exchange(false);
    EXPECT_EQ(search.GetCurSel(), -1) << "no user indicator is registered";
    // Saving with nothing selected replaces the unregistered id by -1.
    search.Exchange(true);
    EXPECT_EQ(search.GetIndex(), -1);
    // Every row the list offers is saved as its id.
    for (int position = 0; position < SearchListSize(); ++position) {
        search.SetCurSel(position);
        search.Exchange(true);
        EXPECT_EQ(search.GetIndex(), SearchListId(position)) << position;
        // Loading the saved id has to lead back to the same position, so no two rows may share an
        // id.
        search.Exchange(false);
        EXPECT_EQ(search.GetCurSel(), position);
    }
}

} // namespace
} // namespace chart::search_dialogs
