// What the frame's windows decide without the toolkit: the parameter dialogs' entries and titles,
// the picker's grid and choices, and the route of each analysis.
#include "engine/parameter_entry.h"
#include "engine/picker_grid.h"
#include "engine/route.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace swellmark {
namespace {

// Picks the confirm function that a table row goes through. MovingAverages rows need three fields,
// the other two kinds need two.
enum class Dialog { MovingAverages, MovingAverage, WaveParameters };

// Gives all the dialogs one shape for the tables below. An empty result means that the entries
// were accepted. The vector must hold as many fields as the chosen function reads, as nothing here
// checks its size.
std::optional<EntryRefusal> confirm(SwellState& state, Dialog dialog, const std::vector<std::string>& fields) {
    switch (dialog) {
    case Dialog::MovingAverages:
        return ConfirmMovingAverages(state, fields[0], fields[1], fields[2]);
    case Dialog::MovingAverage:
        return ConfirmMovingAverage(state, fields[0], fields[1]);
    case Dialog::WaveParameters:
        break;
    }
    return ConfirmWaveParameters(state, fields[0], fields[1]);
}

TEST(ParameterEntry, TitlesFromTheFieldsOrTheirDefaults) {
    // Numbers in a title keep a place for the sign, so 20 gives " 20" and -10 gives "-10", and 0.5
    // loses its zero and gives " .5". An empty day count means 200 in the moving-average titles
    // but all days in the wave titles; "0" or unreadable text means all days in both. Type 3 shows
    // no day count.
    struct Case {
        Dialog dialog;
        int type;
        std::vector<std::string> fields;
        const char* title;
    } cases[] = {
        {Dialog::MovingAverages, 1, {"", "", ""}, "日足ローソク足と 25・ 200日移動平均線（ 200立会日数表示）"},
        {Dialog::MovingAverages, 2, {"", "", ""}, " 25・ 200日移動平均からの日足乖離率曲線（ 200立会日数表示）"},
        {Dialog::MovingAverages, 1, {"12.5", "13.5", "0"}, "日足ローソク足と 12・ 14日移動平均線（全立会日数表示）"},
        {Dialog::MovingAverage, 3, {"", "50"}, " 25日移動平均からの日足乖離率の分布"},
        {Dialog::MovingAverage, 4, {"10", "abc"}, "対数日足ローソク足（全立会日数表示）"},
        {Dialog::MovingAverage, 4, {"", ""}, "対数日足ローソク足（ 200立会日数表示）"},
        {Dialog::WaveParameters, 5, {"", ""}, " 25％ＴＷ天底付き折れ線グラフ（全立会日数表示）"},
        {Dialog::WaveParameters, 6, {"20", "250"}, " 20％ＴＷ変化率曲線（ 250立会日数表示）"},
        {Dialog::WaveParameters, 7, {"abc", "abc"}, " 25％ＴＷ変化率の分布（全立会日数表示）"},
        {Dialog::WaveParameters, 8, {"0.5", "0"}, " .5％ＴＷ天底変化率の分布（全立会日数表示）"},
        {Dialog::WaveParameters, 5, {"12.5", ""}, " 12.5％ＴＷ天底付き折れ線グラフ（全立会日数表示）"},
        {Dialog::WaveParameters, 6, {"-10", "100"}, "-10％ＴＷ変化率曲線（ 100立会日数表示）"},
    };
    for (const auto& c : cases) {
        auto state = std::make_unique<SwellState>();
        state->AnalysisType = static_cast<std::int16_t>(c.type);
        // Stands for the title left by the menu; confirming must replace all of it.
        state->AnalysisTitle = "メニューの題";
        EXPECT_EQ(confirm(*state, c.dialog, c.fields), std::nullopt) << c.title;
        EXPECT_EQ(state->AnalysisTitle, c.title);
        // Confirming again rebuilds the title from scratch.
        confirm(*state, c.dialog, c.fields);
        EXPECT_EQ(state->AnalysisTitle, c.title);
    }
}

TEST(ParameterEntry, ValuesTakenFromTheFields) {
    auto state = std::make_unique<SwellState>();
    state->AnalysisType = 1;
    ASSERT_EQ(ConfirmMovingAverages(*state, "", "", ""), std::nullopt);
    EXPECT_EQ(state->ShortMADays, 25);
    EXPECT_EQ(state->LongMADays, 200);
    EXPECT_EQ(state->ScreenDaysInput, 200);
    // Halves round to the even number: 12.5 gives 12, while 13.5 gives 14. A day count of 0 is
    // stored as it is and stands for all days.
    ASSERT_EQ(ConfirmMovingAverages(*state, "12.5", "13.5", "0"), std::nullopt);
    EXPECT_EQ(state->ShortMADays, 12);
    EXPECT_EQ(state->LongMADays, 14);
    EXPECT_EQ(state->ScreenDaysInput, 0);

    state->AnalysisType = 3;
    ASSERT_EQ(ConfirmMovingAverage(*state, "", "50"), std::nullopt);
    EXPECT_EQ(state->MADays, 25);
    EXPECT_EQ(state->ScreenDaysInput, 50);

    // An empty, zero or unreadable rate becomes 25, and an empty or unreadable day count becomes 0
    // here, not the 200 of the moving averages. Negative rates are kept. 199.9 and 32767 lie just
    // inside the limits. The fraction is the percentage over 100, so 12.5 gives 0.125.
    struct Case {
        const char* rate;
        const char* days;
        float percent;
        float fraction;
        std::int16_t screen_days;
    } waves[] = {
        {"", "", 25, 0.25f, 0},      {"0", "abc", 25, 0.25f, 0},
        {"abc", "0", 25, 0.25f, 0},  {"12.5", "250", 12.5f, 0.125f, 250},
        {"-30", "7", -30, -0.3f, 7}, {"199.9", "32767", 199.9f, 1.999f, 32767},
    };
    state->AnalysisType = 5;
    for (const auto& c : waves) {
        ASSERT_EQ(ConfirmWaveParameters(*state, c.rate, c.days), std::nullopt) << c.rate;
        EXPECT_EQ(state->WaveRatePercent, c.percent) << c.rate;
        EXPECT_EQ(state->WaveRate, c.fraction) << c.rate;
        EXPECT_EQ(state->ScreenDaysInput, c.screen_days) << c.rate;
    }
}

TEST(ParameterEntry, OverReactionRatesKeepNegativeValuesAndRefuseAWaveRateOf200) {
    // The wave rate falls back to 25 and the reaction rate to 60, for empty text as well as for
    // "0" or "abc". A minus sign is no reason to refuse either of them.
    struct Case {
        const char* wave;
        const char* reaction;
        float wave_percent;
        float reaction_percent;
    } cases[] = {
        {"", "", 25, 60}, {"abc", "0", 25, 60}, {"20", "-30", 20, -30}, {"-5", "12.5", -5, 12.5f}, {"199", "", 199, 60},
    };
    for (const auto& c : cases) {
        auto state = std::make_unique<SwellState>();
        state->AnalysisTitle = "題";
        ASSERT_EQ(ConfirmReactionRates(*state, c.wave, c.reaction), std::nullopt) << c.wave;
        EXPECT_EQ(state->WaveRatePercent, c.wave_percent) << c.wave;
        EXPECT_EQ(state->WaveRate, c.wave_percent / 100) << c.wave;
        EXPECT_EQ(state->ReactionRatePercent, c.reaction_percent) << c.reaction;
        // Unlike the other confirm functions, this one leaves the title alone.
        EXPECT_EQ(state->AnalysisTitle, "題");
    }
    // 200 is the first rate refused, and 1e39 is more than a float can hold. The reaction rate of
    // 50 would be accepted, yet the old 8 must stay: nothing is stored when one entry is refused.
    for (const char* refused : {"200", "1e39"}) {
        auto state = std::make_unique<SwellState>();
        state->WaveRatePercent = 9;
        state->ReactionRatePercent = 8;
        EXPECT_EQ(ConfirmReactionRates(*state, refused, "50"), (EntryRefusal{1, WaveRateRefused}));
        EXPECT_EQ(state->WaveRatePercent, 9);
        EXPECT_EQ(state->ReactionRatePercent, 8);
    }
}

TEST(ParameterEntry, EntriesTheChartsCannotUseAreRefusedAndChangeNothing) {
    // The number in a refusal is the field's place, counted from one. A period of "0" is refused
    // where an empty one takes the default, and "0.4" is refused because it rounds to 0. 32768 is
    // one more than a 16-bit day count holds.
    struct Case {
        Dialog dialog;
        std::vector<std::string> fields;
        EntryRefusal refusal;
    } cases[] = {
        {Dialog::MovingAverages, {"0", "", ""}, {1, PeriodRefused}},
        {Dialog::MovingAverages, {"abc", "", ""}, {1, PeriodRefused}},
        {Dialog::MovingAverages, {"25", "8194", ""}, {2, PeriodRefused}},
        {Dialog::MovingAverages, {"25", "-3", ""}, {2, PeriodRefused}},
        {Dialog::MovingAverages, {"25", "99999", ""}, {2, PeriodRefused}},
        {Dialog::MovingAverages, {"25", "200", "-1"}, {3, ScreenDaysRefused}},
        {Dialog::MovingAverages, {"25", "200", "32768"}, {3, ScreenDaysRefused}},
        {Dialog::MovingAverage, {"0.4", "10"}, {1, PeriodRefused}},
        {Dialog::MovingAverage, {"10", "1e9"}, {2, ScreenDaysRefused}},
        {Dialog::WaveParameters, {"200", ""}, {1, WaveRateRefused}},
        {Dialog::WaveParameters, {"250", "10"}, {1, WaveRateRefused}},
        {Dialog::WaveParameters, {"1e39", ""}, {1, WaveRateRefused}},
        {Dialog::WaveParameters, {"-1e39", ""}, {1, WaveRateRefused}},
        {Dialog::WaveParameters, {"25", "-5"}, {2, ScreenDaysRefused}},
    };
    for (const auto& c : cases) {
        auto state = std::make_unique<SwellState>();
        // A type that belongs to the dialog, so that the refusal comes from the entry and not from
        // a mismatch.
        state->AnalysisType = c.dialog == Dialog::WaveParameters ? 6 : c.dialog == Dialog::MovingAverage ? 4 : 2;
        state->AnalysisTitle = "前の題";
        // The seeds differ from the values that the good fields in these rows would store, so a
        // partly applied entry shows up.
        state->ShortMADays = 5;
        state->LongMADays = 6;
        state->MADays = 7;
        state->ScreenDaysInput = 8;
        state->WaveRatePercent = 9;
        state->WaveRate = 0.09f;
        auto before = std::make_unique<SwellState>(*state);
        EXPECT_EQ(confirm(*state, c.dialog, c.fields), c.refusal) << c.fields[0] << " " << c.fields[1];
        // Compares three values in one go, starting at ShortMADays. This covers LongMADays and
        // MADays as long as the state declares them right after it with the same size.
        EXPECT_EQ(std::memcmp(&state->ShortMADays, &before->ShortMADays, sizeof state->ShortMADays * 3), 0);
        EXPECT_EQ(state->AnalysisTitle, before->AnalysisTitle);
        EXPECT_EQ(state->ScreenDaysInput, before->ScreenDaysInput);
        EXPECT_EQ(state->WaveRatePercent, before->WaveRatePercent);
        EXPECT_EQ(state->WaveRate, before->WaveRate);
    }
}

// A list of `count` stocks: codes 1001…, names "銘柄1"….
std::unique_ptr<SwellState> listed(int count) {
    auto state = std::make_unique<SwellState>();
    for (int i = 1; i <= count; ++i) {
        state->ListCodes.push_back(std::to_string(1000 + i));
        state->ListNames.push_back("銘柄" + std::to_string(i));
    }
    // The count is a member of its own and has to be kept in step with the two lists.
    state->ListCount = static_cast<std::int16_t>(count);
    return state;
}

TEST(PickerGrid, RowsHeadersAndCells) {
    // One header row plus one row for each eight stocks begun: 9 stocks need 1 + 2 = 3 rows, 4000
    // need 1 + 500.
    struct Rows {
        int stocks, rows;
    } rows[] = {{0, 1}, {1, 2}, {8, 2}, {9, 3}, {16, 3}, {17, 4}, {4000, 501}};
    for (const auto& r : rows)
        EXPECT_EQ(picker_rows(r.stocks), r.rows) << r.stocks;

    auto state = listed(9);
    std::vector<std::string> cells = picker_cells(*state);
    ASSERT_EQ(cells.size(), 3u * PickerColumns);
    // The cells come as one list, row after row, so (2, 1) is at 2 * PickerColumns + 1.
    auto cell = [&](int row, int column) { return cells[row * PickerColumns + column]; };
    EXPECT_EQ(cell(0, 0), "");
    EXPECT_EQ(cell(0, 1), "1");
    EXPECT_EQ(cell(0, 8), "8");
    // A row's label is the number of stocks before it, so label plus column header gives the
    // stock's number: 8 + 1 is stock 9 in cell (2, 1).
    EXPECT_EQ(cell(1, 0), " 0");
    EXPECT_EQ(cell(2, 0), " 8");
    EXPECT_EQ(cell(1, 1), "1001 銘柄1");
    EXPECT_EQ(cell(1, 8), "1008 銘柄8");
    EXPECT_EQ(cell(2, 1), "1009 銘柄9");
    // The last row is filled up with empty cells, so that the list still covers the whole grid.
    for (int c = 2; c <= 8; ++c)
        EXPECT_EQ(cell(2, c), "") << c;
    EXPECT_EQ(picker_cell_text(*listed(17), {3, 0}), " 16");
    EXPECT_EQ(picker_cells(*listed(0)), (std::vector<std::string>{"", "1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST(PickerGrid, StocksAndTheirCells) {
    // Stock n sits in row (n - 1) / 8 + 1, column (n - 1) % 8 + 1: for 17 that is row 3, column 1.
    // The two functions must undo each other, so each pair is checked both ways.
    struct Case {
        int stock;
        GridCell cell;
    } cases[] = {{1, {1, 1}}, {8, {1, 8}}, {9, {2, 1}}, {16, {2, 8}}, {17, {3, 1}}, {4000, {500, 8}}};
    for (const auto& c : cases) {
        EXPECT_EQ(cell_of(c.stock), c.cell) << c.stock;
        EXPECT_EQ(stock_at(c.cell), c.stock) << c.stock;
    }
}

TEST(PickerGrid, CountLabelAndChosenStock) {
    EXPECT_EQ(picker_count_text(*listed(9)), "データベース内銘柄数＝9");
    // Thousands are parted by a comma, and an empty list shows no number at all, not a zero.
    EXPECT_EQ(picker_count_text(*listed(1234)), "データベース内銘柄数＝1,234");
    EXPECT_EQ(picker_count_text(*listed(0)), "データベース内銘柄数＝");
    EXPECT_EQ(chosen_stock_text(*listed(9)), "1001 銘柄1");
    // An empty list has no chosen stock to show.
    EXPECT_EQ(chosen_stock_text(*listed(0)), "");
}

TEST(PickerGrid, AClickChoosesOnlyAListedStock) {
    // With nine stocks, row 2 holds one of them. Cell (2, 2) would be stock 10 and (3, 1) stock
    // 17, so neither is listed, and row 0 and column 0 are headers. A click on any of these leaves
    // the index at the 3 set before it.
    struct Case {
        GridCell cell;
        bool chosen;
        std::int16_t index;
    } cases[] = {
        {{2, 1}, true, 9},  {{1, 5}, true, 5},  {{2, 2}, false, 3},
        {{0, 1}, false, 3}, {{1, 0}, false, 3}, {{3, 1}, false, 3},
    };
    for (const auto& c : cases) {
        auto state = listed(9);
        state->ChosenIndex = 3;
        EXPECT_EQ(choose_stock_at(*state, c.cell), c.chosen) << c.cell.row << "," << c.cell.column;
        EXPECT_EQ(state->ChosenIndex, c.index);
        if (c.chosen) {
            EXPECT_EQ(state->ChosenCode, std::to_string(1000 + c.index));
            // Three characters and seven spaces: the padding counts characters, not bytes.
            EXPECT_EQ(state->ChosenName, "銘柄" + std::to_string(c.index) + "       "); // ten characters
        }
    }
}

TEST(PickerGrid, OtherStockGoesRoundTheList) {
    // The step after the last stock, 9, leads to 1 again. With back_to_first set, the place it
    // starts from does not matter.
    struct Case {
        std::int16_t from;
        bool back_to_first;
        std::int16_t to;
    } cases[] = {{1, false, 2}, {8, false, 9}, {9, false, 1}, {5, true, 1}};
    for (const auto& c : cases) {
        auto state = listed(9);
        state->ChosenIndex = c.from;
        move_to_next_stock(*state, c.back_to_first);
        EXPECT_EQ(state->ChosenIndex, c.to);
        EXPECT_EQ(state->ChosenCode, std::to_string(1000 + c.to));
    }
    auto state = listed(9);
    // Index 1 is the first stock, the one that the step on from 9 reaches: the lists count from
    // one.
    state->ListNames[1] = "極洋";
    state->ChosenIndex = 9;
    move_to_next_stock(*state, false);
    EXPECT_EQ(state->ChosenName, "極洋        ");
}

TEST(PickerGrid, ConfirmingTakesTheChosenStockAgain) {
    auto state = listed(9);
    // The stale code below must give way to the one looked up by the index, 1004 for stock 4.
    state->ChosenIndex = 4;
    state->ChosenCode = "古い";
    EXPECT_TRUE(take_chosen_stock(*state));
    EXPECT_EQ(state->ChosenCode, "1004");
    // Nothing to load from an empty list.
    auto empty = listed(0);
    EXPECT_FALSE(take_chosen_stock(*empty));
    EXPECT_EQ(empty->ChosenCode, "");

    // An input of 0 takes the number of days there are, 50. Another input stays as it is, even 200
    // where there are just 50 days.
    struct Days {
        std::int16_t input, day_count, screen_days;
    } days[] = {{200, 50, 200}, {0, 50, 50}};
    for (const auto& d : days) {
        state->ScreenDaysInput = d.input;
        state->DayCount = d.day_count;
        set_screen_days(*state);
        EXPECT_EQ(state->ScreenDays, d.screen_days);
    }
}

TEST(Route, EachAnalysisFromTheMenuToItsResult) {
    // Types 9 and 11 share both their windows, and so do 10 and 12, so the windows alone do not
    // tell a fall from a rise; the type has to go along with them.
    struct Case {
        int type;
        const char* title;
        const char* first;
        const char* result;
    } cases[] = {
        {1, "日足ローソク足と長短期移動平均線", "CNDRO1", "ROSOKA"},
        {2, "長短期移動平均線からの日足乖離率曲線", "CNDRO1", "ROSOKB"},
        {3, "移動平均からの日足乖離率の分類", "CNDROS", "ROSOKC"},
        {4, "対数日足ローソク足", "CNDROS", "ROSOKD"},
        {5, "ＴＷ天底付き日足折れ線グラフ", "CNDTWR", "TWOREA"},
        {6, "日足ＴＷ変化率曲線", "CNDTWR", "TWOREB"},
        {7, "日足ＴＷ変化率の分布", "CNDTWR", "TWOREC"},
        {8, "全銘柄のＴＷ天底の分布", "CNDTWR", "TWORED"},
        {9, "下げ過剰反応の発生状況", "CNDAPP", "APPEAR"},
        {10, "日付指定下げ過剰反応銘柄表示", "CALEND", "MAKLST"},
        {11, "上げ過剰反応の発生状況", "CNDAPP", "APPEAR"},
        {12, "日付指定上げ過剰反応銘柄表示", "CALEND", "MAKLST"},
    };
    for (const auto& c : cases) {
        const AnalysisRoute* route = route_of(c.type);
        ASSERT_NE(route, nullptr);
        EXPECT_STREQ(route->title, c.title);
        EXPECT_STREQ(route->first_window, c.first);
        EXPECT_STREQ(route->result_window, c.result);
        // From type 9 on the menu sets the picker's caption; for the types below it does not.
        EXPECT_EQ(menu_sets_picker_caption(c.type), c.type >= 9);
    }
    // The types run from 1 to 12, and the numbers on either side have no route.
    EXPECT_EQ(route_of(0), nullptr);
    EXPECT_EQ(route_of(13), nullptr);
}

TEST(Route, ParameterButtonsLeadBackToTheDialog) {
    // The titles for types 2, 3 and 8 are worded differently from those in the menu's table above,
    // so the two sets cannot be merged without changing what the user sees.
    struct Picker {
        int type;
        const char* title;
        const char* dialog;
    } pickers[] = {
        {1, "日足ローソク足と長短期移動平均線", "CNDRO1"},
        {2, "長短期移動平均からの日足乖離率曲線", "CNDRO1"},
        {3, "移動平均からの日足乖離率の分布", "CNDROS"},
        {4, "対数日足ローソク足", "CNDROS"},
        {5, "ＴＷ天底付き日足折れ線グラフ", "CNDTWR"},
        {6, "日足ＴＷ変化率曲線", "CNDTWR"},
        {7, "日足ＴＷ変化率の分布", "CNDTWR"},
        {8, "CD-R内全銘柄のＴＷ天底変化率の分布", "CNDTWR"},
    };
    for (const auto& p : pickers) {
        auto back = picker_parameter_return(p.type);
        ASSERT_TRUE(back) << p.type;
        EXPECT_STREQ(back->title, p.title);
        EXPECT_STREQ(back->dialog, p.dialog);
    }
    // Type 9 has no way back from the picker to a parameter dialog, although its result window has
    // one.
    EXPECT_FALSE(picker_parameter_return(9));

    // Looked up by the window's name, not by the analysis type. The title for ROSOKB differs again
    // from both the menu's and the picker's wording for type 2.
    struct Result {
        const char* window;
        const char* title; // nothing: the title stays
        const char* dialog;
    } results[] = {
        {"ROSOKA", "日足ローソク足と長短期移動平均線", "CNDRO1"},
        {"ROSOKB", "移動平均からの日足乖離率曲線", "CNDRO1"},
        {"ROSOKC", "移動平均からの日足乖離率の分布", "CNDROS"},
        {"ROSOKD", "対数日足ローソク足", "CNDROS"},
        {"TWOREA", nullptr, "CNDTWR"},
        {"TWOREB", nullptr, "CNDTWR"},
        {"TWOREC", nullptr, "CNDTWR"},
        {"TWORED", nullptr, "CNDTWR"},
        {"APPEAR", nullptr, "CNDAPP"},
        {"MAKLST", nullptr, "CALEND"},
    };
    for (const auto& r : results) {
        auto back = result_parameter_return(r.window);
        // Stops the test when there is no answer, because the lines below read through it.
        ASSERT_TRUE(back) << r.window;
        if (r.title)
            EXPECT_STREQ(back->title, r.title);
        else
            EXPECT_EQ(back->title, nullptr);
        EXPECT_STREQ(back->dialog, r.dialog);
    }
    // A window that is not in the table gives an empty answer.
    EXPECT_FALSE(result_parameter_return("WAITAP"));
}

} // namespace
} // namespace swellmark
