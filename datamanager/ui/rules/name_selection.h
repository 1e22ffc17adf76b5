#pragma once
// Dialog 102 "銘柄選択": an instrument by code, kind, contract month and strike. It reopens with
// the last code, kind and month ("LastSelection"); the strike always starts empty.
#include "common/instrument/delivery_month_combo_box.h"
#include "common/instrument/dialog_controls.h"
#include "common/instrument/kind_controls.h"
#include "common/instrument/stock_name_combo_box.h"
#include "common/instrument/strike_price_combo_box.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <memory>
#include <string>

namespace cordtmgr {

namespace name_ids {
inline constexpr int Dialog = 102, Code = 1000, Names = 1025, Spot = 1063, Futures = 1064, Hidden1 = 1067,
                     Hidden2 = 1068, Call = 1072, Put = 1073, Month = 1060, MonthLabel = 1006, Strike = 1062,
                     StrikeLabel = 1093;
// The kind index of each radio, in order.
inline constexpr int Radios[] = {Spot, Futures, Hidden1, Hidden2, Call, Put};
} // namespace name_ids

class NameSelection {
public:
    enum Kind { spot = 0, futures = 1, call = 4, put = 5 };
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
    static bool without_contract(int kind) { return kind == 0 || kind == 2 || kind == 3; }
    int checked_kind() const;
    // Enables the contract lists by the kind and fills them.
    void contract_controls(int kind);

    common::instrument::DialogControls* controls_ = nullptr;
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
    std::unique_ptr<common::instrument::DeliveryMonthComboBox> months_;
    std::unique_ptr<common::instrument::StrikePriceComboBox> strikes_;
};

} // namespace cordtmgr
