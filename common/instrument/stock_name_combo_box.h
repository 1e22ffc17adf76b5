#pragma once
// The list of instrument names kept in step with a dialog's code edit: filled from the instrument
// table with the codes of some kinds, it follows the typed code, writes a chosen code into the
// edit, and sets the dialog's kind radios by the kinds the database holds for the code.
#include "common/instrument/dialog_controls.h"
#include "common/instrument/instrument_table.h"
#include "common/instrument/kind_controls.h"

namespace common::instrument {

class StockNameComboBox {
public:
    StockNameComboBox(DialogControls& dialog, int listId) : dialog_(dialog), list_(listId) {}

    // Builds the instrument table on first use (the data manager's static form).
    static int BuildNameTable() { return InstrumentTable::Build(); }
    // Frees the table, so that the next fill walks the database again.
    static void FreeNameTable() { InstrumentTable::Free(); }

    // Appends the names of the codes whose kinds share a bit with mask (the table index as item
    // data) and keeps the mask; the table's count.
    int Fill(int mask);
    // Writes the selected entry's code, upper-cased, into the code edit; its table index or -1.
    int ApplyListChoice(int codeEditId);
    // Selects the first list item of the typed code and of the list's kinds; its table index, or
    // -1 with the list's text emptied. Does nothing while this list writes the code itself.
    int ApplyTypedCode(int codeEditId);
    // Checks, unchecks, enables and disables the kind radios and contract controls by the kinds of
    // the table entry.
    void EnableKindButtons(int tableIndex, const KindRadios& radios, const ContractControls& contract = {});

    // The two-kind form (spot and futures only): -1 stands for a code of both kinds. A missing kind
    // moves the check to the other radio and disables its own; a code without spot enables the
    // futures-only controls, one without futures disables them; a code of both kinds leaves the
    // checks and those controls as they are.
    void EnableSpotFuturesButtons(int tableIndex, int spotId, int futuresId, int futuresOnly1 = 0,
                                  int futuresOnly2 = 0);

    // The same followed by the kind rules when an entry was found (the position ledger's form).
    int ApplyListChoice(int codeEditId, const KindRadios& radios, const ContractControls& contract);
    int ApplyTypedCode(int codeEditId, const KindRadios& radios, const ContractControls& contract);

    int mask() const { return mask_; }
    bool setting_code() const { return settingCode_; }

private:
    DialogControls& dialog_;
    int list_;
    int mask_ = 0;
    bool settingCode_ = false;
};

} // namespace common::instrument
