#pragma once
// Dialog 141 "銘柄名変更": a code and its new name. The name edit takes at most 21 CP932 bytes,
// never half a character.
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"
#include "rules/control_ids.h"

#include <ledra/stock_code.h>
#include <ledra/stock_names.h>

#include <memory>
#include <string>

namespace cordtmgr {

class StockInfoEdit {
public:
    StockInfoEdit();

    void Attach(common::instrument::DialogControls& controls);
    void OnInitDialog();
    bool OnOK();
    void OnText(int id);
    void OnSelection(int id);

    std::string code_text, name_text;
    ledra::StockCode code;
    ledra::StockNameRec record{};

private:
    common::instrument::DialogControls* controls_ = nullptr;
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
};

} // namespace cordtmgr
