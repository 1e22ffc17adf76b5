#pragma once
// Dialog 125 "取引期間": a code, spot or futures with its delivery, and (in term mode) the first
// and last trading days. Typing the code or the delivery of an existing contract fills its term.
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"
#include "rules/control_ids.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <memory>
#include <string>

namespace cordtmgr {

class TradingTerm {
public:
    enum class Mode { term, code };
    // The kind radios' indexes, as the profile's "StockType1" keeps them.
    enum Kind { spot = 0, futures = 1 };
    explicit TradingTerm(Mode mode);

    void Attach(common::instrument::DialogControls& controls);
    void OnInitDialog();
    // The checks of OK in their order; false keeps the dialog open.
    bool OnOK();
    // The control reactions.
    void OnText(int id);
    void OnSelection(int id);
    void OnClick(int id);

    Mode mode;
    std::string code_text, delivery_text, first_text, last_text;
    int kind = spot;
    ledra::StockCode code;
    ledra::Date delivery, first, last;

private:
    void read_fields();
    void look_up_term();
    bool refuse(const char* text, int focus);

    common::instrument::DialogControls* controls_ = nullptr;
    std::unique_ptr<common::instrument::StockNameComboBox> names_;
};

} // namespace cordtmgr
