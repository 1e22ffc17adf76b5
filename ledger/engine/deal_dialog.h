#pragma once
// The deal dialog (134) without its window: in it the user enters a new deal, corrects one or
// closes an open one. It fills the instrument lists, keeps the kind radios in step with the
// code, proposes a price (the open of the chosen day), checks the entry on OK and remembers it.
// The window binds its controls through DialogControls and hands their reactions here.
#include "deal_dialog_values.h"

#include "common/instrument/delivery_month_combo_box.h"
#include "common/instrument/dialog_controls.h"
#include "common/instrument/stock_name_combo_box.h"
#include "common/instrument/strike_price_combo_box.h"

#include <platform/settings_store.h>

namespace tallybook {

namespace deal_ids {
inline constexpr int Dialog = 134;
inline constexpr int Code = 1001, NameList = 1046;
// The kind radios in the order of their values 0 to 5; 1067 and 1068 are hidden placeholders.
inline constexpr int Spot = 1057, Futures = 1058, Kind2 = 1067, Kind3 = 1068, Call = 1059, Put = 1060;
inline constexpr int Delivery = 1055, DeliveryLabel = 1014, Strike = 1056, StrikeLabel = 1054;
inline constexpr int Sell = 1065, Buy = 1066;
inline constexpr int Date = 1010, Price = 1015, Multiplier = 1022, Quantity = 1045, Remark = 1042;
inline constexpr int RateRadio = 1052, FixedRadio = 1053, Fee = 1024, FeeUnit = 1012;
inline constexpr int Ok = 1, Cancel = 2, Help = 57670;
} // namespace deal_ids

// The largest fee the dialog takes.
inline constexpr double kLargestFee = 1e9;

class DealDialog {
public:
    // The values are the dialog's members: read at start, written back as the user confirms.
    DealDialog(common::instrument::DialogControls& controls, DealDialogValues& values, platform::Profile profile);

    // The start: the values into the controls, the lists, the kind and code rules, the fixed side
    // of a correction or a close, and the first proposal (not in the close mode, which opens
    // with the latest close).
    void OnInitDialog();

    // Reactions of the controls. Writes of the dialog itself raise none: only what the user does
    // counts (so only typing marks the price as edited).
    void OnTextChanged(int id);
    void OnSelectionChanged(int id);
    void OnClicked(int id);
    void OnDateLostFocus();

    // The checks of OK in their order; the first failing one shows its message, moves the focus
    // to its control and returns false (the dialog stays). True: the values are remembered and
    // taken.
    bool OnOK();

    // The open price of the date's trading day for the chosen instrument, put into the price
    // edit; nothing while the dialog sets itself up or once the price was typed.
    void ProposePrice();

    bool priceEdited() const { return priceEdited_; }

private:
    // The values into the controls, raising no reaction.
    void PutValues();
    // The values from the controls; a number that does not read shows the framework's message
    // (when `report`) with the focus on its edit, and gives false.
    bool TakeValues(bool report);
    void OnCodeChanged();
    void OnKindClicked(int id);
    void ShowFeeUnit();
    // Writes a control's text when it differs (a rewrite would move the user's cursor).
    void Write(int id, const std::string& text);
    bool Refuse(int message, int focus);

    common::instrument::DialogControls& controls_;
    DealDialogValues& values_;
    platform::Profile profile_;
    common::instrument::StockNameComboBox names_;
    common::instrument::DeliveryMonthComboBox deliveries_;
    common::instrument::StrikePriceComboBox strikes_;
    bool initialising_ = false;
    bool priceEdited_ = false;
    bool writing_ = false;
};

// The proposal for the values' date and instrument: that trading day's open (or the open of the
// trading day before a holiday), 0 when there is none.
float ProposedPrice(const DealDialogValues& values);

// A number as the dialog's edits show it: "%g", with more digits where six would not read back.
std::string EditNumberText(float value);

} // namespace tallybook
