// The code settings dialog's rules on the control model: what each form shows, the reading
// with its refusals in their order, moving between codes, the step buttons, and how the
// settings object keeps or drops an edit by the dialog's end.
#include "dialog_fixture.h"

#include "core/engine/tick_code.h"

#include "rules/code_properties.h"
#include "rules/config_dialog.h"

#include <common/instrument/control_model.h>

namespace {

using namespace morvid::config_ids;
using common::instrument::ControlModel;
using morvid::CMorvidConfigDialog;
using morvid::PKizami;

// The dialog over a model of its controls, reacting as the window does.
struct ConfigRun {
    // The dialog is built on a reference to this model, so the model is declared first: members
    // are destroyed in reverse order and the dialog goes before its controls.
    ControlModel model;
    // Held by pointer because SetUpTemplate has to fill the model before the dialog is
    // constructed, and the two constructors choose between the form with the code list and the
    // form for one code.
    std::unique_ptr<CMorvidConfigDialog> dialog;

    explicit ConfigRun(const morvid::DialogServices& services) {
        CMorvidConfigDialog::SetUpTemplate(model);
        dialog = std::make_unique<CMorvidConfigDialog>(services, model);
        Wire();
    }
    ConfigRun(const morvid::DialogServices& services, std::int32_t code, const PKizami& setting) {
        CMorvidConfigDialog::SetUpTemplate(model);
        dialog = std::make_unique<CMorvidConfigDialog>(services, model, code, setting);
        Wire();
    }
    // Groups the radio buttons, sets the captions and connects the model's events before
    // OnInitDialog runs, so the first fill already sees them. The callbacks hold this object's
    // address, so a ConfigRun has to stay where it was built.
    void Wire() {
        model.radio_group({Fixed, Standard, Variable});
        model.radio_group({ModeStandard, ModeMonths, ModeFar, ModeNear});
        // The single-code form shows this text on its Ok button, so it must be in the model before
        // OnInitDialog; the list form is given a plain "OK" caption.
        model.at(OkCaption).text = "別ウィンドウで開く";
        model.at(Ok).text = "OK";
        model.on_selection = [this](int id) { dialog->OnSelectionChange(id); };
        model.on_click = [this](int id) { dialog->OnClicked(id); };
        dialog->OnInitDialog();
    }
    // Selects the list item of a code.
    void Choose(std::int32_t code) {
        // A code that is not in the list leaves the selection as it is, without a failure. When
        // the dialog refuses the move, it puts the selection back from inside choose.
        for (int i = 0; i < model.item_count(List); ++i)
            if (model.item_data(List, i) == code) model.choose(List, i);
    }
};

class ConfigDialogTest : public dialogs_test::DialogTest {};

TEST_F(ConfigDialogTest, ARefusedEntryNamesItsFieldAndRangeAndKeepsTheDialogOpen) {
    // A case without a kind runs under Standard. The Divisor case runs under Fixed, so the
    // divisor's range is checked even when the step is fixed. An unreadable FixedStep such as
    // "abc" gets the range message, while an unreadable Multiplier or Fee gets the one asking for
    // an integer.
    struct Case {
        int field;
        std::string entry;
        std::string message;
        int kind = Standard;
    } cases[] = {
        {Multiplier, "0", "項目[倍率]に入力できる数の範囲は 1～ 1000000です。"},
        {Fee, "-1", "項目[手数料]に入力できる数の範囲は 0～ 1000000です。"},
        {OverlapDay, "32", "項目[併記期間]に入力できる数の範囲は 1～ 31です。"},
        {Divisor, "10001", "項目[変動キザミ値]に入力できる数の範囲は 1～ 10000です。", Fixed},
        {Tick, "0.00001", "項目[呼値]に入力できる数の範囲は 0.0001～ 1000000です。"},
        {Multiplier, "x", "項目[倍率]には整数を入力してください。"},
        {Fee, "", "項目[手数料]には整数を入力してください。"},
        // A fixed step the chart could not run with.
        {FixedStep, "-1", "項目[固定キザミ]に入力できる数の範囲は 0.0001～ 1000000です。", Fixed},
        {FixedStep, "abc", "項目[固定キザミ]に入力できる数の範囲は 0.0001～ 1000000です。", Fixed},
    };
    for (const Case& c : cases) {
        // Each case gets a new dialog, so a refused entry cannot stop the next case on the wrong
        // field.
        ConfigRun run(services_);
        run.model.click(c.kind);
        run.model.type(c.field, c.entry);
        // OnOK answers 0 for a refusal and otherwise the button id it was given, which is how the
        // caller tells which button ended the dialog.
        EXPECT_EQ(run.dialog->OnOK(Ok), 0) << c.entry;
        // The count is asserted before boxes()[0] is read, and the icon is read before Boxes(),
        // which empties the recorder. That emptying also lets the next case expect exactly one box
        // again.
        ASSERT_EQ(boxes_.boxes().size(), 1u) << c.entry;
        EXPECT_EQ(boxes_.boxes()[0].icon, platform::MbIcon::Error);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.message});
        EXPECT_EQ(run.model.focused(), c.field);
    }
}

