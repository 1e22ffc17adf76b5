// The stock open dialog and favourite choice on the control model: codes found by their text's
// beginning in any case, refused codes, and answers as code texts. The favourites by code text. The stock option pages: two
// width presets and a ten-year limit, the tax methods, the summary of the N range alone. The
// display-period dialog counting a code's own bars.
#include "stock_code_dialogs.h"
#include "stock_config_dialog.h"

#include "rules/option_pages.h"
#include "stock_charts.h"
#include "stock/data/stock_hiashi_data.h"
#include "core/docs/text_sink.h"
#include "stock/data/stock_code_tables.h"
#include "stock/settings/stock_profile.h"

#include <common/instrument/control_model.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace {

using namespace morvid::stock;
using namespace morvid::open_ids;
using common::instrument::ControlModel;

// Couples a dialog to its control model by hand: a change made in the model calls the dialog's
// handler, which writes its result back into the same model. The model is declared first because
// the dialog is constructed from it. The callbacks capture this, so an OpenRun has to stay where
// it was built.
struct OpenRun {
    ControlModel model;
    StockOpenDialog dialog;
    int splash_closed = 0;

    explicit OpenRun(const morvid::DialogServices& services) : dialog(services, model) {
        // The hook and the code table are in place before OnInitDialog runs. The first test
        // expects exactly one splash call as soon as construction ends, so a hook set later would
        // miss it.
        dialog.close_splash = [this] { ++splash_closed; };
        dialog.code_table = StockCodeTables::Load();
        model.on_text = [this](int id) { dialog.OnTextChange(id); };
        model.on_selection = [this](int id) { dialog.OnSelectionChange(id); };
        dialog.OnInitDialog();
    }
    std::string Selected() {
        const int selected = model.selection(List);
        // A negative selection means no line is selected and reads as the empty text, so a case
        // can expect "" when nothing matches.
        return selected >= 0 ? model.item_text(List, selected) : std::string();
    }
};

class StockCodeDialogsTest : public ::testing::Test {
protected:
    std::shared_ptr<const StockCodeTables> codes_ = StockCodeTables::Load();
    morvid::DialogServices services_ = StockDialogServices(nullptr);
    // One recorder serves the whole test, so a loop that provokes boxes has to clear it between
    // passes or the counts add up.
    testing_support::MessageBoxRecorder boxes_;
};

TEST_F(StockCodeDialogsTest, TypingSelectsTheFirstCodeBeginningWithTheText) {
    // "a1" finds A123 although it is typed in lower case, and "13" finds the three-character code
    // 130. "Z" begins none of the codes, which must leave no line selected and an empty name.
    struct Case {
        const char* typed;
        std::string selected;
        std::string name;
    } cases[] = {
        {"72", "7203  トヨタ自動車", "トヨタ自動車"},
        {"a1", "A123  外国株", "外国株"},
        {"13", "130  小型株", "小型株"},
        {"Z", "", ""},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that a selection left by the previous text cannot pass
        // for a match.
        OpenRun run(services_);
        EXPECT_EQ(run.splash_closed, 1);
        run.model.type(CodeEdit, c.typed);
        EXPECT_EQ(run.Selected(), c.selected) << c.typed;
        EXPECT_EQ(run.model.text(Name), c.name) << c.typed;
    }
}

