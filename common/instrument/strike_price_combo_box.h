#pragma once
// The strike prices of the typed code's option records: each absolute strike once, ascending.
#include "common/instrument/dialog_controls.h"

namespace common::instrument {

class StrikePriceComboBox {
public:
    StrikePriceComboBox(DialogControls& dialog, int listId) : dialog_(dialog), list_(listId) {}

    // The list stays empty while the spot or the futures radio is checked.
    void Fill(int codeEditId, int spotRadioId, int futuresRadioId);

private:
    DialogControls& dialog_;
    int list_;
};

} // namespace common::instrument
