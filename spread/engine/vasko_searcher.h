#pragma once
// The pair search of the signal code: every futures contract of code "512" against each contract
// of the same code whose delivery month lies 3 to 5 months earlier, the same pairs the two-contract
// document gives a positioning.
#include <ledra/dual_futures_iterator.h>

namespace corspr {

class VaskoSearcher : public ledra::DualFuturesSearcher {
public:
    using ledra::DualFuturesSearcher::DualFuturesSearcher;

    int is_matching(const ledra::Stock& first, const ledra::Stock& second) override;
    int is_matching(const ledra::Stock& first) override;
    // The positioning of the pair at trade ratios 1, or null.
    ledra::Positioning* set_positioning(ledra::Stock& first, ledra::Stock& second, int from, int to) override;
};

// Code "512", a delivery and no strike: a contract the signal rule applies to.
bool is_signal_contract(const ledra::Stock& stock);

} // namespace corspr