TEST_F(StockCodeDialogsTest, OkAnswersAListedCodeInUpperCaseAndRefusesAnyOther) {
    OpenRun run(services_);
    EXPECT_FALSE(run.dialog.OnOK()); // nothing typed: nothing happens
    EXPECT_TRUE(boxes_.boxes().empty());
    // "72" is enough to select 7203 in the list, as the test above shows, but OK wants a whole
    // code and refuses the mere beginning.
    for (const char* typed : {"72", "B9"}) {
        // Moves the focus away from the edit field, so that the check below cannot pass on focus
        // left there by the previous pass.
        run.model.focus(0);
        run.model.type(CodeEdit, typed);
        EXPECT_FALSE(run.dialog.OnOK());
        ASSERT_EQ(boxes_.boxes().size(), 1u);
        EXPECT_EQ(boxes_.boxes()[0].text, "銘柄コードが不正です。");
        EXPECT_EQ(boxes_.boxes()[0].icon, platform::MbIcon::Error);
        EXPECT_EQ(run.model.focused(), CodeEdit);
        boxes_.clear();
    }
    // The same dialog is used after two refusals, so a refusal must leave it able to accept a
    // later entry. The answer is the upper-case code, not the text as typed.
    run.model.type(CodeEdit, "a123");
    ASSERT_TRUE(run.dialog.OnOK());
    EXPECT_EQ(run.dialog.code(), "A123");

    // Picking a line writes its code; a double click opens it at once.
    OpenRun pick(services_);
    pick.model.choose(List, 0);
    EXPECT_EQ(pick.model.text(CodeEdit), "130");
    EXPECT_TRUE(pick.dialog.OnDoubleClick(List));
    EXPECT_EQ(pick.dialog.code(), "130");
}

TEST_F(StockCodeDialogsTest, TheFavouriteChoiceAnswersTheCodeText) {
    ControlModel model;
    StockFavouriteChoice choice(model, codes_, {"A123", "7203", ""});
    choice.OnInitDialog();
    ASSERT_EQ(model.item_count(morvid::favourite_ids::Choice), 3);
    EXPECT_EQ(model.item_text(morvid::favourite_ids::Choice, 1), "7203  トヨタ自動車");
    EXPECT_EQ(choice.OnOK(), "A123");
    model.choose(morvid::favourite_ids::Choice, 2);
    EXPECT_EQ(choice.OnOK(), "");
}

TEST_F(StockCodeDialogsTest, TheOptionPagesKeepTheWidthWithinTenYearsAndTakeTheTaxMethod) {
    using namespace morvid::default_page_ids;
    // One year is 256 bars, so the ten-year limit is 10 * 256 = 2560. Typing 3000 is cut to 2560
    // with a warning, while 2560 itself passes without one.
    struct Case {
        std::vector<int> clicks;
        std::string typed;
        int width;
        bool message;
    } cases[] = {
        {{}, "3000", 2560, true},  {{}, "2560", 2560, false}, {{ThreeMonths}, "", 70, false},
        {{OneYear}, "", 256, false}, {{SixMonths}, "", 300, false},
    };
    for (const Case& c : cases) {
        ControlModel model;
        // 300 is the width of neither preset, so the SixMonths case, which expects 300 again,
        // shows that this click changes nothing here.
        int width = 300, start_up = 1;
        morvid::CConfigDefaultPage page(services_, model, width, start_up);
        model.on_click = [&page](int id) { page.OnClicked(id); };
        page.OnInitPage();
        // An empty text means the field is left alone, so that case tests its clicks without any
        // typing.
        if (!c.typed.empty()) model.type(Width, c.typed);
        for (int id : c.clicks)
            model.click(id);
        page.OnOK();
        EXPECT_EQ(width, c.width) << c.typed;
        ASSERT_EQ(boxes_.boxes().size(), c.message ? 1u : 0u) << c.typed;
        if (c.message) {
            EXPECT_EQ(boxes_.boxes()[0].text, "1つのチャートに表示できる期間は最長10年です。");
            EXPECT_EQ(boxes_.boxes()[0].icon, platform::MbIcon::Warning);
        }
        boxes_.clear();
    }

    using namespace morvid::optimize_page_ids;
    // The method is the button's position in the group: withheld gives 0, declared 1 and none 2.
    // No click handler is wired here, so the choice reaches the options through the page's OnOK,
    // which takes it from the model.
    for (int tax : {0, 1, 2}) {
        ControlModel model;
        model.radio_group({TaxWithheld, TaxDeclared, TaxNone});
        morvid::OptimizeOptions options;
        morvid::CKizamiOptimizePage page(services_, model, options);
        page.OnInitPage();
        model.click(std::vector<int>{TaxWithheld, TaxDeclared, TaxNone}[static_cast<std::size_t>(tax)]);
        page.OnOK();
        EXPECT_EQ(options.tax_method, tax);
    }

    morvid::OptimizeOptions options;
    // The other options keep their initial values, because only the line built from these three
    // numbers is compared. That line ends with its own CR LF.
    options.lowest_n = 50;
    options.highest_n = 10000;
    options.n_increment = 10;
    EXPECT_EQ(morvid::SummariseOptimizeOptions(services_, options).steps, "50分の１～10000分の１　10毎\r\n");
}