TEST_F(ConfigDialogTest, AcceptedEntriesAreKeptAsTyped) {
    ConfigRun run(services_);
    // A tick may be typed as a fraction: "1/2" is stored as 0.5, the first value of the line for
    // 101. The fixed step 5 does not go into that line but into steps[0] of the setting.
    run.model.type(Tick, "1/2");
    run.model.click(Fixed);
    run.model.type(FixedStep, "5");
    EXPECT_EQ(run.dialog->OnOK(Ok), Ok);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(morvid::TickToDouble(run.dialog->setting().steps[0]), 5);
    // The accepted parameters are still in memory after OnOK; the file shows them after this
    // flush.
    profile_->FlushFuturesParams();
    EXPECT_NE(Read("futures.ini").find("101=0.5,1000,0,32767,1,0,15"), std::string::npos) << Read("futures.ini");
}

TEST_F(ConfigDialogTest, ACodeWithoutParametersShowsTheDefaults) {
    // Replaces the file from SetUp before the dialog is built: 101 has no line now, and the sixth
    // value of 581 is 7, which the Overlap list does not offer.
    Write("futures.ini", "[Params]\r\n581=5,1000,300,32767,1,7,10\r\n");
    ConfigRun run(services_);
    // 101 is item 0.
    EXPECT_EQ(run.model.item_data(List, 0), 101);
    EXPECT_EQ(run.model.item_text(List, 0), "101  甲先物");
    for (auto [id, text] :
         {std::pair{Tick, "1"}, {Multiplier, "1"}, {Fee, "0"}, {PriceLimit, "32767"}, {OverlapDay, "15"}})
        EXPECT_EQ(run.model.text(id), text) << id;
    // No interval is selected for a code without parameters, and that is stored as 0, the fifth
    // value of the line expected for 101 below.
    EXPECT_EQ(run.model.selection(Interval), -1);
    EXPECT_EQ(run.model.selection(Overlap), 1);
    EXPECT_TRUE(run.model.checked(Standard));
    // A stored choice the list does not offer shows "奇数月" and is stored as it.
    run.Choose(581);
    EXPECT_EQ(run.model.selection(Overlap), 1);
    EXPECT_EQ(run.dialog->OnOK(Ok), Ok);
    profile_->FlushFuturesParams();
    const std::string ini = Read("futures.ini");
    // 101 was never typed into, yet it gets a line: moving on to 581 reads the shown defaults into
    // the working copy. For 581 the sixth value goes from 7 to 1 and the rest of its line stays.
    EXPECT_NE(ini.find("101=1,1,0,32767,0,1,15"), std::string::npos) << ini;
    EXPECT_NE(ini.find("581=5,1000,300,32767,1,1,10"), std::string::npos) << ini;
}

// The selection change first reads the fields of the code being left. A refusal there returns the
// list to item 0 and leaves the typed "0" in place to be corrected.
TEST_F(ConfigDialogTest, MovingAwayFromARefusedFieldPutsTheSelectionBack) {
    ConfigRun run(services_);
    run.model.type(Multiplier, "0");
    run.Choose(581);
    // Boxes() also clears the recorder, so the empty check after the corrected move covers that
    // move alone.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"項目[倍率]に入力できる数の範囲は 1～ 1000000です。"});
    EXPECT_EQ(run.model.selection(List), 0);
    EXPECT_EQ(run.model.text(Multiplier), "0");
    // Mended, the move goes on and shows 581's values; 101's edit is kept in the working copies.
    run.model.type(Multiplier, "10");
    run.model.click(Variable);
    run.model.type(Divisor, "120");
    run.Choose(581);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(run.model.text(Tick), "5");
    EXPECT_EQ(run.model.selection(Overlap), 2);
    // Going back to 101 shows what the move to 581 had read from the fields, though OnOK has not
    // run. The kind comes back with it, so Divisor is enabled and FixedStep is not.
    run.Choose(101);
    EXPECT_EQ(run.model.text(Multiplier), "10");
    EXPECT_TRUE(run.model.checked(Variable));
    EXPECT_EQ(run.model.text(Divisor), "120");
    EXPECT_TRUE(run.model.enabled(Divisor));
    EXPECT_FALSE(run.model.enabled(FixedStep));
}

