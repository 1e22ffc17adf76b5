// The two-stock spread builder over a five-day market ("AAA" 1301, "BBB" 7203): the legs' closes
// scaled in the first pane, their spread in the second, the title, and a leg no series can show.
#include "shell/spread_chart.h"

#include "model/tests/chart_doc_fakes.h"
#include "selection/name_selection_page_window.h"

#include <platform/ui/command_ids.h>
#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/textctrl.h>

namespace chart {
namespace {

// Builds documents whose series come from the real factory, while recording each definition the
// builder asks for.
class SpreadChart : public ::testing::Test {
protected:
    test::ChartPreferences preferences;
    // Built from the preferences, so it has to be declared after them.
    PriceSources sources{preferences};
    test::ChartHost host;
    std::vector<SeriesDefinition> made;
    // When set, the third series requested is refused; the builder asks for the two legs first, so
    // that is the spread itself.
    bool refuse = false;

    // The maker keeps a pointer to the fixture, so the document must not outlive it.
    std::unique_ptr<ChartDoc> Document() {
        SeriesMaker factory = FactorySeriesMaker(sources, preferences, nullptr);
        return std::make_unique<ChartDoc>(
            preferences, host, [this, factory](const SeriesDefinition& d, int step, ledra::SequenceSet& set) {
                // Recorded before the check, so the third request already sees a count of three
                // and a refused definition is still listed.
                made.push_back(d);
                return refuse && made.size() == 3 ? nullptr : factory(d, step, set);
            });
    }
    // Reset comes first so that the fields not set here hold their reset values; p1 is the
    // multiplier of the first stock and p2 that of the second.
    static SeriesDefinition LegsOf(const char* first, double m1, const char* second, double m2) {
        SeriesDefinition legs;
        legs.Reset();
        legs.instrument.code = ledra::StockCode(first);
        legs.second.code = ledra::StockCode(second);
        legs.p1 = m1;
        legs.p2 = m2;
        return legs;
    }
};

// A leg's series carries its multiplier in p2 and has no second code, while the spread carries
// both codes and both multipliers. With multipliers 1 and 2 a mix-up of the two would show.
TEST_F(SpreadChart, BuildsTheLegsPaneAndTheSpreadPane) {
    const SeriesDefinition legs = LegsOf("1301", 1, "7203", 2);
    auto document = Document();
    ASSERT_EQ(BuildSpreadChart(*document, legs), 0);
    ASSERT_EQ(made.size(), 3u);
    struct Expected {
        int id;
        const char* code;
        const char* second;
        double p1, p2;
    };
    const Expected expected[] = {{5, "1301", "", 0, 1}, {5, "7203", "", 0, 2}, {46, "1301", "7203", 1, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i].id, expected[i].id) << i;
        EXPECT_STREQ(made[i].instrument.code.c_str(), expected[i].code) << i;
        EXPECT_STREQ(made[i].second.code.c_str(), expected[i].second) << i;
        EXPECT_EQ(made[i].p1, expected[i].p1) << i;
        EXPECT_EQ(made[i].p2, expected[i].p2) << i;
    }
    ASSERT_EQ(document->pending().PaneCount(), 2);
    EXPECT_EQ(document->pending().SeriesCount(0), 2);
    EXPECT_EQ(document->pending().SeriesCount(1), 1);
    EXPECT_EQ(host.title, "AAA - BBB サヤチャート");
    EXPECT_TRUE(host.modified);
}

TEST_F(SpreadChart, OneCodeTwiceTakesItsNameOnce) {
    const SeriesDefinition legs = LegsOf("1301", 1, "1301", 1);
    auto document = Document();
    ASSERT_EQ(BuildSpreadChart(*document, legs), 0);
    EXPECT_EQ(host.title, "AAA サヤチャート");
}

// Both legs succeed and the spread fails: the builder returns -1 and the host is not told of a
// modification.
TEST_F(SpreadChart, FailsWhenASeriesCannotBeMade) {
    const SeriesDefinition legs = LegsOf("1301", 1, "7203", 2);
    refuse = true;
    auto document = Document();
    EXPECT_EQ(BuildSpreadChart(*document, legs), -1);
    EXPECT_FALSE(host.modified);
}

// Runs the real property sheet, with a scripted function in place of the user. The wx session is
// started once for the whole suite because the pages need live controls.
class SpreadSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_support::start_wx_in_process("lumet_spread_chart_tests");
        ASSERT_TRUE(testing_support::wx_in_process_running());
    }
    static void TearDownTestSuite() { testing_support::end_wx_in_process(); }

    // One showing of the sheet: the two legs' codes typed, then OK (or Cancel without codes).
    static std::function<int(platform::ui::PropertySheet&)>
    Legs(std::vector<std::pair<std::string, std::string>> shows) {
        // The position in the script lives in the mutable lambda, so each showing takes the next
        // pair of codes. Once the pairs are used up it answers Cancel, which also ends a loop that
        // would go on showing the sheet.
        return [shows, index = std::size_t(0)](platform::ui::PropertySheet& sheet) mutable {
            if (index == shows.size()) return int(wxID_CANCEL);
            const auto& [first, second] = shows[index++];
            sheet.BeginRun();
            for (int page = 0; page < 2; ++page) {
                sheet.SetActivePage(page);
                auto* code = dynamic_cast<wxTextCtrl*>(
                    sheet.GetActivePage()->FindWindow(platform::ui::wx_id(selection::page_ids::Code)));
                EXPECT_TRUE(code);
                if (code) code->SetValue(page == 0 ? first : second);
                // Leaving the page must succeed with any code typed, even an unknown one; the legs
                // are judged only after the sheet closes.
                EXPECT_TRUE(sheet.GetActivePage()->OnKillActive()) << page;
            }
            EXPECT_TRUE(sheet.Confirm());
            return int(wxID_OK);
        };
    }
    const platform::Profile profile{"LumetSpreadSheetTest"};
};

// Equal legs give a message and a second showing, where 1301 and 7203 are accepted. The unknown
// 9999 gives a message too, but its script has no second pair, so the next showing is cancelled
// and nothing is chosen.
TEST_F(SpreadSheet, EqualOrUnknownLegsShowTheSheetAgain) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> shows;
        bool chosen;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {{{"1301", "7203"}}, true, {}},
        {{{"1301", "1301"}, {"1301", "7203"}}, true, {"2つの銘柄が同じです。"}},
        {{{"1301", "9999"}}, false, {"指定した銘柄を読み込めません。"}},
    };
    for (const Case& c : cases) {
        testing_support::MessageBoxRecorder boxes;
        SeriesDefinition legs;
        EXPECT_EQ(AskSpreadLegs(nullptr, profile, Legs(c.shows), legs), c.chosen);
        std::vector<std::string> shown;
        for (const auto& box : boxes.boxes())
            shown.push_back(box.text);
        // Comparing the whole list also catches a box that was shown twice or not expected.
        EXPECT_EQ(shown, c.boxes);
        if (c.chosen) {
            EXPECT_STREQ(legs.instrument.code.c_str(), "1301");
            EXPECT_STREQ(legs.second.code.c_str(), "7203");
            // The script types no multipliers, so these are the values the sheet starts with.
            EXPECT_EQ(legs.p1, 1);
            EXPECT_EQ(legs.p2, 1);
        }
    }
}

} // namespace
} // namespace chart
