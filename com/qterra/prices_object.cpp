#include "prices_object.h"

#include "error_report.h"

#include <ledra/activex_indicator.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace qterra {

using ledra::ActiveXIndicator;
using ledra::Stock;

namespace {

// The strike as stored (single precision); a value beyond float's range cannot be narrowed,
// and matches nothing either way.
float narrow_strike(double strike) {
    if (std::isfinite(strike) && std::fabs(strike) > FLT_MAX) return strike > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(strike);
}

// Stock::spow10 for every code a day's byte can hold, without its range test: a blank or unknown
// code scales to 0 as there.
constexpr std::array<float, 256> price_scales = [] {
    std::array<float, 256> scales{};
    for (int code = 0; code <= 10; ++code)
        scales[static_cast<std::size_t>(code)] = Stock::Pow10[code];
    return scales;
}();

float price_scale(int code) {
    return price_scales[static_cast<std::size_t>(code)];
}

// The rate of a day's ex-rights value. A value of -100 or below would divide by zero or turn the
// rate negative: no such change exists, so the day counts as unchanged. Most days have no change
// (100 / 100 is 1 exactly): they skip the division, which a client reading every day waits on.
double ex_rights_rate(int e) {
    if (e == 0) [[likely]]
        return 1.0;
    return e <= -100 ? 1.0 : static_cast<double>(static_cast<float>(100.0 / (e + 100.0)));
}

} // namespace

HRESULT CPrices::Read(BSTR Code, DATE Delivery, double Strike) {
    const HRESULT hr = read_instrument(Code, Delivery, Strike);
    hold_read_days();
    return hr;
}

HRESULT CPrices::read_instrument(BSTR Code, DATE Delivery, double Strike) {
    adjusted_current_ = false;
    const ledra::StockCode code = ActiveXIndicator::bstr_to_stockcode(Code);
    if (!code) return errors_.report(16);
    ledra::StockProperty key;
    key.code = code;
    key.market = ledra::StockCode::last_market;
    key.delivery = ActiveXIndicator::windate_to_date(Delivery);
    key.strike = narrow_strike(Strike);

    cursor_->select(key);
    has_instrument_ = cursor_->index_rec() != nullptr;
    if (!*cursor_) return errors_.report(16);
    cursor_->read(read_begin_, read_end_);
    if (!*cursor_) return errors_.report(16);
    if (adjust_ex_rights_) {
        if (!build_adjusted()) return errors_.report(16);
        adjusted_current_ = true;
    }
    read_ = true;
    return S_OK;
}

void CPrices::hold_read_days() {
    const Stock& stock = *cursor_;
    days_ = &stock.day(0);
    first_ = stock.begin();
    span_ = read_ && stock.end() > stock.begin() ? static_cast<ULONG>(stock.end() - stock.begin()) : 0;
}

bool CPrices::build_adjusted() {
    if (!adjusted_[0]) {
        try {
            adjusted_[OpenField].reset(new ledra::OpenSequence(*cursor_, true));
            adjusted_[HighField].reset(new ledra::HighSequence(*cursor_, true));
            adjusted_[LowField].reset(new ledra::LowSequence(*cursor_, true));
            adjusted_[CloseField].reset(new ledra::CloseSequence(*cursor_, true));
            adjusted_[VolumeField].reset(new ledra::VolumeSequence(*cursor_, true));
            adjusted_[OpenInterestField].reset(new ledra::OpenInterestSequence(*cursor_, true));
        } catch (const std::bad_alloc&) {
            for (auto& series : adjusted_)
                series.reset();
            return false;
        }
    }
    for (auto& series : adjusted_) {
        series->clear_filled_recursively();
        if (series->set_recursively(0, Stock::Days) < 0) return false;
    }
    return true;
}

HRESULT CPrices::Begin(LONG* DatePos) {
    if (!DatePos) return E_POINTER;
    if (!read_) return errors_.report(8);
    *DatePos = cursor_->begin();
    return S_OK;
}

HRESULT CPrices::End(LONG* DatePos) {
    if (!DatePos) return E_POINTER;
    if (!read_) return errors_.report(8);
    *DatePos = cursor_->end() - 1;
    return S_OK;
}

// Each call answers a readable position straight away; anything else (a null pointer, no read,
// a position outside it, a day without record, adjusted prices) takes the checked path, which
// makes the checks in their order and gives each refusal its error.
HRESULT CPrices::IsClosed(LONG DatePosition, LONG* Status) {
    if (Status && in_read(DatePosition)) [[likely]] {
        *Status = days_[DatePosition].close == NoRecord ? -1 : 0;
        return S_OK;
    }
    return checked_is_closed(DatePosition, Status);
}

HRESULT CPrices::checked_is_closed(LONG pos, LONG* status) {
    if (!status) return E_POINTER;
    if (!read_) return errors_.report(8);
    if (!in_read(pos)) return errors_.report(11);
    *status = days_[pos].close == NoRecord ? -1 : 0;
    return S_OK;
}