TEST_F(ConfigDialogTest, TheSingleCodeFormFixesTheCodeAndItsTradingFields) {
    std::vector<int> read_only;
    // Must be replaced before ConfigRun is built, because its constructor runs OnInitDialog, which
    // makes these calls. Just the ids switched to read-only are recorded, and their order is part
    // of the expectation below.
    services_.set_read_only = [&](int id, bool on) {
        if (on) read_only.push_back(id);
    };
    PKizami setting;
    setting.kind = morvid::KIZAMI_VARIABLE;
    setting.value = 40;
    ConfigRun run(services_, 101, setting);
    EXPECT_EQ(run.dialog->title(), "別キザミで表示");
    EXPECT_EQ(run.model.text(Ok), "別ウィンドウで開く");
    EXPECT_EQ(run.model.text(CodeLabel), "101  甲先物");
    EXPECT_TRUE(run.model.shown(CodeLabel));
    EXPECT_TRUE(run.model.shown(Save) && run.model.enabled(Save));
    EXPECT_FALSE(run.model.shown(List));
    EXPECT_EQ(read_only, (std::vector<int>{Tick, Multiplier, Fee, PriceLimit, OverlapDay}));
    // The two lists are disabled outright, while the edit fields above are made read-only. The
    // mode buttons stay usable, since the mode belongs to the window's setting.
    EXPECT_FALSE(run.model.enabled(Interval));
    EXPECT_FALSE(run.model.enabled(Overlap));
    EXPECT_TRUE(run.model.enabled(ModeStandard) && run.model.enabled(ModeMonths));
    // The window's setting, not the stored one.
    EXPECT_EQ(run.model.text(Divisor), "40");
    run.model.click(ModeMonths);
    EXPECT_EQ(run.dialog->OnOK(SameWindow), SameWindow);
    EXPECT_EQ(run.dialog->setting().mode, 1);
}

TEST_F(ConfigDialogTest, TheDefaultButtonTakesTheDefaultsFileWhenItHasTheCode) {
    ConfigRun run(services_);
    run.model.click(Variable);
    run.model.type(Divisor, "77");
    // There is no mor_def.ini yet, so the button finds nothing for 101 and leaves the entry 77
    // alone.
    run.model.click(Default);
    EXPECT_TRUE(run.model.checked(Variable));
    EXPECT_EQ(run.model.text(Divisor), "77");

    // The file is written while the dialog is open and the next click picks it up: 1 comes out as
    // ModeMonths, 2 as Variable and 120 as the divisor.
    Write("mor_def.ini", "[Kizami]\r\n101=1,2,120,5\r\n");
    run.model.click(Default);
    EXPECT_TRUE(run.model.checked(Variable));
    EXPECT_EQ(run.model.text(Divisor), "120");
    EXPECT_TRUE(run.model.checked(ModeMonths));
    PKizami working;
    // The button changes the profile's working copy at once, without waiting for OnOK.
    EXPECT_TRUE(profile_->GetKizami(101, working));
    EXPECT_EQ(working.value, 120);
}

TEST_F(ConfigDialogTest, TheOptimiserButtonShowsWhatItFound) {
    ConfigRun run(services_);
    std::int32_t asked = 0;
    // The callback receives the code shown in the list and changes the setting in place; after
    // true the dialog shows the changed setting. Starting asked at 0 proves that the callback ran
    // and was given 101.
    run.dialog->optimizer = [&](std::int32_t code, PKizami& setting) {
        asked = code;
        setting.kind = morvid::KIZAMI_VARIABLE;
        setting.value = 250;
        return true;
    };
    run.model.click(Optimize);
    EXPECT_EQ(asked, 101);
    EXPECT_TRUE(run.model.checked(Variable));
    EXPECT_EQ(run.model.text(Divisor), "250");
    EXPECT_TRUE(run.model.enabled(Divisor));
}

// The settings object's side: what an all-codes edit leaves by its end.
class CodePropertiesTest : public dialogs_test::DialogTest {
protected:
    // Edits 101 (N 120) and 581 (multiplier 2000) and ends with the result.
    morvid::CodePropertiesRun Editing(int result) {
        morvid::CodePropertiesRun run;
        run.dialog = [this, result](bool&) {
            ConfigRun dialog(services_);
            dialog.model.click(Variable);
            dialog.model.type(Divisor, "120");
            dialog.Choose(581);
            dialog.model.type(Multiplier, "2000");
            return result == CONFIG_OK_RESULT ? dialog.dialog->OnOK(Ok) : result;
        };
        run.post_command = [this](int command) { posted_.push_back(command); };
        return run;
    }
    // Marks the run that ends through OnOK. It has to differ from CONFIG_CANCEL and
    // CONFIG_OPTIMIZE_ALL, which are returned without reading the fields.
    static constexpr int CONFIG_OK_RESULT = 1;
    std::vector<int> posted_;
};

