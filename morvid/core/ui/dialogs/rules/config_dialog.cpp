/*
 * The dialog moves one code's values round a loop: LoadCode copies them from the profile into
 * setting_ and params_, DoDataExchange(false) shows them, DoDataExchange(true) reads and checks
 * them, and StoreCode puts them back into the profile. Choosing another code in the list runs the
 * whole loop, while OK runs the reading and storing half. A refused field shows its message, takes
 * the focus and stops the step that asked. The chosen kind lives in kind_index_ while the dialog
 * is open and reaches setting_.kind only when the setting is stored or defaults are taken.
 */
#include "config_dialog.h"

#include "core/data/code_tables.h"
#include "core/engine/tick_code.h"

#include <common/selection/number_text.h>

#include <platform/ui/framework_texts.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

namespace morvid {

using namespace config_ids;
using common::instrument::enable_all;

namespace {

// The position in this array is used directly as kind_index_, which is also filled from
// setting_.kind and compared with the KIZAMI_ constants. The order must therefore match the values
// of those constants.
constexpr int KIND_RADIOS[] = {Fixed, Standard, Variable};
// The position here is what setting_.mode stores, for example 2 for ModeFar, so reordering the
// entries would change the meaning of stored settings.
constexpr int MODE_RADIOS[] = {ModeStandard, ModeMonths, ModeFar, ModeNear};
// The tick's limits, built in.
constexpr double TICK_LOW = 0.0001, TICK_HIGH = 1000000;
// Texts of the tick and the fixed step are read up to this length.
constexpr std::size_t STEP_TEXT_LIMIT = 31;

// Gives the position of the first checked radio, not its control id, and -1 when none is checked.
int CheckedRadio(const common::instrument::DialogControls& controls, const int* ids, int count) {
    for (int i = 0; i < count; ++i)
        if (controls.checked(ids[i])) return i;
    return -1;
}

// An index outside the array, such as -1, unchecks the whole group.
void CheckRadio(common::instrument::DialogControls& controls, const int* ids, int count, int index) {
    for (int i = 0; i < count; ++i)
        controls.set_checked(ids[i], i == index);
}

// A tick that has no text form shows as "0", so the field is never left blank.
std::string StepText(std::int32_t tick) {
    std::string text;
    return TickToText(text, tick) ? text : std::string("0");
}

// Empty lines in the middle or at the front count as parts, but a final newline adds none:
// "a\n1\n9" and "a\n1\n9\n" both give three parts, and an empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '\n');)
        parts.push_back(part);
    return parts;
}

// A field that holds no integer, named.
constexpr const char* NOT_AN_INTEGER_FIELD = "項目[%s]には整数を入力してください。";
// A field whose range string does not read.
constexpr const char* UNREADABLE_RANGE = "項目[%s]の入力できる範囲を読み込めません。";

// The result is always false, so a reading can show its message and end in a single return
// statement.
bool Refuse(const DialogServices& services, common::instrument::DialogControls& controls, const std::string& text,
            int id) {
    services.Box(text);
    controls.focus(id);
    return false;
}

} // namespace

int KindOfIndex(int index) {
    return index == 1 ? KIZAMI_STANDARD : index == 2 ? KIZAMI_VARIABLE : KIZAMI_FIXED;
}

int CheckedKind(const common::instrument::DialogControls& controls) {
    return CheckedRadio(controls, KIND_RADIOS, std::size(KIND_RADIOS));
}

void CheckKind(common::instrument::DialogControls& controls, int index) {
    CheckRadio(controls, KIND_RADIOS, std::size(KIND_RADIOS), index);
}

std::string RangeLabel(const DialogServices& services, int range_string) {
    const std::vector<std::string> parts = SplitLines(services.String(range_string));
    return parts.empty() ? std::string() : parts[0];
}

// The value is written only when the reading succeeds; after a refusal the caller's variable is
// unchanged. Both limits are themselves allowed.
bool ReadIntegerField(const DialogServices& services, common::instrument::DialogControls& controls, int id, long& value,
                      long low, long high, const std::string& label) {
    const std::optional<int> read = common::selection::parse_integer(controls.text(id));
    if (!read) {
        if (label.empty()) return Refuse(services, controls, platform::ui::framework_texts::NotAnInteger, id);
        char text[256];
        std::snprintf(text, sizeof text, NOT_AN_INTEGER_FIELD, label.c_str());
        return Refuse(services, controls, text, id);
    }
    if (*read < low || *read > high) {
        if (label.empty())
            return Refuse(services, controls, platform::ui::framework_texts::integer_out_of_range(low, high), id);
        char text[256];
        // The format comes from the string table, so its placeholders must take a string and then
        // two ints, in this order.
        std::snprintf(text, sizeof text, services.String(IDS_RANGE_MESSAGE).c_str(), label.c_str(),
                      static_cast<int>(low), static_cast<int>(high));
        return Refuse(services, controls, text, id);
    }
    value = *read;
    return true;
}

