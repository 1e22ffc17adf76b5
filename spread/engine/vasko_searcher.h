#pragma once
// The pair search of the signal code: every futures contract of code "512" against each contract
// of the same code whose delivery month lies 3 to 5 months earlier, the same pairs the two-contract
// document gives a positioning.
#include "engine/signal_network.h"

#include <ledra/dual_futures_iterator.h>

namespace corspr {

// What the pair rule reads of a contract, taken once per contract where a walk over every pair
// would compare the same codes again for each.
struct SignalLegFacts {
    bool signal = false; // a contract the signal rule applies to
    int month = 0;       // the delivery month, counted as 12 x year + month
};

class VaskoSearcher : public ledra::DualFuturesSearcher {
public:
    using ledra::DualFuturesSearcher::DualFuturesSearcher;

    int is_matching(const ledra::Stock& first, const ledra::Stock& second) override;
    int is_matching(const ledra::Stock& first) override;
    // The positioning of the pair at trade ratios 1, or null.
    ledra::Positioning* set_positioning(ledra::Stock& first, ledra::Stock& second, int from, int to) override;

    static SignalLegFacts facts(const ledra::Stock& contract);
    // The pair rule of is_matching over the contracts' facts.
    static bool is_signal_pair(const SignalLegFacts& first, const SignalLegFacts& second) {
        return first.signal && second.signal && is_signal_distance(first.month - second.month);
    }
    // The delivery months (as facts count them) between which lie those of every second leg the
    // rule may give a first leg of that month.
    static int earliest_second_month(int month) { return month - SignalDistanceMost; }
    static int latest_second_month(int month) { return month - SignalDistanceLeast; }
};

// Code "512", a delivery and no strike: a contract the signal rule applies to.
bool is_signal_contract(const ledra::Stock& stock);

} // namespace corspr
