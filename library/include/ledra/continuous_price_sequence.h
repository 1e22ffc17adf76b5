#pragma once
// ContinuousPriceSequence: one series joined from the contracts of a FuturesSet, built backwards
// from the window's end one segment (between two discontinuity flags) at a time. Roll n > 0 takes
// the n-th contract still trading (1 the front month), roll -n the n-th latest delivery that has
// begun trading; roll 0 names no contract and fails. Adjust mode 1 shifts every older contract by
// the price difference at each join, so that the newest contract keeps its own prices.
#include <ledra/date.h>
#include <ledra/futures_set.h>
#include <ledra/sequence.h>

#include <utility>
#include <vector>

namespace ledra {

class ContinuousPriceSequence : public RealSequence {
public:
    using Accessor = float (Stock::*)(int) const;
    enum AdjustMode { NoAdjust = 0, GapAdjust = 1 };

    ContinuousPriceSequence(FuturesSet& set, int roll, Accessor accessor, bool exrights, AdjustMode adjust, bool carry);
    ContinuousPriceSequence(const ContinuousPriceSequence&) = default;
    ~ContinuousPriceSequence() override = default;

    int set_node(int begin, int end) override;
    const Stock* base_stock() const override { return &set_.stock(); }

    // The delivery of the contract used at pos (0 where no contract was used).
    Month delivery(int pos) const { return deliveries_[pos]; }

private:
    // Where the walk over the contracts stands: an index in delivery order, -1 before the first.
    using Contract = std::pair<StockIndexRec*, int>;

    int select_next_stock(int& at, int roll, int pos);
    void set_selected_stock(int from, int to, float shift);

    Month deliveries_[Size];
    FuturesSet& set_;
    int roll_;
    Accessor accessor_;
    bool exrights_;
    AdjustMode adjust_;
    bool carry_;
    std::vector<Contract> contracts_;
};

class ContinuousOpenSequence : public ContinuousPriceSequence {
public:
    ContinuousOpenSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust);
    ContinuousOpenSequence(const ContinuousOpenSequence&) = default;
};

class ContinuousHighSequence : public ContinuousPriceSequence {
public:
    ContinuousHighSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust);
    ContinuousHighSequence(const ContinuousHighSequence&) = default;
};

class ContinuousLowSequence : public ContinuousPriceSequence {
public:
    ContinuousLowSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust);
    ContinuousLowSequence(const ContinuousLowSequence&) = default;
};

class ContinuousCloseSequence : public ContinuousPriceSequence {
public:
    ContinuousCloseSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust);
    ContinuousCloseSequence(const ContinuousCloseSequence&) = default;
};

class ContinuousVolumeSequence : public ContinuousPriceSequence {
public:
    ContinuousVolumeSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust);
    ContinuousVolumeSequence(const ContinuousVolumeSequence&) = default;
};

class ContinuousOpenInterestSequence : public ContinuousPriceSequence {
public:
    ContinuousOpenInterestSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust);
    ContinuousOpenInterestSequence(const ContinuousOpenInterestSequence&) = default;
};

} // namespace ledra
