// The option pages' rules on the control model: the optimiser page's period and the ranges it
// refuses to leave with, the width presets, the lines page's presets, the optimiser summary and
// what the options command writes.
#include "dialog_fixture.h"

#include "rules/option_pages.h"

#include <common/instrument/control_model.h>

#include <filesystem>

namespace {

using common::instrument::ControlModel;
using morvid::OptimizeOptions;

class OptionPagesTest : public dialogs_test::DialogTest {};

TEST_F(OptionPagesTest, TheOptimiserPageShowsThePeriodAndKeepsABadRange) {
    using namespace morvid::optimize_page_ids;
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
    // A field outside its own range is named with its range; a range the fields make together
    // that cannot be searched only beeps.
    struct Refusal {
        std::string lowest, highest, increment;
        int radio;
        std::string years;
        bool leaves;
        std::string message = "";
    } cases[] = {
        {"50", "10000", "10", ThreeYears, "", true},
        {"100", "50", "10", ThreeYears, "", false},
        {"50", "100", "60", ThreeYears, "", false},
        {"50", "100", "50", LastYears, "", false},
        {"50", "100", "50", LastYears, "9", true},
        {"0", "100", "10", AllData, "", false, "項目[変動キザミ値]に入力できる数の範囲は 1～ 10000です。"},
        {"50", "10001", "10", AllData, "", false, "項目[変動キザミ値]に入力できる数の範囲は 1～ 10000です。"},
        // Stored in 16 bits, 70000 once came back as 4464.
        {"50", "10000", "70000", AllData, "", false, "項目[変動キザミの増分]に入力できる数の範囲は 1～ 10000です。"},
        {"50", "10000", "1x", AllData, "", false, "整数を入力してください。"},
    };
    int beeps = 0;
    for (const Refusal& c : cases) {
        ControlModel model;
        model.radio_group({ThreeYears, AllData, LastYears});
        OptimizeOptions options;
        morvid::CKizamiOptimizePage page(services_, model, options);
        model.on_click = [&](int id) { page.OnClicked(id); };
        page.OnInitPage();
        model.type(Lowest, c.lowest);
        model.type(Highest, c.highest);
        model.type(Increment, c.increment);
        model.click(c.radio);
        model.type(Years, c.years);
        EXPECT_EQ(page.OnKillActive(), c.leaves) << c.lowest << " " << c.highest << " " << c.increment;
        EXPECT_EQ(Boxes(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        beeps += c.leaves || !c.message.empty() ? 0 : 1;
        EXPECT_EQ(beeps_, beeps);
    }
}

TEST_F(OptionPagesTest, TheWidthPresetsAndTheOptionsCommandsWrites) {
    using namespace morvid::default_page_ids;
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
                                        options.years = 5;
                                        return true;
                                    }));
    EXPECT_EQ(profile_->DefaultDayWidth(-1), 256);
    int start_up = 1;
    profile_->AutoOpen(start_up, false);
    EXPECT_EQ(start_up, 0);
    OptimizeOptions stored;
    profile_->ProfileKizamiOptimize(stored, false);
    EXPECT_EQ(stored.years, 5);

    // With the settings store unwritable (its file a folder) the command reports the failure.
    std::filesystem::remove(dir_ + "/user.reg");
    std::filesystem::create_directory(dir_ + "/user.reg");
    EXPECT_FALSE(morvid::EditOptions(*profile_, 34200, [](int, int pages, OptimizeOptions&, int& width, int&) {
        EXPECT_EQ(pages, 4);
        width = 128;
        return true;
    }));
    std::filesystem::remove(dir_ + "/user.reg");
}

TEST_F(OptionPagesTest, AWidthThatIsNoIntegerKeepsTheDefaultsPage) {
    using namespace morvid::default_page_ids;
    int width = 70, start_up = 1;
    ControlModel model;
    morvid::CConfigDefaultPage page(services_, model, width, start_up);
    page.OnInitPage();
    for (const char* entry : {"", "x"}) {
        model.type(Width, entry);
        EXPECT_FALSE(page.OnKillActive()) << entry;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"整数を入力してください。"});
        EXPECT_EQ(model.focused(), Width);
        EXPECT_EQ(width, 70);
    }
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
    const morvid::OptimizeSummary summary = morvid::SummariseOptimizeOptions(services_, OptimizeOptions());
    EXPECT_EQ(summary.steps, "標準キザミ\r\n変動キザミ  50分の１～10000分の１　10毎\r\n");
    EXPECT_EQ(summary.period, "3年分");
    EXPECT_EQ(summary.tax, "源泉分離課税");
}

} // namespace