TEST_F(CodePropertiesTest, OkWritesEveryEditedCode) {
    EXPECT_TRUE(morvid::EditCodeProperties(*profile_, Editing(CONFIG_OK_RESULT)));
    EXPECT_TRUE(
        platform::settings::get_binary(platform::Hive::User, "Software\\Corvane\\MorvidFutures\\Kizami", "101"));
    EXPECT_TRUE(
        platform::settings::get_binary(platform::Hive::User, "Software\\Corvane\\MorvidFutures\\Kizami", "581"));
    // The test does not flush here: EditCodeProperties has written the file itself by the time it
    // returns, and has dropped its backup.
    EXPECT_NE(Read("futures.ini").find("581=5,2000,300,32767,1,2,10"), std::string::npos) << Read("futures.ini");
    EXPECT_FALSE(profile_->HasKizamiBackup());
}

TEST_F(CodePropertiesTest, CancelAndTheOptimiserButtonLeaveEverythingAsItWas) {
    for (int result : {morvid::CONFIG_CANCEL, morvid::CONFIG_OPTIMIZE_ALL}) {
        // Taken anew for each result, so each pass is compared with the state just before its own
        // edit.
        const std::string ini = Read("futures.ini"), hive = UserHive();
        EXPECT_FALSE(morvid::EditCodeProperties(*profile_, Editing(result)));
        EXPECT_EQ(Read("futures.ini"), ini);
        EXPECT_EQ(UserHive(), hive);
        PKizami working;
        // 101 had no stored setting at the start, so undoing the edit means that no working copy
        // is left, not that an older value returns.
        EXPECT_FALSE(profile_->GetKizami(101, working)) << result;
        EXPECT_FALSE(profile_->HasKizamiBackup());
    }
    // posted_ gathers both passes, so the single command shows that CONFIG_OPTIMIZE_ALL posts
    // 32805 and CONFIG_CANCEL posts nothing.
    EXPECT_EQ(posted_, std::vector<int>{32805});
}

TEST_F(CodePropertiesTest, AWindowsEditIsSavedOnlyWhenAsked) {
    // The unsaved pass comes first: both share one settings folder, and the value written by the
    // saved pass would still be there.
    for (bool save : {false, true}) {
        morvid::CodePropertiesRun run;
        run.dialog = [this, save](bool& saved) {
            ConfigRun dialog(services_, 101, PKizami());
            dialog.model.click(Variable);
            dialog.model.type(Divisor, "90");
            if (save) dialog.model.click(Save);
            const int result = dialog.dialog->OnOK(SameWindow);
            // The dialog ends with this callback, so its save flag is copied out here for
            // EditCodePropertiesFor to act on.
            saved = dialog.dialog->save_flag();
            return result;
        };
        PKizami setting;
        EXPECT_EQ(morvid::EditCodePropertiesFor(*profile_, 101, setting, run), 2);
        // The window receives the new setting in both passes; saving decides just whether the
        // settings store gets it too.
        EXPECT_EQ(setting.value, 90);
        EXPECT_EQ(
            platform::settings::get_binary(platform::Hive::User, "Software\\Corvane\\MorvidFutures\\Kizami", "101")
                .has_value(),
            save);
    }
}

} // namespace

namespace {

// A range string that does not read as a label and two limits takes no value at all, named by the
// field, instead of letting every value pass.
TEST_F(ConfigDialogTest, ARangeThatCannotBeReadRefusesEveryValue) {
    // An empty message stands for an accepted value. The first range lacks its upper limit, the
    // second has one that is no number, and the empty text has no label either, so the field is
    // named "?".
    struct Case {
        std::string range;
        std::string message;
    } cases[] = {
        {"倍率\n1", "項目[倍率]の入力できる範囲を読み込めません。"},
        {"倍率\n1\nmany", "項目[倍率]の入力できる範囲を読み込めません。"},
        {"", "項目[?]の入力できる範囲を読み込めません。"},
        {"倍率\n1\n1000000", ""},
    };
    for (const Case& c : cases) {
        morvid::DialogServices services = services_;
        // The loader returns a view, so the text needs an owner that lives until the check is
        // done.
        const std::string range = c.range;
        // A copy of the fixture's own loader, which still supplies the texts of the messages while
        // the one range string is replaced.
        const auto standard = services_.load_string;
        services.load_string = [&](int id) -> std::string_view {
            return id == morvid::IDS_MULTIPLIER_RANGE ? std::string_view(range) : standard(id);
        };
        common::instrument::ControlModel model;
        EXPECT_EQ(morvid::CheckRangeField(services, model, morvid::IDS_MULTIPLIER_RANGE, 5, false, Multiplier),
                  c.message.empty())
            << c.range;
        EXPECT_EQ(Boxes(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

} // namespace