bool CheckRangeField(const DialogServices& services, common::instrument::DialogControls& controls, int range_string,
                     long value, bool is_unsigned, int id, const std::string& label) {
    const std::vector<std::string> parts = SplitLines(services.String(range_string));
    // Exactly three lines are required. With "label\n1" both limits stay empty and the value is
    // refused below, whatever it is.
    const std::optional<int> low = parts.size() == 3 ? common::selection::parse_integer(parts[1]) : std::nullopt;
    const std::optional<int> high = parts.size() == 3 ? common::selection::parse_integer(parts[2]) : std::nullopt;
    const std::string name = !label.empty() ? label : parts.empty() ? std::string("?") : parts[0];
    char text[256];
    if (!low || !high) {
        // Without its limits nothing can be said to lie inside them: nothing is taken.
        std::snprintf(text, sizeof text, UNREADABLE_RANGE, name.c_str());
        return Refuse(services, controls, text, id);
    }
    const int lowest = *low, highest = *high;
    // In the unsigned comparison a negative value turns into a very large one: with limits 0 and
    // 100, -1 becomes the greatest unsigned long and is refused as too high. The limits are
    // converted the same way, so a maximum of -1 would leave the top open.
    const bool outside = is_unsigned ? static_cast<unsigned long>(value) < static_cast<unsigned long>(lowest) ||
                                           static_cast<unsigned long>(value) > static_cast<unsigned long>(highest)
                                     : value < lowest || value > highest;
    if (!outside) return true;
    std::snprintf(text, sizeof text, services.String(IDS_RANGE_MESSAGE).c_str(), name.c_str(), lowest, highest);
    return Refuse(services, controls, text, id);
}

// Works from kind_index_ alone, so callers set that first. Under the standard kind both the fixed
// steps and the divisor are disabled.
void StepSettingRules::EnableStepEdits() {
    for (int id : fixed_fields_)
        controls_.enable(id, kind_index_ == KIZAMI_FIXED);
    controls_.enable(Divisor, kind_index_ == KIZAMI_VARIABLE);
}

void StepSettingRules::OnKind(int id) {
    kind_index_ = id == Fixed ? KIZAMI_FIXED : id == Standard ? KIZAMI_STANDARD : KIZAMI_VARIABLE;
    EnableStepEdits();
    // The focus moves only after EnableStepEdits, since a field that is still disabled cannot take
    // it.
    if (id == Fixed && !fixed_fields_.empty()) controls_.focus(fixed_fields_.front());
    if (id == Variable) controls_.focus(Divisor);
}

// Enabling the fields and showing the values both depend on kind_index_, so it is brought up to
// date from the setting before either.
void StepSettingRules::ShowSetting() {
    kind_index_ = setting_.kind;
    EnableStepEdits();
    DoDataExchange(false);
}

// When no defaults are found, the kind on screen is still written into the setting and the other
// values stay as they were. When they are found, just the four members below are copied and the
// rest of the setting is left alone.
void StepSettingRules::TakeDefaults(bool found, const PKizami& defaults) {
    setting_.kind = KindOfIndex(kind_index_);
    if (!found) return;
    setting_.kind = defaults.kind;
    setting_.steps = defaults.steps;
    setting_.value = defaults.value;
    setting_.mode = defaults.mode;
}

CMorvidConfigDialog::CMorvidConfigDialog(DialogServices services, common::instrument::DialogControls& controls)
    : StepSettingRules(controls, {FixedStep}), services_(std::move(services)) {
    setting_.SetCount(1);
    params_ = PFuturesParam{0, 0, 0, 0, 0, 0, 0, 0};
}

