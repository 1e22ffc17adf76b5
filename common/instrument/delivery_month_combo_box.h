#pragma once
// The delivery months (or dates) of the typed code: those of its futures records while the futures
// radio is checked, else those of its option records; each once, ascending.
#include "common/instrument/dialog_controls.h"

namespace common::instrument {

class DeliveryMonthComboBox {
public:
    DeliveryMonthComboBox(DialogControls& dialog, int listId) : dialog_(dialog), list_(listId) {}

    // blockingRadioId: while it is checked the list stays empty (0: none). futuresRadioId: checked
    // lists futures deliveries (0: options). dateForm: "yy/mm/dd", else "yy/mm".
    void Fill(int codeEditId, int blockingRadioId, int futuresRadioId, bool dateForm = false);

private:
    DialogControls& dialog_;
    int list_;
};

} // namespace common::instrument
