#pragma once
// One deal of a ledger: the stored record with the document's bookkeeping, its profit, the
// current price of an open deal's estimated side, the texts and colours of its table cells, and
// the exchange with the deal dialog.
//
// An open deal has only its opening side traded; its closing side is an estimate (the newest
// trading day and the latest close), made afresh whenever the deal is read or created.
#include "deal_dialog_values.h"
#include "deal_record.h"

#include <platform/ui/canvas.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tallybook {

// Profits add up without overflowing: a damaged file's amounts saturate.
std::int64_t AddProfits(std::int64_t a, std::int64_t b);
std::int64_t SubtractProfits(std::int64_t a, std::int64_t b);

inline constexpr platform::ui::Colorref kLossColour = platform::ui::rgb(255, 0, 0);
inline constexpr platform::ui::Colorref kEstimateColour = platform::ui::rgb(128, 128, 128);

class CDealingData : public DealRecord {
public:
    // Position in the document's full list (1-based); 0 for a deal added since the last load or
    // merge.
    std::uint32_t sequence = 0;
    int newMark = 0;     // added and not yet merged into the full list
    int deletedMark = 0; // its shown copy was deleted: dropped at the next merge

    // The profit in yen: sell amount - buy amount - fees, each amount price x quantity x
    // multiplier truncated to a whole yen.
    std::int64_t CalcProfit() const;
    // The latest valid close on or before `date` (which becomes that day); 0 when none.
    float GetCurrentPrice(ledra::Date& date) const;
    // The instrument's name with its delivery and strike, or "[code]No Data".
    std::string GetDisplayName() const;

    std::string Format() const;
    // Every stored field from the line; an open deal's closing side is estimated afresh.
    void Parse(std::string_view line);

    // The closing side's date of a closed deal, else 0.
    ledra::Date GetClosingDate() const;
    // The profit; the colour turns red when it is negative.
    std::int64_t GetProfitCell(platform::ui::Colorref& colour) const;
    // A side's value; the colour turns grey on an open deal's estimated side.
    ledra::Date GetSideDateCell(int side, platform::ui::Colorref& colour) const;
    float GetSidePriceCell(int side, platform::ui::Colorref& colour) const;
    float GetSideQuantityCell(int side, platform::ui::Colorref& colour) const;
    std::string GetCode() const { return code; }
    std::string GetRemark() const { return remark; }

    // A new deal from the dialog (already checked): the entered side as typed, the other side
    // estimated.
    void CreateFromDialog(const DealDialogValues& dialog);
    // A correction or a close: the dialog's side and the other side's quantity.
    void UpdateFromDialog(const DealDialogValues& dialog);
    // The dialog's values for a correction (ModifyDealMode, of `side`) or a close
    // (CloseDealMode, `side` being the opening side).
    void FillDialog(int mode, int side, DealDialogValues& dialog) const;

private:
    // The closing side: the newest trading day and its current price.
    void EstimateClosingSide();
    void TakeCommonValues(const DealDialogValues& dialog);
    bool IsEstimate(int side) const { return !closed && side != OpeningSide(); }
};

} // namespace tallybook
