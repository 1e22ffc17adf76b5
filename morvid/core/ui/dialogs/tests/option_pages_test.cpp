// The option pages' rules on the control model: the optimiser page's period, the fields it
// refuses to leave with (each named) and what it stores, the width presets, the lines page's
// presets, the optimiser summary and what the options command writes.
#include "dialog_fixture.h"

#include "rules/option_pages.h"

#include <common/instrument/control_model.h>

#include <filesystem>

namespace {

using common::instrument::ControlModel;
using morvid::OptimizeOptions;

class OptionPagesTest : public dialogs_test::DialogTest {};

TEST_F(OptionPagesTest, TheOptimiserPageShowsThePeriod) {
    using namespace morvid::optimize_page_ids;
    // A period of 3 or 10 years has a radio button of its own and leaves the years field empty and
    // disabled; another count, here 5, selects LastYears and appears in the field.
    struct Case {
        int years;
        int radio;
        std::string text;
    } shown[] = {{3, ThreeYears, ""}, {10, AllData, ""}, {5, LastYears, "5"}};
    for (const Case& c : shown) {
        ControlModel model;
        OptimizeOptions options;
        options.years = static_cast<std::uint8_t>(c.years);
        morvid::CKizamiOptimizePage page(services_, model, options);
        page.OnInitPage();
        EXPECT_TRUE(model.checked(c.radio)) << c.years;
        EXPECT_EQ(model.text(Years), c.text);
        EXPECT_EQ(model.enabled(Years), c.radio == LastYears);
        EXPECT_EQ(model.text(Lowest), "50");
    }
}

// Every field of the optimiser page refused empty, not a number, out of its range or crossed with
// its neighbour: each refusal names its field (and says what it takes), puts the focus on it and
// stores nothing; a range of N that cannot be searched also beeps. The settings file is the same
// byte for byte after the refused sheet is cancelled.
TEST_F(OptionPagesTest, EveryRefusalOfTheOptimiserPageNamesItsField) {
    using namespace morvid::optimize_page_ids;
    // One row is what the user enters and what leaving the page must then do. The first two rows
    // are accepted: 10 is well within 10000 - 50 = 9950, and 50 equals 100 - 50, the largest
    // increment that range allows. With 60 the same range is refused.
    struct Refusal {
        std::string lowest, highest, increment;
        int radio;
        std::string years;
        std::string message; // empty: the page is left
        int focus = 0;
        bool beeps = false;
    } cases[] = {
        {"50", "10000", "10", ThreeYears, "", ""},
        {"50", "100", "50", LastYears, "9", ""},
        {"", "100", "10", AllData, "", "項目[変動キザミ(最小)]には整数を入力してください。", Lowest},
        {"50", "", "10", AllData, "", "項目[変動キザミ(最大)]には整数を入力してください。", Highest},
        {"50", "100", "", AllData, "", "項目[変動キザミの増分]には整数を入力してください。", Increment},
        {"5O", "100", "10", AllData, "", "項目[変動キザミ(最小)]には整数を入力してください。", Lowest},
        {"50", "10000", "1x", AllData, "", "項目[変動キザミの増分]には整数を入力してください。", Increment},
        {"0", "100", "10", AllData, "", "項目[変動キザミ(最小)]に入力できる数の範囲は 1～ 10000です。", Lowest},
        {"50", "10001", "10", AllData, "", "項目[変動キザミ(最大)]に入力できる数の範囲は 1～ 10000です。", Highest},
        // Stored in 16 bits, 70000 once came back as 4464.
        {"50", "10000", "70000", AllData, "", "項目[変動キザミの増分]に入力できる数の範囲は 1～ 10000です。",
         Increment},
        {"50", "100", "50", LastYears, "", "項目[対象期間(直近の年数)]には整数を入力してください。", Years},
        {"50", "100", "50", LastYears, "11", "項目[対象期間(直近の年数)]に入力できる数の範囲は 1～ 10です。", Years},
        {"100", "50", "10", ThreeYears, "", "項目[変動キザミ(最大)]が項目[変動キザミ(最小)]より小さくなっています。",
         Highest, true},
        {"50", "100", "60", ThreeYears, "", "項目[変動キザミの増分]が最大と最小の差50より大きくなっています。",
         Increment, true},
    };
    // Taken once before the loop, so a write made by one row also shows in the rows after it.
    const std::string before = UserHive();
    for (const Refusal& c : cases) {
        const std::string row = c.lowest + " " + c.highest + " " + c.increment + " " + c.years;
        const int beeps = beeps_;
        // The callback's return value already means OK or cancel, so the page's own answer comes
        // out through this variable.
        bool left = false;
        OptimizeOptions edited;
        // The callback stands where the sheet would run: it drives the page on the options it is
        // handed and returns false for a cancel, so EditOptimizeOptions has to return false for
        // the accepted rows too.
        EXPECT_FALSE(morvid::EditOptimizeOptions(*profile_, edited, true,
                                                 [&](int, int, OptimizeOptions& options, int&, int&) {
                                                     ControlModel model;
                                                     model.radio_group({ThreeYears, AllData, LastYears});
                                                     morvid::CKizamiOptimizePage page(services_, model, options);
                                                     model.on_click = [&](int id) { page.OnClicked(id); };
                                                     page.OnInitPage();
                                                     model.type(Lowest, c.lowest);
                                                     model.type(Highest, c.highest);
                                                     model.type(Increment, c.increment);
                                                     // The years field is enabled only under LastYears,
                                                     // so the period is chosen before the years are
                                                     // typed.
                                                     model.click(c.radio);
                                                     model.type(Years, c.years);
                                                     // The checks under test run here. OnOK is not
                                                     // called, so an accepted row stores nothing either.
                                                     left = page.OnKillActive();
                                                     if (!left) {
                                                         EXPECT_EQ(model.focused(), c.focus) << row;
                                                     }
                                                     // The user cancels the sheet.
                                                     return false;
                                                 }))
            << row;
        EXPECT_EQ(left, c.message.empty()) << row;
        // A row expects just its own message, so Boxes() has to hand over the boxes shown so far
        // and forget them.
        EXPECT_EQ(Boxes(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message}) << row;
        // One beep for the two rows whose fields are each in range but contradict each other, none
        // for the others.
        EXPECT_EQ(beeps_ - beeps, c.beeps ? 1 : 0) << row;
        EXPECT_EQ(UserHive(), before) << row;
    }
}

// What the optimiser page stores is what it checked when it was left.
TEST_F(OptionPagesTest, TheOptimiserPageStoresWhatItChecked) {
    using namespace morvid::optimize_page_ids;
    ControlModel model;
    model.radio_group({ThreeYears, AllData, LastYears});
    OptimizeOptions options;
    morvid::CKizamiOptimizePage page(services_, model, options);
    model.on_click = [&](int id) { page.OnClicked(id); };
    page.OnInitPage();
    model.type(Lowest, "120");
    model.type(Highest, "9000");
    // 9000 - 120 = 8880: an increment of 10000 is inside 1 to 10000 but exceeds the difference and
    // is refused, while 8880 just fits.
    model.type(Increment, "10000");
    EXPECT_FALSE(page.OnKillActive());
    // Takes away the refusal's message, which this test does not compare.
    Boxes();
    model.type(Increment, "8880");
    model.click(LastYears);
    model.type(Years, "7");
    ASSERT_TRUE(page.OnKillActive());
    // OnOK writes into the options the page was constructed with, so they are compared only after
    // it, and it follows an OnKillActive that succeeded.
    page.OnOK();
    EXPECT_EQ(options.lowest_n, 120u);
    EXPECT_EQ(options.highest_n, 9000u);
    EXPECT_EQ(options.n_increment, 8880u);
    EXPECT_EQ(options.years, 7u);
}

TEST_F(OptionPagesTest, TheWidthPresetsAndTheOptionsCommandsWrites) {
    using namespace morvid::default_page_ids;
    // The callback gets the options, width and start_up by reference; returning true stands for OK
    // and lets EditOptions store what the callback left in them.
    EXPECT_TRUE(morvid::EditOptions(*profile_, 32794,
                                    [&](int caption, int pages, OptimizeOptions& options, int& width, int& start_up) {
                                        EXPECT_EQ(caption, 61448);
                                        EXPECT_EQ(pages, 7);
                                        EXPECT_EQ(width, 70);
                                        EXPECT_EQ(start_up, 1);
                                        ControlModel model;
                                        morvid::CConfigDefaultPage page(services_, model, width, start_up);
                                        model.on_click = [&](int id) { page.OnClicked(id); };
                                        page.OnInitPage();
                                        model.click(OneYear);
                                        EXPECT_EQ(model.text(Width), "256");
                                        model.click(StartUp);
                                        page.OnOK();
                                        // Set directly, without an optimiser page, to show that
                                        // the same command stores the optimiser options as well.
                                        options.years = 5;
                                        return true;
                                    }));
    EXPECT_EQ(profile_->DefaultDayWidth(-1), 256);
    // Starts at 1 so that the 0 expected below has to come from the profile.
    int start_up = 1;
    profile_->AutoOpen(start_up, false);
    EXPECT_EQ(start_up, 0);
    OptimizeOptions stored;
    // Default options hold 3 years, so the 5 has to come from the store.
    profile_->ProfileKizamiOptimize(stored, false);
    EXPECT_EQ(stored.years, 5);

    // With the settings store unwritable (its file a folder) the command reports the failure.
    std::filesystem::remove(dir_ + "/user.reg");
    std::filesystem::create_directory(dir_ + "/user.reg");
    // The callback still returns true, so the false comes from the failed write and not from a
    // cancel. This command opens 4 pages where 32794 opens 7.
    EXPECT_FALSE(morvid::EditOptions(*profile_, 34200, [](int, int pages, OptimizeOptions&, int& width, int&) {
        EXPECT_EQ(pages, 4);
        width = 128;
        return true;
    }));
    std::filesystem::remove(dir_ + "/user.reg");
}

TEST_F(OptionPagesTest, AWidthThatIsNoIntegerKeepsTheDefaultsPage) {
    using namespace morvid::default_page_ids;
    // The page writes to these variables on OK, so they are declared before it and outlive it.
    int width = 70, start_up = 1;
    ControlModel model;
    morvid::CConfigDefaultPage page(services_, model, width, start_up);
    page.OnInitPage();
    // An empty field and a non-number get the same refusal, and width keeps its 70.
    for (const char* entry : {"", "x"}) {
        model.type(Width, entry);
        EXPECT_FALSE(page.OnKillActive()) << entry;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"項目[表示幅]には整数を入力してください。"});
        EXPECT_EQ(model.focused(), Width);
        EXPECT_EQ(width, 70);
    }
    // A width that does not read stores nothing on OK either.
    page.OnOK();
    EXPECT_EQ(width, 70);
    Boxes();
    model.type(Width, "128");
    EXPECT_TRUE(page.OnKillActive());
    page.OnOK();
    EXPECT_EQ(width, 128);
}

