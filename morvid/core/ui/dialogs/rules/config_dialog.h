#pragma once
// CMorvidConfigDialog: the code settings dialog (142, "銘柄のプロパティ") without its window. It
// edits the settings object's working copies of each code's step setting and trading
// parameters; the caller keeps the backup and commits or rolls back by how the dialog ended.
// Two forms: all codes in the list 1007, or the one code of a method window (single-code form).
#include "dialog_services.h"

#include "common/instrument/dialog_controls.h"

#include "core/data/profile_values.h"
#include "core/engine/pkizami.h"

#include <functional>
#include <string>
#include <vector>

namespace morvid {

namespace config_ids {
inline constexpr int Dialog = 142;
inline constexpr int List = 1007, CodeLabel = 1031;
inline constexpr int Fixed = 1009, Standard = 1011, Variable = 1012;
inline constexpr int FixedStep = 1018, Divisor = 1013, Optimize = 1014, Default = 1015;
inline constexpr int Tick = 1101, Multiplier = 1102, Fee = 1103, PriceLimit = 1104;
inline constexpr int Interval = 1105, Overlap = 1106, OverlapDay = 1107;
inline constexpr int ModeStandard = 1111, ModeMonths = 1112, ModeFar = 1113, ModeNear = 1114;
inline constexpr int Ok = 1, Cancel = 2, SameWindow = 32774, Help = 57670;
inline constexpr int Save = 1045, OkCaption = 1042;
// The step optimisation of all codes: the stock edition's dialog has the button.
inline constexpr int OptimizeAll = 1016;
} // namespace config_ids

// String ids of the dialog.
inline constexpr int IDS_RANGE_MESSAGE = 62027;    // label, minimum, maximum
inline constexpr int IDS_MULTIPLIER_RANGE = 62028; // "label\nminimum\nmaximum"
inline constexpr int IDS_FEE_RANGE = 62029;
inline constexpr int IDS_PRICE_LIMIT_RANGE = 62030;
inline constexpr int IDS_OVERLAP_DAY_RANGE = 62031;
inline constexpr int IDS_DIVISOR_RANGE = 62032;
inline constexpr int IDS_TICK_LABEL = 62033;
inline constexpr int IDS_TICK_RANGE_MESSAGE = 62034; // label, minimum, maximum (reals)
inline constexpr int IDS_FIXED_STEP_LABEL = 62041;
inline constexpr int IDS_OTHER_STEP_TITLE = 61537;

// The readings both editions' code settings dialogs share. Each refusal shows its box and puts
// the focus on the field; the dialog stays open.
// An integer field: refused when its text is no integer (an empty one included) or lies outside
// low..high; the refusal names the field by `label` when one is given.
bool ReadIntegerField(const DialogServices& services, common::instrument::DialogControls& controls, int id, long& value,
                      long low, long high, const std::string& label = {});
// A value checked against a range string ("label\nminimum\nmaximum"), refused with message 62027
// naming the field by the string's label, or by `label` when one is given (two fields of one
// range). A range string that does not read as a label and two integers refuses every value.
bool CheckRangeField(const DialogServices& services, common::instrument::DialogControls& controls, int range_string,
                     long value, bool is_unsigned, int id, const std::string& label = {});
// The label of a range string (empty when it has none).
std::string RangeLabel(const DialogServices& services, int range_string);
// The step-kind radios 1009, 1011, 1012: the index checked (-1 none), and checking one.
int CheckedKind(const common::instrument::DialogControls& controls);
void CheckKind(common::instrument::DialogControls& controls, int index);
// The kind of a radio's index (fixed for an index without a radio).
int KindOfIndex(int index);

// What both editions' code settings dialogs do alike with the step setting on screen: the kind
// radios' clicks, the step fields each kind enables, and showing a setting the optimise or
// default button brought.
class StepSettingRules {
public:
    virtual ~StepSettingRules() = default;
    // Before the dialog shows: the form's lists and fields filled.
    virtual void OnInitDialog() = 0;
    // A list's or choice's selection changed.
    virtual void OnSelectionChange(int id) = 0;
    // Reading (save) or showing the values; false when a reading was refused (its box shown).
    virtual bool DoDataExchange(bool save) = 0;
    // The kind radios and the optimise and default buttons.
    virtual void OnClicked(int id);
    // OK and the dialog's other ending button: the dialog's result, or 0 while it stays open.
    int OnOK(int button);

protected:
    // The fields of the fixed kind's steps, the first taking the focus when the kind is chosen.
    StepSettingRules(common::instrument::DialogControls& controls, std::vector<int> fixed_fields)
        : controls_(controls), fixed_fields_(std::move(fixed_fields)) {}

    void EnableStepEdits();
    void OnKind(int id);
    // The setting changed by a button: its kind and values shown.
    void ShowSetting();
    // The setting's kind from the radios, or the setting's default when its defaults are found
    // (the kind on screen stays without them).
    void TakeDefaults(bool found, const PKizami& defaults);
    // The edition's storing of the code on screen and its two step buttons.
    virtual void StoreCode() = 0;
    virtual void OnOptimize() = 0;
    virtual void OnDefault() = 0;

    common::instrument::DialogControls& controls_;
    int kind_index_ = KIZAMI_STANDARD;
    PKizami setting_;

private:
    std::vector<int> fixed_fields_;
};

class CMorvidConfigDialog : public StepSettingRules {
public:
    // Runs the single-code step optimisation on the setting (its summary first); true when it
    // changed the setting.
    using Optimizer = std::function<bool(std::int32_t code, PKizami& setting)>;

    // The all-codes form.
    CMorvidConfigDialog(DialogServices services, common::instrument::DialogControls& controls);
    // The single-code form, starting from the method window's setting.
    CMorvidConfigDialog(DialogServices services, common::instrument::DialogControls& controls, std::int32_t code,
                        const PKizami& setting);

    Optimizer optimizer;

    // What the dialog's template holds before it opens: the items of 1105 and 1106, and the
    // controls hidden and disabled until a form shows them.
    static void SetUpTemplate(common::instrument::DialogControls& controls);

    void OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    // The controls' reactions.
    void OnSelectionChange(int id) override;

    // The window's caption; empty keeps "銘柄のプロパティ".
    const std::string& title() const { return title_; }
    bool single() const { return code_ != 0; }
    bool save_flag() const { return save_; }
    const PKizami& setting() const { return setting_; }
    const PFuturesParam& params() const { return params_; }

private:
    void LoadCode(bool reload);
    void StoreCode() override;
    std::int32_t CurrentCode() const;
    std::int32_t CodeAt(int index) const;
    void OnOptimize() override;
    void OnDefault() override;
    bool ReadInteger(int id, long& value, long low, long high, int range_string) {
        return ReadIntegerField(services_, controls_, id, value, low, high, RangeLabel(services_, range_string));
    }
    // A tick or fixed step outside 0.0001..1000000 (none at all included), refused with message
    // 62034 and the label of string `label`.
    bool CheckTickRange(std::int32_t tick, int label, int id);
    bool CheckRange(int range_string, long value, bool is_unsigned, int id) {
        return CheckRangeField(services_, controls_, range_string, value, is_unsigned, id);
    }

    DialogServices services_;
    std::int32_t code_ = 0;
    bool save_ = false;
    PFuturesParam params_;
    int index_ = 0;
    std::string title_;
};

} // namespace morvid
