#pragma once
// The option underlying and delivery of a new option ledger (dialog 146) without its window.
#include "common/instrument/delivery_month_combo_box.h"
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>
#include <platform/settings_store.h>

#include <memory>
#include <string>

namespace chart::selection {

namespace option_ids {
inline constexpr int Dialog = 146;
inline constexpr int Code = 1000, Names = 1041, Delivery = 1057;
} // namespace option_ids

class OptionsSelection {
public:
    explicit OptionsSelection(const platform::Profile& profile);

    void Attach(common::instrument::DialogControls& controls);
    void OnInitDialog();
    void OnTextChanged(int id);
    void OnSelectionChanged(int id);
    // OK: false keeps the dialog open (only a code text the edit cannot hold).
    bool OnOK();

    std::string boxCaption;
    ledra::StockCode code;
    unsigned char market = 0;
    ledra::Date delivery;

private:
    void OnCodeEdit();

    const platform::Profile& profile_;
    common::instrument::DialogControls* controls_ = nullptr;
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
    std::unique_ptr<common::instrument::DeliveryMonthComboBox> deliveries_;
    bool loading_ = false;
};

} // namespace chart::selection