TEST_F(OptionPagesTest, TheMonochromePresetChangesOnlyThePrintLines) {
    using namespace morvid::line_page_ids;
    const auto lines = morvid::LinePreset(MonochromePrinter);
    ASSERT_EQ(lines.size(), 3u);
    const std::uint32_t expected[][3] = {{3, 3, 0}, {4, 0, 0}, {5, 2, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].first, static_cast<int>(expected[i][0]));
        EXPECT_EQ(lines[i].second.style, expected[i][1]);
        EXPECT_EQ(lines[i].second.colour, expected[i][2]);
    }
    const auto screen = morvid::LinePreset(Standard);
    ASSERT_EQ(screen.size(), 3u);
    EXPECT_EQ(screen[0].second.colour, 0xFFFF00u);
    EXPECT_EQ(screen[1].second.colour, 0x0000FFu);
}

TEST_F(OptionPagesTest, TheSummaryOfTheDefaultOptions) {
    // The default options carry 50, 10000, an increment of 10 and 3 years; each line of the steps
    // text, the last included, ends in CRLF.
    const morvid::OptimizeSummary summary = morvid::SummariseOptimizeOptions(services_, OptimizeOptions());
    EXPECT_EQ(summary.steps, "標準キザミ\r\n変動キザミ  50分の１～10000分の１　10毎\r\n");
    EXPECT_EQ(summary.period, "3年分");
    EXPECT_EQ(summary.tax, "源泉分離課税");
}

} // namespace
