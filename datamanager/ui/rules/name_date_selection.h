#pragma once
// Dialog 135 "銘柄選択": a futures code and a date (the all-months editor's question).
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <memory>
#include <string>

namespace cordtmgr {

namespace name_date_ids {
inline constexpr int Dialog = 135, Code = 1000, Names = 1025, Date = 1060, DateLabel = 1006;
} // namespace name_date_ids

class NameDateSelection {
public:
    NameDateSelection();

    void Attach(common::instrument::DialogControls& controls);
    void OnInitDialog();
    bool OnOK();
    void OnText(int id);
    void OnSelection(int id);

    std::string label, date_text, code_text;
    ledra::StockCode code;
    unsigned char market = 0;
    ledra::Date date;

private:
    common::instrument::DialogControls* controls_ = nullptr;
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
};

} // namespace cordtmgr
