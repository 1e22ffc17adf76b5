#pragma once
// Price sequences: the leaves of every sequence network. Each reads one field of an instrument's
// daily records through a Stock, as much history as the network downstream asks for, carries the
// last close over days without trade and can put earlier values on the basis of the latest
// ex-rights event (splits and the like).
#include <ledra/sequence.h>
#include <ledra/stock.h>

namespace ledra {

class PriceSequence : public RealSequence {
public:
    using Accessor = float (Stock::*)(int) const;

    // price: untraded days carry the last close and adjustment multiplies (false for volume and
    // open interest: untraded days give 0 and adjustment divides). unit_adjust: a carried close is
    // multiplied by the volume unit.
    PriceSequence(Stock& stock, Accessor accessor, bool adjust_exrights, bool price, bool unit_adjust);
    PriceSequence(const PriceSequence&) = default;
    ~PriceSequence() override = default;

    int set_node(int begin, int end) override;
    const Stock* base_stock() const override { return &stock_; }

protected:
    // A copy that reads another Stock (for a sequence that owns its Stock).
    PriceSequence(const PriceSequence& other, Stock& stock);

private:
    // The series from the days read.
    int make();
    // The series from the read days, each value taken by get(p).
    template <class Get> int fill(Get get);
    void adjust_exrights();

    Stock& stock_;
    // The days the series was last made from, and that computation's result: a network asking for
    // more days before the range (a sweep's longer variant) may read the very same days again.
    Stock::Filled made_from_{};
    int made_result_ = -1;
    Accessor accessor_;
    bool adjust_exrights_;
    bool price_;
    bool unit_adjust_;
};

class OpenSequence : public PriceSequence {
public:
    OpenSequence(Stock& stock, bool adjust_exrights);
    OpenSequence(const OpenSequence&) = default;
};

class HighSequence : public PriceSequence {
public:
    HighSequence(Stock& stock, bool adjust_exrights);
    HighSequence(const HighSequence&) = default;
};

class LowSequence : public PriceSequence {
public:
    LowSequence(Stock& stock, bool adjust_exrights);
    LowSequence(const LowSequence&) = default;
};

class CloseSequence : public PriceSequence {
public:
    CloseSequence(Stock& stock, bool adjust_exrights);
    CloseSequence(const CloseSequence&) = default;

protected:
    CloseSequence(const CloseSequence& other, Stock& stock) : PriceSequence(other, stock) {}
};

class VolumeSequence : public PriceSequence {
public:
    VolumeSequence(Stock& stock, bool adjust_exrights);
    VolumeSequence(const VolumeSequence&) = default;
};

class OpenInterestSequence : public PriceSequence {
public:
    OpenInterestSequence(Stock& stock, bool adjust_exrights);
    OpenInterestSequence(const OpenInterestSequence&) = default;
};

class UnitAdjustedOpenSequence : public PriceSequence {
public:
    UnitAdjustedOpenSequence(Stock& stock, bool adjust_exrights);
    UnitAdjustedOpenSequence(const UnitAdjustedOpenSequence&) = default;
};

class UnitAdjustedHighSequence : public PriceSequence {
public:
    UnitAdjustedHighSequence(Stock& stock, bool adjust_exrights);
    UnitAdjustedHighSequence(const UnitAdjustedHighSequence&) = default;
};

class UnitAdjustedLowSequence : public PriceSequence {
public:
    UnitAdjustedLowSequence(Stock& stock, bool adjust_exrights);
    UnitAdjustedLowSequence(const UnitAdjustedLowSequence&) = default;
};

class UnitAdjustedCloseSequence : public PriceSequence {
public:
    UnitAdjustedCloseSequence(Stock& stock, bool adjust_exrights);
    UnitAdjustedCloseSequence(const UnitAdjustedCloseSequence&) = default;
};

class UnitAdjustedVolumeSequence : public PriceSequence {
public:
    UnitAdjustedVolumeSequence(Stock& stock, bool adjust_exrights);
    UnitAdjustedVolumeSequence(const UnitAdjustedVolumeSequence&) = default;
};

class UnitAdjustedOpenInterestSequence : public PriceSequence {
public:
    UnitAdjustedOpenInterestSequence(Stock& stock, bool adjust_exrights);
    UnitAdjustedOpenInterestSequence(const UnitAdjustedOpenInterestSequence&) = default;
};

namespace detail {
// Holds the Stock of a CloseReference; a base so that the Stock exists before the sequence that
// reads it is constructed.
struct OwnedStock {
    Stock owned_stock{0, Stock::Days};
    OwnedStock() = default;
    OwnedStock(const OwnedStock&) = default;
};
} // namespace detail

// The adjusted close of a second instrument, named by a packed code: the code's characters are the
// integer's bytes, least significant first, up to the first zero byte. An unknown code leaves the
// Stock invalid and the computation fails.
class CloseReference : private detail::OwnedStock, public CloseSequence {
public:
    explicit CloseReference(int code);
    CloseReference(const CloseReference& other);
    ~CloseReference() override = default;

    using CloseSequence::operator new;
    using CloseSequence::operator delete;

    const Stock& stock() const { return owned_stock; }
};

} // namespace ledra
