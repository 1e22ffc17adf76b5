#pragma once
// Dialog 102 "銘柄選択": an instrument by code, kind, contract month and strike. It reopens with
// the last code, kind and month ("LastSelection"); the strike always starts empty.
#include "common/instrument/delivery_month_combo_box.h"
#include "common/instrument/dialog_controls.h"
#include "common/instrument/kind_controls.h"
#include "common/instrument/stock_name_combo_box.h"
#include "common/instrument/strike_price_combo_box.h"
#include "rules/control_ids.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <memory>
#include <string>

namespace cordtmgr {

class NameSelection {
public:
    // The kind radios' indexes, as the profile's "StockType1" keeps them.
    enum Kind { spot = 0, futures = 1, front_continuous = 2, back_continuous = 3, call = 4, put = 5 };
    NameSelection();

    void Attach(common::instrument::DialogControls& controls);
    void OnInitDialog();
    bool OnOK();
    void OnText(int id);
    void OnSelection(int id);
    void OnClick(int id);

    std::string code_text, month_text, strike_text;
    int kind = 0;
    ledra::StockCode code;
    unsigned char market = 0;
    ledra::Date delivery;
    float strike = 0;

private:
    static bool without_contract(int kind) {
        return kind == spot || kind == front_continuous || kind == back_continuous;
    }
    int checked_kind() const;
    // Enables the contract lists by the kind and fills them.
    void contract_controls(int kind);

    common::instrument::DialogControls* controls_ = nullptr;
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
    std::unique_ptr<common::instrument::DeliveryMonthComboBox> months_;
    std::unique_ptr<common::instrument::StrikePriceComboBox> strikes_;
};

} // namespace cordtmgr
