/*
 * Keeps the dialog's state and reactions apart from its window: the caller may preset the texts,
 * and after a true OnOK reads code, market and date.
 */
#pragma once
// Dialog 135 "銘柄選択": a futures code and a date (the all-months editor's question).
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"
#include "rules/control_ids.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <memory>
#include <string>

namespace cordtmgr {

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
    // Null until Attach, which sets it together with controls_; the handlers therefore test
    // controls_ alone.
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
};

} // namespace cordtmgr
