// The stock code settings dialog's rules on the control model: the two lists and the switch
// between them, the seven band steps and their range, the single-code form, the defaults button
// and how the settings object keeps or drops an edit by the dialog's end.
#include "stock_config_dialog.h"

#include "core/data/profile_values.h"
#include "core/docs/document_host.h"
#include "stock/settings/stock_profile.h"

#include <common/instrument/control_model.h>
#include <platform/private_profile.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace morvid::stock;
using namespace morvid::stock::stock_config_ids;
using common::instrument::ControlModel;
using morvid::PKizami;

// One step for each of the seven bands, as the form shows them for a code that has no setting of
// its own.
const std::vector<std::int32_t> BAND_DEFAULTS = {1, 5, 10, 50, 100, 1000, 10000};
constexpr char STEP_RANGE[] = "項目[固定キザミ値]に入力できる数の範囲は 1～ 1000000です。";

// The dialog over a model of its controls, reacting as the window does.
struct ConfigRun {
    ControlModel model;
    // Held by pointer because SetUpTemplate has to prepare the model before the dialog is
    // constructed, and a plain member would be built before the constructor's body runs.
    std::unique_ptr<StockConfigDialog> dialog;

    explicit ConfigRun(StockProfile& profile) {
        StockConfigDialog::SetUpTemplate(model);
        dialog = std::make_unique<StockConfigDialog>(StockDialogServices(&profile), model, profile);
        Wire();
    }
    // The single-code form: the code and the setting to show are handed in, so the setting need
    // not be in the profile beforehand.
    ConfigRun(StockProfile& profile, const std::string& code, const PKizami& setting) {
        StockConfigDialog::SetUpTemplate(model);
        dialog = std::make_unique<StockConfigDialog>(StockDialogServices(&profile), model, profile, code, setting);
        Wire();
    }
    void Wire() {
        // Groups, captions and handlers all come before OnInitDialog. The single-code form puts
        // the two caption texts on Ok and SameWindow, so captions filled in afterwards would come
        // too late.
        model.radio_group({Fixed, Standard, Variable});
        model.radio_group({ShowFavourites, ShowAll});
        model.at(OkCaption).text = "別ウィンドウで開く";
        model.at(SameWindowCaption).text = "同じウィンドウに表示";
        model.at(Ok).text = "OK";
        model.at(SameWindow).text = "保存せず変更";
        model.on_selection = [this](int id) { dialog->OnSelectionChange(id); };
        model.on_click = [this](int id) { dialog->OnClicked(id); };
        dialog->OnInitDialog();
    }
    std::vector<std::int32_t> Steps() {
        std::vector<std::int32_t> steps;
        for (int id : BandSteps)
            steps.push_back(std::atoi(model.text(id).c_str()));
        return steps;
    }
    void TypeSteps(const std::vector<std::int32_t>& steps) {
        // Fills the bands from the first one on; a shorter list leaves the later bands as they
        // are. The list must not be longer than BandSteps, since the index is not checked.
        for (std::size_t i = 0; i < steps.size(); ++i)
            model.type(BandSteps[i], std::to_string(steps[i]));
    }
    // Selects the item of a code in a list.
    void Choose(int list, const std::string& label) {
        for (int i = 0; i < model.item_count(list); ++i)
            if (model.item_text(list, i).rfind(label + "  ", 0) == 0) model.choose(list, i);
    }
};

// Gives each test a settings directory of its own, named after the test, so that saved records
// cannot pass from one test to another.
class StockConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("CORVANE_SETTINGS_DIR");
        // The text is copied at once, because the pointer from getenv may no longer be valid after
        // the setenv below.
        old_ = old ? old : "";
        dir_ = std::string(std::getenv("TMPDIR")) + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/settings";
        // Removes what an earlier run left, and the variable is set before the profile is made so
        // that the profile works in this directory.
        std::filesystem::remove_all(dir_);
        setenv("CORVANE_SETTINGS_DIR", dir_.c_str(), 1);
        profile_ = std::make_unique<StockProfile>();
        // 7203 comes first on purpose: the favourites keep this order, while the list of all codes
        // begins with 130. A test can therefore tell from the current code which list is in use.
        profile_->WriteFavourites({"7203", "130"});
    }
    void TearDown() override {
        // The profile goes before the variable is restored, so it does not outlive the directory
        // setting it was made under.
        profile_.reset();
        setenv("CORVANE_SETTINGS_DIR", old_.c_str(), 1);
    }
    // Reading also empties the recorder, so anything else about a box, such as its icon, has to be
    // checked before this call.
    std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& box : boxes_.boxes())
            texts.push_back(box.text);
        boxes_.clear();
        return texts;
    }
    // Reads the written record. GetKizami also sees an edit that the profile holds but has not
    // written, and comparing the two tells a kept edit from a saved one.
    PKizami Stored(const std::string& code) const {
        PKizami record;
        profile_->ReadKizami(code, record);
        return record;
    }

    std::string dir_, old_;
    std::unique_ptr<StockProfile> profile_;
    testing_support::MessageBoxRecorder boxes_;
};