TEST_F(StockCodeDialogsTest, TheDisplayPeriodCountsTheCodesOwnBars) {
    using namespace morvid::zoom_ids;
    PStockHiashiData data("7203");
    // The cases below read rows 100 and 199, so the data must reach at least that far before any
    // date is taken from it.
    ASSERT_GT(data.rows().size(), 200u);
    StockBarCalendar bars(data);
    const int to = morvid::STOCK_ZOOM_LAYOUT.to;
    auto text = [](ledra::Date d) { return morvid::ShortDateText(d.year(), d.month(), d.day()); };
    struct Case {
        // Both ends count: rows 100 to 199 are 199 - 100 + 1 = 100 bars. The period is a number of
        // this code's bars, not of calendar days.
        std::string from, to;
        int period;
    } cases[] = {
        {text(data.DateOfRow(100)), text(data.DateOfRow(199)), 100},
        // Before the first bar and after the last: every bar.
        {"04/12/01", "06/12/29", static_cast<int>(data.rows().size())},
    };
    for (const Case& c : cases) {
        ControlModel model;
        model.radio_group({ThreeMonths, OneYear, Custom});
        morvid::ZoomRules zoom(model, bars, "morvid", morvid::STOCK_ZOOM_LAYOUT);
        // Six months is no choice here: such a period opens as the custom one.
        zoom.period = morvid::PERIOD_SIX_MONTHS;
        zoom.OnInitDialog();
        EXPECT_TRUE(model.checked(Custom));
        // On opening, the end field already shows the date of the last bar, whatever the period
        // was.
        EXPECT_EQ(model.text(to), text(data.DateOfRow(static_cast<int>(data.rows().size()) - 1)));
        model.type(From, c.from);
        model.type(to, c.to);
        ASSERT_TRUE(zoom.OnOK()) << c.from;
        EXPECT_EQ(zoom.period, c.period) << c.from;
    }
}

TEST_F(StockCodeDialogsTest, TheFavouritesSortAndReturnByCodeText) {
    using namespace morvid::favourite_ids;
    ControlModel model;
    // The order is deliberately unsorted, and the dialog works on this vector: after OnOK it holds
    // the edited list.
    std::vector<std::string> favourites{"A123", "7203", "130"};
    StockFavouriteDialog dialog(model, codes_, favourites);
    model.on_click = [&dialog](int id) { dialog.OnClicked(id); };
    dialog.OnInitDialog();
    auto items = [&model](int id) {
        std::vector<std::string> texts;
        for (int i = 0; i < model.item_count(id); ++i)
            texts.push_back(model.item_text(id, i));
        return texts;
    };
    // The star belongs to the first place and not to a code: it stands on A123 here and moves to
    // 130 after the sort.
    EXPECT_EQ(items(Favourites), (std::vector<std::string>{"A123  外国株 *", "7203  トヨタ自動車", "130  小型株"}));
    EXPECT_EQ(items(Others), (std::vector<std::string>{"1001  日経平均", "9990  横ばい株", "9991  売買なし"}));
    // Digits by length first, letters after.
    model.click(Sort);
    EXPECT_EQ(items(Favourites), (std::vector<std::string>{"130  小型株 *", "7203  トヨタ自動車", "A123  外国株"}));
    // A removed code goes back before the first code that follows it.
    model.select(Favourites, 1);
    model.click(Remove);
    EXPECT_EQ(items(Others),
              (std::vector<std::string>{"1001  日経平均", "7203  トヨタ自動車", "9990  横ばい株", "9991  売買なし"}));
    dialog.OnOK();
    EXPECT_EQ(favourites, (std::vector<std::string>{"130", "A123"}));
}

} // namespace