unsigned CPrices::position_error(LONG pos) const {
    if (!read_) return 8;
    if (!in_read(pos)) return 11;
    if (days_[pos].close == NoRecord) return 24;
    return 0;
}

inline float CPrices::plain_price(Field field, LONG pos) const {
    const ledra::P4VE& day = days_[pos];
    switch (field) {
    case OpenField:
        return day.open * price_scale(day.pcode());
    case HighField:
        return day.high * price_scale(day.pcode());
    case LowField:
        return day.low * price_scale(day.pcode());
    case CloseField:
        return day.close * price_scale(day.pcode());
    case VolumeField:
        return day.volume_mantissa() * price_scale(day.vcode());
    case OpenInterestField:
        return day.oi_mantissa() * price_scale(day.vcode());
    case FieldCount:
        break;
    }
    return 0;
}

inline HRESULT CPrices::price(Field field, LONG pos, double* out) {
    if (out && has_record(pos) && !adjust_ex_rights_) [[likely]] {
        *out = plain_price(field, pos);
        return S_OK;
    }
    return checked_price(field, pos, out);
}

HRESULT CPrices::checked_price(Field field, LONG pos, double* out) {
    if (!out) return E_POINTER;
    if (const unsigned n = position_error(pos)) return errors_.report(n);
    if (adjust_ex_rights_) {
        // Series built by an earlier read, or none at all, are not this read's prices.
        if (!adjusted_current_) return errors_.report(8);
        *out = adjusted_[field]->get(pos);
        return S_OK;
    }
    *out = plain_price(field, pos);
    return S_OK;
}

HRESULT CPrices::Open(LONG DatePosition, double* Price) {
    return price(OpenField, DatePosition, Price);
}
HRESULT CPrices::High(LONG DatePosition, double* Price) {
    return price(HighField, DatePosition, Price);
}
HRESULT CPrices::Low(LONG DatePosition, double* Price) {
    return price(LowField, DatePosition, Price);
}
HRESULT CPrices::Close(LONG DatePosition, double* Price) {
    return price(CloseField, DatePosition, Price);
}
HRESULT CPrices::Volume(LONG DatePosition, double* Vol) {
    return price(VolumeField, DatePosition, Vol);
}
HRESULT CPrices::OpenInterest(LONG DatePosition, double* Vol) {
    return price(OpenInterestField, DatePosition, Vol);
}

HRESULT CPrices::Name(BSTR* Name) {
    if (!Name) return E_POINTER;
    if (!read_ || !has_instrument_) return errors_.report(8);
    const char* text = cursor_->name();
    *Name = platform::com::bstr_from_cp932(std::string_view(text, strnlen(text, sizeof(ledra::StockNameRec::name))));
    if (!*Name) return errors_.report(1);
    return S_OK;
}

HRESULT CPrices::ExRights(LONG DatePosition, double* Rate) {
    if (Rate && has_record(DatePosition)) [[likely]] {
        *Rate = ex_rights_rate(days_[DatePosition].exr);
        return S_OK;
    }
    return checked_ex_rights(DatePosition, Rate);
}

HRESULT CPrices::checked_ex_rights(LONG pos, double* rate) {
    if (!rate) return E_POINTER;
    if (const unsigned n = position_error(pos)) return errors_.report(n);
    *rate = ex_rights_rate(days_[pos].exr);
    return S_OK;
}

HRESULT CPrices::get_ReadBegin(LONG* DatePos) {
    if (!DatePos) return E_POINTER;
    *DatePos = read_begin_;
    return S_OK;
}

HRESULT CPrices::put_ReadBegin(LONG DatePos) {
    read_begin_ = DatePos;
    cursor_->init_pos(read_begin_, read_end_);
    hold_read_days();
    return S_OK;
}

HRESULT CPrices::get_ReadEnd(LONG* DatePos) {
    if (!DatePos) return E_POINTER;
    *DatePos = read_end_put_;
    return S_OK;
}

HRESULT CPrices::put_ReadEnd(LONG DatePos) {
    // The value put is shown back as it is; the cursor's limit stays inside the window, and
    // adding one to the largest long would overflow.
    read_end_put_ = DatePos;
    read_end_ = std::min<LONG>(DatePos, Stock::Days - 1) + 1;
    cursor_->init_pos(read_begin_, read_end_);
    hold_read_days();
    return S_OK;
}

HRESULT CPrices::get_AdjustExRights(LONG* Exr) {
    if (!Exr) return E_POINTER;
    *Exr = adjust_ex_rights_ ? 1 : 0;
    return S_OK;
}

HRESULT CPrices::put_AdjustExRights(LONG Exr) {
    adjust_ex_rights_ = Exr != 0;
    return S_OK;
}

} // namespace qterra