// The code must not be 0: single() tells the two forms apart by it, and 0 would open the all-codes
// form.
CMorvidConfigDialog::CMorvidConfigDialog(DialogServices services, common::instrument::DialogControls& controls,
                                         std::int32_t code, const PKizami& setting)
    : CMorvidConfigDialog(std::move(services), controls) {
    code_ = code;
    setting_.CopyFrom(setting);
}

void CMorvidConfigDialog::SetUpTemplate(common::instrument::DialogControls& controls) {
    // The order of the items in both lists is part of the stored data: DoDataExchange keeps the
    // interval as position plus one and the overlap choice as the position itself. Clearing first
    // keeps a repeated call from doubling the items.
    controls.clear_items(Interval);
    for (const char* item : {"1", "2"})
        controls.append_item(Interval, item, 0);
    controls.clear_items(Overlap);
    for (const char* item : {"毎月", "奇数月", "偶数月"})
        controls.append_item(Overlap, item, 0);
    // The list and the code text serve one form each, the far and near modes neither, the save
    // box and the OK caption the single-code form.
    for (int id : {List, CodeLabel, ModeFar, ModeNear, Save, OkCaption}) {
        controls.show(id, false);
        controls.enable(id, false);
    }
}

// No selection (-1) or an empty list gives code 0.
std::int32_t CMorvidConfigDialog::CodeAt(int index) const {
    return index >= 0 && index < controls_.item_count(List)
               ? static_cast<std::int32_t>(controls_.item_data(List, index))
               : 0;
}

// Whether the list is enabled decides where the code comes from. In the single-code form the list
// stays disabled from SetUpTemplate on, so the answer is code_.
std::int32_t CMorvidConfigDialog::CurrentCode() const {
    return controls_.has(List) && controls_.enabled(List) ? CodeAt(controls_.selection(List)) : code_;
}

void CMorvidConfigDialog::OnInitDialog() {
    if (single()) {
        controls_.set_text(CodeLabel, services_.code_label ? services_.code_label(code_) : std::to_string(code_));
        controls_.set_text(Ok, controls_.text(OkCaption));
        controls_.show(CodeLabel, true);
        controls_.enable(CodeLabel, true);
        controls_.show(Save, true);
        controls_.enable(Save, true);
        save_ = false;
        // Not reloaded: the setting handed to the constructor is the one to edit, and reading the
        // profile here would overwrite it. The futures parameters are still fetched.
        LoadCode(false);
        title_ = services_.String(IDS_OTHER_STEP_TITLE);
        // These fields are made read-only and not disabled, because DoDataExchange reads and shows
        // the futures parameters only while Tick is enabled.
        if (services_.set_read_only)
            for (int id : {Tick, Multiplier, Fee, PriceLimit, OverlapDay})
                services_.set_read_only(id, true);
        // Has to follow LoadCode, which enables both lists again for a code with valid futures
        // parameters.
        enable_all(controls_, {Interval, Overlap}, false);
    } else {
        controls_.enable(SameWindow, false);
        controls_.show(SameWindow, false);
        controls_.clear_items(List);
        for (std::int32_t code : services_.codes ? services_.codes() : std::vector<std::int32_t>())
            controls_.append_item(List, services_.code_label ? services_.code_label(code) : std::to_string(code), code);
        controls_.select(List, 0);
        index_ = 0;
        // The list must be filled, selected and enabled before LoadCode runs. CurrentCode ignores
        // a disabled list and would return code_, which is 0 in this form.
        controls_.enable(List, true);
        controls_.show(List, true);
        LoadCode(true);
        save_ = false;
    }
    DoDataExchange(false);
}

void CMorvidConfigDialog::LoadCode(bool reload) {
    const std::int32_t code = CurrentCode();
    // GetFuturesParam receives no separate code, so the record has to carry it before the call.
    params_.code = code;
    if (reload && services_.profile) services_.profile->GetKizami(code, setting_);
    kind_index_ = setting_.kind;
    if (services_.profile) services_.profile->GetFuturesParam(params_);
    const bool futures = params_.IsValidCode();
    enable_all(controls_, {Tick, Multiplier, Fee, PriceLimit, OverlapDay, ModeStandard, ModeMonths, Interval, Overlap},
               futures);
    EnableStepEdits();
}

void CMorvidConfigDialog::StoreCode() {
    // In the all-codes form this is the list's current row, so that row must be the edited code
    // when StoreCode is called; OnSelectionChange moves the selection back for this reason.
    const std::int32_t code = CurrentCode();
    // DoDataExchange reads the radios into kind_index_ only. Without this line a newly chosen kind
    // would not reach the profile.
    setting_.kind = KindOfIndex(kind_index_);
    if (!services_.profile) return;
    services_.profile->SetKizami(code, setting_, false);
    services_.profile->SetFuturesParam(params_);
}