TEST_F(StockConfigDialogTest, TheAllCodesFormOpensOnTheFavourites) {
    ConfigRun run(*profile_);
    // The two lists take turns: one is both shown and enabled, the other neither. The hidden list
    // is filled already, as the check of its first line shows.
    EXPECT_TRUE(run.model.shown(FavouriteCodes) && run.model.enabled(FavouriteCodes));
    EXPECT_FALSE(run.model.shown(AllCodes) || run.model.enabled(AllCodes));
    ASSERT_EQ(run.model.item_count(FavouriteCodes), 2);
    EXPECT_EQ(run.model.item_text(FavouriteCodes, 0), "7203  トヨタ自動車");
    EXPECT_EQ(run.model.item_text(AllCodes, 0), "130  小型株");
    EXPECT_TRUE(run.model.checked(ShowFavourites));
    EXPECT_FALSE(run.model.shown(SameWindow));
    EXPECT_FALSE(run.model.shown(Save));
    EXPECT_EQ(run.dialog->CurrentCode(), "7203");
    // The standard kind: the seven band steps shown, none editable.
    EXPECT_TRUE(run.model.checked(Standard));
    EXPECT_EQ(run.Steps(), BAND_DEFAULTS);
    for (int id : BandSteps)
        EXPECT_FALSE(run.model.enabled(id));
    run.model.click(Fixed);
    for (int id : BandSteps)
        EXPECT_TRUE(run.model.enabled(id));
    EXPECT_EQ(run.model.focused(), BandSteps[0]);
}

TEST_F(StockConfigDialogTest, ABandStepOutsideItsRangeIsRefusedWhateverTheKind) {
    for (int kind : {Fixed, Standard, Variable})
        for (const char* entry : {"0", "1000001"}) {
            ConfigRun run(*profile_);
            run.model.click(kind);
            // The fourth band and not the first, because choosing Fixed puts the focus on the
            // first; the check below then proves that the refused field received it.
            run.model.type(BandSteps[3], entry);
            // OnOK returns 0 when it refuses and the given button's id when it accepts.
            EXPECT_EQ(run.dialog->OnOK(Ok), 0);
            ASSERT_EQ(boxes_.boxes().size(), 1u);
            EXPECT_EQ(boxes_.boxes()[0].icon, platform::MbIcon::Error);
            EXPECT_EQ(Boxes(), std::vector<std::string>{STEP_RANGE});
            EXPECT_EQ(run.model.focused(), BandSteps[3]);
        }
}

TEST_F(StockConfigDialogTest, SwitchingListsKeepsTheEditOrStaysWhenAStepIsRefused) {
    ConfigRun run(*profile_);
    run.model.click(Fixed);
    run.model.type(BandSteps[0], "0");
    // The click ticks ShowAll before the dialog has judged the edit. On a refusal the dialog must
    // put back the list and also the radio buttons.
    run.model.click(ShowAll);
    EXPECT_EQ(Boxes(), std::vector<std::string>{STEP_RANGE});
    EXPECT_TRUE(run.model.shown(FavouriteCodes));
    EXPECT_FALSE(run.model.shown(AllCodes));
    EXPECT_TRUE(run.model.checked(ShowFavourites));
    EXPECT_FALSE(run.model.checked(ShowAll));

    // Every step differs from the default of its band, so none of the stored values can be a
    // default that slipped through.
    const std::vector<std::int32_t> steps = {2, 6, 12, 60, 120, 1200, 12000};
    run.TypeSteps(steps);
    run.model.click(ShowAll);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(run.model.shown(AllCodes) && run.model.enabled(AllCodes));
    EXPECT_FALSE(run.model.shown(FavouriteCodes) || run.model.enabled(FavouriteCodes));
    // A switch does not carry the code over: 7203 was being edited, and the first line of the
    // other list becomes current. The edit of 7203 is held meanwhile.
    EXPECT_EQ(run.dialog->CurrentCode(), "130");
    run.Choose(AllCodes, "A123");
    EXPECT_EQ(run.dialog->CurrentCode(), "A123");
    run.model.click(Variable);
    run.model.type(Divisor, "300");

    // Nothing is written until OK; then both codes are.
    EXPECT_EQ(Stored("7203").kind, morvid::KIZAMI_STANDARD);
    ASSERT_EQ(run.dialog->OnOK(Ok), Ok);
    EXPECT_EQ(profile_->GetKizami("7203").steps, steps);
    // The check above reads the edit from the profile object; the records are compared once this
    // call has written them.
    ASSERT_TRUE(profile_->SaveEditedKizami());
    EXPECT_EQ(Stored("7203").kind, morvid::KIZAMI_FIXED);
    EXPECT_EQ(Stored("7203").steps, steps);
    EXPECT_EQ(Stored("A123").kind, morvid::KIZAMI_VARIABLE);
    EXPECT_EQ(Stored("A123").value, 300);
}

