#pragma once
// The values the deal dialog exchanges with a deal: what the user enters, corrects or closes.
#include <platform/settings_store.h>

#include <cstdint>
#include <string>

namespace tallybook {

enum DealDialogMode : int { NewDealMode = 0, ModifyDealMode = 1, CloseDealMode = 2 };
enum FeeKind : int { FeeRate = 0, FeeFixed = 1 };

struct DealDialogValues {
    std::string title;
    int mode = NewDealMode;
    std::string code;
    std::string deliveryText;
    std::string strikeText;
    int kind = 0;
    std::string remark;
    std::string dateText;
    float price = 0;
    float quantity = 0;
    int feeKind = FeeRate;
    std::uint32_t multiplier = 0;
    int side = 0; // the side the date, price and quantity belong to: 0 sell, 1 buy
    float fee = 0;
};

// The titles of the three modes.
inline constexpr const char* kNewDealTitle = "仕掛け";
inline constexpr const char* kModifyDealTitle = "取引の修正";
inline constexpr const char* kCloseDealTitle = "手仕舞い";

// A new dialog's values: the last entry remembered in "LastSelection" and the newest trading day.
DealDialogValues DealDialogDefaults(const platform::Profile& profile);
// Remembers an accepted entry in "LastSelection".
void RememberDealDialog(const platform::Profile& profile, const DealDialogValues& values);

} // namespace tallybook