// A reading writes each value as it goes, so a refusal leaves the fields before it already taken
// and those after it unread. The radios, the lists and the save box come first and are not
// refused.
bool CMorvidConfigDialog::DoDataExchange(bool save) {
    constexpr int MODES = 4;
    if (save) {
        kind_index_ = CheckedKind(controls_);
        save_ = controls_.checked(Save);
        setting_.mode = CheckedRadio(controls_, MODE_RADIOS, MODES);
        // The second item, at position 1, is stored as 2. With nothing selected, -1 is stored as
        // interval 0 and as overlap choice 255; shown again, the interval selects nothing and the
        // choice falls back to position 1.
        params_.monthInterval = static_cast<std::uint8_t>(controls_.selection(Interval) + 1);
        params_.overlapChoice = static_cast<std::uint8_t>(controls_.selection(Overlap));
    } else {
        CheckKind(controls_, kind_index_);
        controls_.set_checked(Save, save_);
        CheckRadio(controls_, MODE_RADIOS, MODES, setting_.mode);
        // Position and value differ by one: a stored 2 selects position 1, while 0 or 3 matches
        // none of the two items and clears the selection.
        const int interval = params_.monthInterval - 1;
        controls_.select(Interval, interval >= 0 && interval < controls_.item_count(Interval) ? interval : -1);
        // A stored choice the list does not offer shows (and so stores) the default.
        const int choice = params_.overlapChoice < controls_.item_count(Overlap) ? params_.overlapChoice : 1;
        controls_.select(Overlap, choice);
    }

    // For a code without valid futures parameters these fields are not read: params_ keeps what
    // was loaded and the fields show "0".
    if (controls_.enabled(Tick) && params_.IsValidCode()) {
        if (save) {
            long multiplier = 0, fee = 0, limit = 0, day = 0;
            // With the full int range as limits, this refuses only a text that is no integer. The
            // real limits come from the range strings, checked further down.
            if (!ReadInteger(Multiplier, multiplier, INT32_MIN, INT32_MAX, IDS_MULTIPLIER_RANGE)) return false;
            if (!ReadInteger(Fee, fee, INT32_MIN, INT32_MAX, IDS_FEE_RANGE)) return false;
            if (!ReadInteger(PriceLimit, limit, INT32_MIN, INT32_MAX, IDS_PRICE_LIMIT_RANGE)) return false;
            // The limits are those of the byte the day is stored in. A 256 let through here would
            // be cut to 0 by the cast and could then pass the later range check.
            if (!ReadInteger(OverlapDay, day, 0, 255, IDS_OVERLAP_DAY_RANGE)) return false;
            params_.multiplier = static_cast<std::int32_t>(multiplier);
            params_.fee = static_cast<std::int32_t>(fee);
            params_.priceLimit = static_cast<std::int32_t>(limit);
            params_.overlapDay = static_cast<std::uint8_t>(day);
            params_.tick = TextToTick(controls_.text(Tick).substr(0, STEP_TEXT_LIMIT));
            if (!CheckTickRange(params_.tick, IDS_TICK_LABEL, Tick)) return false;
        } else {
            controls_.set_text(Multiplier, std::to_string(params_.multiplier));
            controls_.set_text(Fee, std::to_string(params_.fee));
            controls_.set_text(PriceLimit, std::to_string(params_.priceLimit));
            controls_.set_text(OverlapDay, std::to_string(params_.overlapDay));
            controls_.set_text(Tick, StepText(params_.tick));
        }
    } else if (!save) {
        for (int id : {Tick, Multiplier, Fee, PriceLimit, OverlapDay})
            controls_.set_text(id, "0");
    }

    if (save) {
        // These checks also run when the futures fields were not read, and then apply to the
        // values params_ was loaded with. The range strings therefore have to admit what such
        // codes hold, or the dialog could not be closed with OK.
        if (!CheckRange(IDS_MULTIPLIER_RANGE, params_.multiplier, false, Multiplier)) return false;
        if (!CheckRange(IDS_FEE_RANGE, params_.fee, false, Fee)) return false;
        if (!CheckRange(IDS_PRICE_LIMIT_RANGE, params_.priceLimit, false, PriceLimit)) return false;
        if (!CheckRange(IDS_OVERLAP_DAY_RANGE, params_.overlapDay, false, OverlapDay)) return false;
        // N is read and checked while its edit is disabled too.
        long divisor = 0;
        if (!ReadInteger(Divisor, divisor, INT32_MIN, INT32_MAX, IDS_DIVISOR_RANGE)) return false;
        setting_.value = static_cast<int>(divisor);
        if (!CheckRange(IDS_DIVISOR_RANGE, setting_.value, true, Divisor)) return false;
        // A setting may arrive with no steps at all, and the assignment below needs the first
        // element to exist.
        if (setting_.steps.empty()) setting_.steps.push_back(0);
        setting_.steps[0] = TextToTick(controls_.text(FixedStep).substr(0, STEP_TEXT_LIMIT));
        // A fixed step the method is to run with is a step of the tick's range: "-1" or a text
        // that is no step would leave the chart nothing to draw.
        if (kind_index_ == KIZAMI_FIXED && !CheckTickRange(setting_.steps[0], IDS_FIXED_STEP_LABEL, FixedStep))
            return false;
    } else {
        controls_.set_text(Divisor, std::to_string(setting_.value));
        controls_.set_text(FixedStep, StepText(setting_.steps.empty() ? 0 : setting_.steps[0]));
    }
    return true;
}

