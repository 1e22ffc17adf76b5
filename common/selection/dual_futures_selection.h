#pragma once
// The futures pair of a new spread ledger (dialog 137) without its window: one or two futures
// codes, each with its name list, and their trade ratios.
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"

#include <ledra/stock_code.h>
#include <platform/settings_store.h>

#include <memory>
#include <string>

namespace common::selection {

namespace dual_ids {
inline constexpr int Dialog = 137;
inline constexpr int Code1 = 1000, Names1 = 1041, Dual = 1021, Code2 = 1002, Names2 = 1042;
inline constexpr int Ratio1 = 1049, Ratio2 = 1014;
inline constexpr int Help = 57670;
} // namespace dual_ids

class DualFuturesSelection {
public:
    explicit DualFuturesSelection(const platform::Profile& profile);

    void Attach(instrument::DialogControls& controls);
    void OnInitDialog();
    void OnTextChanged(int id);
    void OnSelectionChanged(int id);
    void OnClicked(int id);
    // OK: false keeps the dialog open.
    bool OnOK();

    std::string boxCaption;
    std::string codeText1, codeText2;
    ledra::StockCode code1, code2;
    bool dual = false;
    double ratio1 = 1, ratio2 = 1;

private:
    void ApplyDual();
    bool Refuse(const std::string& text, int focus);

    const platform::Profile& profile_;
    instrument::DialogControls* controls_ = nullptr;
    std::unique_ptr<instrument::StockNameComboBox> names1_, names2_;
    bool loading_ = false;
};

} // namespace common::selection
