/*
 * Edits the step setting of a code, either chosen from two lists or given by a method window. The
 * setting in hand is setting_: DoDataExchange moves it between the fields and the object, LoadCode
 * and StoreCode between the object and the profile. Leaving a code means reading the fields,
 * storing them under the old code and only then loading the new one. The functions at the end run
 * the dialog around a backup of the profile's kept records and put the backup back unless the
 * result keeps the edits.
 */
#include "stock_config_dialog.h"

#include "core/docs/document_host.h"

#include "stock/data/stock_code_tables.h"
#include "stock/data/stock_strings.h"
#include "stock/settings/stock_profile.h"

namespace morvid::stock {

using namespace stock_config_ids;
using common::instrument::enable_all;

namespace {

constexpr std::size_t BANDS = BandSteps.size();

// The band steps a setting shows: a one-step setting its step in every band; any other count
// short of seven the band defaults for the steps it lacks.
std::array<std::int32_t, BANDS> ShownSteps(const PKizami& setting) {
    // Supplies the defaults for the missing bands. Steps 5, 10, 20 show as 5, 10, 20 and then four
    // defaults; a single step 5 shows as seven times 5.
    PKizami bands;
    bands.SetCount(static_cast<int>(BANDS));
    std::array<std::int32_t, BANDS> steps{};
    for (std::size_t i = 0; i < BANDS; ++i)
        steps[i] = setting.steps.size() == 1 ? setting.steps[0]
                   : i < setting.steps.size() ? setting.steps[i]
                                              : bands.steps[i];
    return steps;
}

} // namespace

DialogServices StockDialogServices(PAppProfile* profile) {
    DialogServices services;
    services.profile = profile;
    services.load_string = LoadStockString;
    services.box_caption = STOCK_PROFILE_APPLICATION;
    services.stock_options = true;
    return services;
}

StockConfigDialog::StockConfigDialog(DialogServices services, common::instrument::DialogControls& controls,
                                     StockProfile& profile)
    : StepSettingRules(controls, {BandSteps.begin(), BandSteps.end()}), services_(std::move(services)),
      profile_(profile) {
    setting_.SetCount(static_cast<int>(BANDS));
}

StockConfigDialog::StockConfigDialog(DialogServices services, common::instrument::DialogControls& controls,
                                     StockProfile& profile, std::string code, const PKizami& setting)
    : StockConfigDialog(std::move(services), controls, profile) {
    // The code must not be empty, as single() judges the form by it and OnInitDialog would
    // otherwise build the lists.
    code_ = std::move(code);
    setting_.CopyFrom(setting);
    // Keeps DoDataExchange from reading or setting the list radios, which this form hides.
    choice_ = -1;
}

// Must run before OnInitDialog, which shows only what its form needs. Disabling matters as much as
// hiding, because ShownList tells the current list by its enabled state.
void StockConfigDialog::SetUpTemplate(common::instrument::DialogControls& controls) {
    for (int id : {AllCodes, FavouriteCodes, CodeLabel, OkCaption, SameWindowCaption, Save}) {
        controls.show(id, false);
        controls.enable(id, false);
    }
}

// An empty code gets a blank item to keep item positions equal to indexes in list.codes. For an
// empty list index is still 0, and CurrentCode then answers an empty text.
void StockConfigDialog::Fill(CodeList& list, std::vector<std::string> codes) {
    list.codes = std::move(codes);
    controls_.clear_items(list.id);
    for (std::size_t i = 0; i < list.codes.size(); ++i)
        controls_.append_item(
            list.id, list.codes[i].empty() ? std::string() : profile_.CodeTable()->FormatCodeLabel(list.codes[i]),
            static_cast<long>(i));
    controls_.select(list.id, 0);
    list.index = 0;
}

// At most one list should be enabled at a time; were both, the favourites would win. In the
// single-code form neither is, and the null answer sends CurrentCode to code_.
StockConfigDialog::CodeList* StockConfigDialog::ShownList() {
    for (CodeList* list : {&favourites_, &all_})
        if (controls_.has(list->id) && controls_.enabled(list->id)) return list;
    return nullptr;
}

const StockConfigDialog::CodeList* StockConfigDialog::ShownList() const {
    return const_cast<StockConfigDialog*>(this)->ShownList();
}

// Follows the live selection and not list->index, so while a selection is changing it already
// names the new item.
std::string StockConfigDialog::CurrentCode() const {
    const CodeList* list = ShownList();
    if (!list) return code_;
    const int selected = controls_.selection(list->id);
    return selected >= 0 && selected < static_cast<int>(list->codes.size())
               ? list->codes[static_cast<std::size_t>(selected)]
               : std::string();
}

void StockConfigDialog::OnInitDialog() {
    if (single()) {
        controls_.set_text(CodeLabel, profile_.CodeTable()->FormatCodeLabel(code_));
        controls_.show(CodeLabel, true);
        // The two caption labels stay hidden and serve as stores for the button texts of this
        // form.
        controls_.set_text(Ok, controls_.text(OkCaption));
        controls_.set_text(SameWindow, controls_.text(SameWindowCaption));
        common::instrument::show_all(controls_, {ShowFavourites, ShowAll}, false);
        controls_.show(Save, true);
        controls_.enable(Save, true);
        save_ = false;
        // Without a reload the setting passed in by the method window stays, even where the
        // profile holds another for the code.
        LoadCode(false);
    } else {
        controls_.enable(SameWindow, false);
        controls_.show(SameWindow, false);
        Fill(all_, profile_.CodeTable()->CollectCodes(CODE_KIND_SPOT));
        Fill(favourites_, profile_.Favourites());
        controls_.show(FavouriteCodes, true);
        // The list has to be enabled before LoadCode, which finds the code through the enabled
        // list.
        controls_.enable(FavouriteCodes, true);
        choice_ = 0;
        LoadCode(true);
        save_ = false;
    }
    DoDataExchange(false);
}

void StockConfigDialog::LoadCode(bool reload) {
    if (reload) setting_ = profile_.GetKizami(CurrentCode());
    kind_index_ = setting_.kind;
    EnableStepEdits();
}

// Expects the steps and the divisor to have been read into setting_ already. Without a code
// nothing is kept.
void StockConfigDialog::StoreCode() {
    setting_.kind = KindOfIndex(kind_index_);
    const std::string code = CurrentCode();
    if (!code.empty()) profile_.KeepKizami(code, setting_);
}

// Saving stops at the first refused field and returns false. By then the kind and the save box
// have been taken; the steps are replaced only after all seven have passed, and a refused divisor
// leaves the new steps in place.
bool StockConfigDialog::DoDataExchange(bool save) {
    if (save) {
        kind_index_ = CheckedKind(controls_);
        save_ = controls_.checked(Save);
        // Every band step is checked whatever the kind.
        std::vector<std::int32_t> steps;
        for (int id : BandSteps) {
            long step = 0;
            // The wide limits are those of 32 bits, which the cast below needs; the permitted
            // range is tested by the next call.
            if (!ReadIntegerField(services_, controls_, id, step, INT32_MIN, INT32_MAX,
                                  RangeLabel(services_, IDS_BAND_STEP_RANGE)))
                return false;
            if (!CheckRangeField(services_, controls_, IDS_BAND_STEP_RANGE, step, false, id)) return false;
            steps.push_back(static_cast<std::int32_t>(step));
        }
        setting_.steps = std::move(steps);
        if (choice_ >= 0) choice_ = controls_.checked(ShowAll) ? 1 : 0;
        long divisor = 0;
        if (!ReadIntegerField(services_, controls_, Divisor, divisor, INT32_MIN, INT32_MAX,
                              RangeLabel(services_, IDS_DIVISOR_RANGE)))
            return false;
        if (!CheckRangeField(services_, controls_, IDS_DIVISOR_RANGE, divisor, true, Divisor)) return false;
        setting_.value = static_cast<int>(divisor);
        return true;
    }
    CheckKind(controls_, kind_index_);
    controls_.set_checked(Save, save_);
    // A setting of one step fills all seven fields, so the next reading turns it into seven equal
    // steps.
    const auto steps = ShownSteps(setting_);
    for (std::size_t i = 0; i < BANDS; ++i)
        controls_.set_text(BandSteps[i], std::to_string(steps[i]));
    if (choice_ >= 0) {
        controls_.set_checked(ShowFavourites, choice_ == 0);
        controls_.set_checked(ShowAll, choice_ == 1);
    }
    controls_.set_text(Divisor, std::to_string(setting_.value));
    return true;
}

void StockConfigDialog::OnSelectionChange(int id) {
    CodeList* list = ShownList();
    if (!list || list->id != id) return;
    if (!DoDataExchange(true)) {
        // The control has already moved to the new item, so a refused field has to move it back to
        // the code being edited.
        controls_.select(id, list->index);
        return;
    }
    const int selected = controls_.selection(id);
    if (selected < 0 || selected == list->index) return;
    // The edited code is kept under its own item before the new one loads.
    controls_.select(id, list->index);
    // Going from item 2 to item 5, the selection is on 2 at this moment, so CurrentCode files the
    // edit under the code of item 2.
    StoreCode();
    controls_.select(id, selected);
    list->index = selected;
    LoadCode(true);
    DoDataExchange(false);
}

void StockConfigDialog::OnListChoice(int id) {
    CodeList& leaving = id == ShowAll ? favourites_ : all_;
    CodeList& coming = id == ShowAll ? all_ : favourites_;
    // A click on the radio of the list already shown changes nothing.
    if (!controls_.shown(leaving.id)) return;
    if (!DoDataExchange(true)) {
        // The list shown stays, and so does its radio.
        controls_.set_checked(ShowFavourites, &leaving == &favourites_);
        controls_.set_checked(ShowAll, &leaving == &all_);
        return;
    }
    // Must come before the lists are switched, as CurrentCode would name a code of the other list
    // afterwards.
    StoreCode();
    controls_.show(leaving.id, false);
    controls_.enable(leaving.id, false);
    controls_.show(coming.id, true);
    controls_.enable(coming.id, true);
    choice_ = &coming == &all_ ? 1 : 0;
    // The coming list still has its own selection, and that item's setting is loaded.
    LoadCode(true);
    DoDataExchange(false);
}

void StockConfigDialog::OnOptimize() {
    // A refused reading has said so; the optimisation goes on with what was read.
    DoDataExchange(true);
    if (optimizer && optimizer(CurrentCode(), setting_)) ShowSetting();
}

void StockConfigDialog::OnDefault() {
    // The result is not used: even a refused reading has taken the kind and the save box before
    // the defaults are applied.
    DoDataExchange(true);
    const std::string code = CurrentCode();
    PKizami defaults;
    TakeDefaults(profile_.LoadDefaultKizami(code, defaults), defaults);
    if (!code.empty()) profile_.KeepKizami(code, setting_);
    ShowSetting();
}

void StockConfigDialog::OnClicked(int id) {
    if (id == ShowFavourites || id == ShowAll)
        OnListChoice(id);
    else
        StepSettingRules::OnClicked(id);
}

namespace {

// Runs the dialog with the kept records backed up: the dialog's result, the backup put back
// unless keep says otherwise.
int RunKeeping(StockProfile& profile, const CodePropertiesRun& run, bool& save,
               const std::function<bool(int result)>& keep) {
    // Taken before the dialog runs, because the dialog changes the kept records each time it
    // stores a code. A missing dialog counts as cancelled.
    auto backup = profile.EditedKizami();
    const int result = run.dialog ? run.dialog(save) : CONFIG_CANCEL;
    if (result == CONFIG_OPTIMIZE_ALL && run.post_command) run.post_command(ID_BATCH);
    // keep runs once, after the dialog has ended, so what it reads or saves still includes the
    // edits.
    if (!keep(result)) profile.RestoreEditedKizami(std::move(backup));
    return result;
}

} // namespace

bool EditStockCodeProperties(StockProfile& profile, const CodePropertiesRun& run) {
    bool save = false;
    const int result = RunKeeping(profile, run, save, [&profile](int result) {
        // Only OK writes the records; the same-window result keeps them in the profile unsaved.
        if (result == CONFIG_OK) profile.SaveEditedKizami();
        return result == CONFIG_OK || result == CONFIG_SAME_WINDOW;
    });
    return result == CONFIG_OK || result == CONFIG_SAME_WINDOW;
}

int EditStockCodePropertiesFor(StockProfile& profile, const std::string& code, PKizami& setting,
                               const CodePropertiesRun& run) {
    bool save = false;
    const int result = RunKeeping(profile, run, save, [&](int result) {
        if (result != CONFIG_OK && result != CONFIG_SAME_WINDOW) return false;
        // The edited setting must be fetched here: when save is false, RunKeeping puts the backup
        // back right after this function returns.
        setting = profile.GetKizami(code);
        if (save) profile.SaveEditedKizami();
        return save;
    });
    return result == CONFIG_OK ? 1 : result == CONFIG_SAME_WINDOW ? 2 : 0;
}

} // namespace morvid::stock
