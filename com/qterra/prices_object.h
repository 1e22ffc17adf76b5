#pragma once
// CPrices: the daily prices of one instrument, handed out one date position at a time.
#include "error_report.h"
#include "qterra.h"
#include "type_library.h"

#include <ledra/price_sequence.h>
#include <ledra/spare_stock.h>
#include <ledra/stock.h>

#include <array>
#include <memory>

namespace qterra {

class CPrices final : public platform::com::DispatchObject<CPrices, IPrices, prices_interface> {
public:
    CPrices() = default;

    HRESULT Read(BSTR Code, DATE Delivery, double Strike) override;
    HRESULT Begin(LONG* DatePos) override;
    HRESULT End(LONG* DatePos) override;
    HRESULT IsClosed(LONG DatePosition, LONG* Status) override;
    HRESULT Open(LONG DatePosition, double* Price) override;
    HRESULT High(LONG DatePosition, double* Price) override;
    HRESULT Low(LONG DatePosition, double* Price) override;
    HRESULT Close(LONG DatePosition, double* Price) override;
    HRESULT Volume(LONG DatePosition, double* Vol) override;
    HRESULT OpenInterest(LONG DatePosition, double* Vol) override;
    HRESULT Name(BSTR* Name) override;
    HRESULT ExRights(LONG DatePosition, double* Rate) override;
    HRESULT get_ReadBegin(LONG* DatePos) override;
    HRESULT put_ReadBegin(LONG DatePos) override;
    HRESULT get_ReadEnd(LONG* DatePos) override;
    HRESULT put_ReadEnd(LONG DatePos) override;
    HRESULT get_AdjustExRights(LONG* Exr) override;
    HRESULT put_AdjustExRights(LONG Exr) override;

private:
    // The adjusted series in the order open, high, low, close, volume, open interest.
    enum Field { OpenField, HighField, LowField, CloseField, VolumeField, OpenInterestField, FieldCount };

    // The read's days as the calls see them: a client asks every position of every stock it
    // reads, so these are held here and a position is checked with one comparison.
    bool in_read(LONG pos) const { return static_cast<ULONG>(pos) - static_cast<ULONG>(first_) < span_; }
    bool has_record(LONG pos) const { return in_read(pos) && days_[pos].close != NoRecord; }
    // After anything that moves the cursor's days (a Read, a new read window).
    void hold_read_days();
    // 0 when pos has a record in the read, else the error number of the position's check.
    unsigned position_error(LONG pos) const;
    float plain_price(Field field, LONG pos) const;
    // The calls' checked paths, kept out of line so that the quick answers need no more.
    [[gnu::noinline, gnu::cold]] HRESULT checked_is_closed(LONG pos, LONG* status);
    [[gnu::noinline, gnu::cold]] HRESULT checked_price(Field field, LONG pos, double* out);
    [[gnu::noinline, gnu::cold]] HRESULT checked_ex_rights(LONG pos, double* rate);
    HRESULT read_instrument(BSTR Code, DATE Delivery, double Strike);
    HRESULT price(Field field, LONG pos, double* out);
    bool build_adjusted();

    static constexpr std::uint16_t NoRecord = 0xFFFF; // a close of no record for the day

    // A spare of the thread's: a client opens a Prices object for each stock it reads, and a fresh
    // stock would clear all its days every time. No day is looked at before a read succeeds (the
    // calls find none in the read), so the read itself blanks only the days it does not read.
    ledra::SpareStock cursor_{ledra::SpareStock::ReadFirst{}, 0, ledra::Stock::Days};
    bool read_ = false;
    // The cursor holds an instrument: a Read that found none leaves it without one.
    bool has_instrument_ = false;
    LONG read_begin_ = 0;
    LONG read_end_put_ = ledra::Stock::Days - 1; // what ReadEnd shows
    int read_end_ = ledra::Stock::Days;          // exclusive end handed to the cursor
    bool adjust_ex_rights_ = false;
    // The adjusted series belong to the cursor's current read.
    bool adjusted_current_ = false;
    const ledra::P4VE* days_ = nullptr; // the cursor's days
    LONG first_ = 0;                    // its first position read
    ULONG span_ = 0;                    // and how many from there (0: none)
    // Declared after the cursor they read, so they go first.
    std::array<std::unique_ptr<ledra::RealSequence>, FieldCount> adjusted_;
    ErrorReporter errors_;
};

} // namespace qterra