bool CMorvidConfigDialog::CheckTickRange(std::int32_t tick, int label, int id) {
    // A tick of 0 stands for no step; it is not converted but taken as 0, which lies below
    // TICK_LOW and is refused.
    const double value = tick ? TickToDouble(tick) : 0;
    if (value >= TICK_LOW && value <= TICK_HIGH) return true;
    char text[256];
    // The format must take a string and then two doubles; integer placeholders would misread the
    // limits.
    std::snprintf(text, sizeof text, services_.String(IDS_TICK_RANGE_MESSAGE).c_str(), services_.String(label).c_str(),
                  TICK_LOW, TICK_HIGH);
    return Refuse(services_, controls_, text, id);
}

void CMorvidConfigDialog::OnSelectionChange(int id) {
    if (id != List) return;
    // By now the list already shows the new row while the fields still hold the code at index_. If
    // the reading is refused, the old row is selected again so that list and fields agree.
    if (!DoDataExchange(true)) {
        controls_.select(List, index_);
        return;
    }
    const int selected = controls_.selection(List);
    // Choosing the same row again stores nothing; the values just read stay in setting_ and
    // params_ until the next store.
    if (selected < 0 || selected == index_) return;
    // The edited code is stored under its own index before the new one loads.
    controls_.select(List, index_);
    StoreCode();
    controls_.select(List, selected);
    LoadCode(true);
    index_ = selected;
    DoDataExchange(false);
}

void CMorvidConfigDialog::OnOptimize() {
    // A refused reading has said so; the optimisation goes on with what was read.
    DoDataExchange(true);
    // ShowSetting runs only after a change. It resets kind_index_ from setting_.kind, which the
    // reading above does not update, so calling it after a false result would undo a kind the user
    // had just picked.
    if (optimizer && optimizer(CurrentCode(), setting_)) ShowSetting();
}

// The screen is read first so that the chosen kind survives when no defaults are found; a refused
// reading does not stop the button. The result goes into the profile at once, before OK, so
// undoing it is left to the caller's rollback.
void CMorvidConfigDialog::OnDefault() {
    DoDataExchange(true);
    const std::int32_t code = CurrentCode();
    PKizami defaults;
    TakeDefaults(services_.profile && services_.profile->LoadDefaultKizami(code, defaults), defaults);
    if (services_.profile) services_.profile->SetKizami(code, setting_, false);
    ShowSetting();
}

void StepSettingRules::OnClicked(int id) {
    switch (id) {
    case Fixed:
    case Standard:
    case Variable:
        OnKind(id);
        break;
    case Optimize:
        OnOptimize();
        break;
    case Default:
        OnDefault();
        break;
    default:
        break;
    }
}

// Since 0 means the dialog stays open, the button passed in must not be 0. Both ending buttons
// store alike, and the caller tells them apart by the returned id.
int StepSettingRules::OnOK(int button) {
    if (!DoDataExchange(true)) return 0;
    StoreCode();
    return button;
}

} // namespace morvid