TEST_F(StockConfigDialogTest, TheSingleCodeFormNamesItsButtonsAndShowsAOneStepSettingInEveryBand) {
    PKizami setting;
    setting.kind = morvid::KIZAMI_FIXED;
    // One step stands for all bands, so the form shows 7 in each of the seven fields. Below, (7,
    // 7) means seven elements of value 7.
    setting.steps = {7};
    ConfigRun run(*profile_, "A123", setting);
    EXPECT_EQ(run.model.text(CodeLabel), "A123  外国株");
    EXPECT_TRUE(run.model.shown(CodeLabel));
    EXPECT_EQ(run.model.text(Ok), "別ウィンドウで開く");
    EXPECT_EQ(run.model.text(SameWindow), "同じウィンドウに表示");
    EXPECT_FALSE(run.model.shown(ShowFavourites) || run.model.shown(ShowAll));
    EXPECT_FALSE(run.model.shown(FavouriteCodes) || run.model.shown(AllCodes));
    EXPECT_TRUE(run.model.shown(Save) && run.model.enabled(Save));
    EXPECT_FALSE(run.model.checked(Save));
    EXPECT_EQ(run.Steps(), std::vector<std::int32_t>(7, 7));
    // Stored with seven steps.
    ASSERT_EQ(run.dialog->OnOK(SameWindow), SameWindow);
    EXPECT_EQ(profile_->GetKizami("A123").steps, std::vector<std::int32_t>(7, 7));
}

TEST_F(StockConfigDialogTest, TheDefaultButtonShowsTheCodesDefaultsEntry) {
    // Written before the dialog is built. From the third number on, the entry gives the seven band
    // steps, and a 0 takes the band's default: 2,0,20,0,0,0,0 becomes 2, 5, 20, 50, 100, 1000,
    // 10000.
    ASSERT_TRUE(platform::private_profile::write(morvid::MakeStartupPath("mordef7.ini"), "Kizami", "7203",
                                                 "0,0,2,0,20,0,0,0,0"));
    ConfigRun run(*profile_);
    // Leaves the fixed kind first, so that the check for Fixed shows the button sets the kind as
    // well as the steps.
    run.model.click(Variable);
    run.model.click(Default);
    EXPECT_TRUE(run.model.checked(Fixed));
    EXPECT_EQ(run.Steps(), (std::vector<std::int32_t>{2, 5, 20, 50, 100, 1000, 10000}));
    EXPECT_TRUE(run.model.enabled(BandSteps[0]));
}

TEST_F(StockConfigDialogTest, TheEditIsSavedKeptOrDroppedByHowTheDialogEnded) {
    // OK keeps the edit and saves it. The same-window answer keeps it in the profile without
    // writing it. Cancel drops it, and so does the request to optimise all, which posts its
    // command as well.
    struct Case {
        int result;
        bool kept, saved;
        std::vector<int> posted;
    } cases[] = {
        {morvid::CONFIG_OK, true, true, {}},
        {morvid::CONFIG_SAME_WINDOW, true, false, {}},
        {morvid::CONFIG_CANCEL, false, false, {}},
        {morvid::CONFIG_OPTIMIZE_ALL, false, false, {morvid::ID_BATCH}},
    };
    PKizami edited;
    edited.kind = morvid::KIZAMI_VARIABLE;
    // 77 is the mark by which the checks below recognise this edit.
    edited.value = 77;
    edited.steps = BAND_DEFAULTS;
    for (const Case& c : cases) {
        // The first case writes 77 to the record, so without this reset the later cases would find
        // it there and appear to have saved.
        profile_->DropEditedKizami();
        profile_->SetKizami("130", PKizami{});
        std::vector<int> posted;
        morvid::CodePropertiesRun run;
        // Stands in for the dialog: it leaves an edit in the profile, as OK would, and returns the
        // ending under test.
        run.dialog = [&](bool&) {
            profile_->KeepKizami("130", edited);
            return c.result;
        };
        run.post_command = [&posted](int command) { posted.push_back(command); };
        EXPECT_EQ(EditStockCodeProperties(*profile_, run), c.kept) << c.result;
        EXPECT_EQ(profile_->GetKizami("130").value == 77, c.kept) << c.result;
        EXPECT_EQ(Stored("130").value == 77, c.saved) << c.result;
        EXPECT_EQ(posted, c.posted);
    }

    // A window's edit comes back to it; it is saved only with the save box ticked.
    for (bool tick : {false, true}) {
        profile_->DropEditedKizami();
        profile_->SetKizami("130", PKizami{});
        morvid::CodePropertiesRun run;
        run.dialog = [&](bool& save) {
            profile_->KeepKizami("130", edited);
            save = tick;
            return morvid::CONFIG_SAME_WINDOW;
        };
        PKizami setting;
        // The caller's setting receives the edit either way. The profile keeps it only when the
        // box was ticked, unlike the all-codes form, where the same ending leaves it in the
        // profile.
        EXPECT_EQ(EditStockCodePropertiesFor(*profile_, "130", setting, run), 2);
        EXPECT_EQ(setting.value, 77);
        EXPECT_EQ(Stored("130").value == 77, tick);
        EXPECT_EQ(profile_->GetKizami("130").value == 77, tick);
    }
}

} // namespace
