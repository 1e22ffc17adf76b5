#pragma once
// Dialog 141 "銘柄名変更": a code and its new name. The name edit takes at most 21 CP932 bytes,
// never half a character.
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"

#include <ledra/stock_code.h>
#include <ledra/stock_names.h>

#include <memory>
#include <string>

namespace cordtmgr {

namespace rename_ids {
inline constexpr int Dialog = 141, Code = 1000, Names = 1025, Name = 1084;
inline constexpr std::size_t CodeLimit = 8, NameLimit = 21;
} // namespace rename_ids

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
