#include "prices_object.h"

#include "error_report.h"

#include <ledra/activex_indicator.h>

#include <algorithm>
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

} // namespace

HRESULT CPrices::Read(BSTR Code, DATE Delivery, double Strike) {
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

unsigned CPrices::check_position(LONG pos) const {
    if (!read_) [[unlikely]]
        return 8;
    if (pos < cursor_->begin() || pos >= cursor_->end()) [[unlikely]]
        return 11;
    if (cursor_->is_closed(pos)) [[unlikely]]
        return 24;
    return 0;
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

HRESULT CPrices::IsClosed(LONG DatePosition, LONG* Status) {
    if (!Status) return E_POINTER;
    if (!read_) return errors_.report(8);
    if (!cursor_->is_inbound(DatePosition)) return errors_.report(11);
    *Status = cursor_->is_closed(DatePosition) ? -1 : 0;
    return S_OK;
}

HRESULT CPrices::price(Field field, LONG pos, double* out) {
    if (!out) return E_POINTER;
    if (const unsigned n = check_position(pos)) [[unlikely]]
        return errors_.report(n);
    // A client reads every position of a stock through here: the plain prices run straight on.
    if (adjust_ex_rights_) [[unlikely]] {
        // Series built by an earlier read, or none at all, are not this read's prices.
        if (!adjusted_current_) return errors_.report(8);
        *out = adjusted_[field]->get(pos);
        return S_OK;
    }
    float value = 0;
    switch (field) {
    case OpenField:
        value = cursor_->o(pos);
        break;
    case HighField:
        value = cursor_->h(pos);
        break;
    case LowField:
        value = cursor_->l(pos);
        break;
    case CloseField:
        value = cursor_->c(pos);
        break;
    case VolumeField:
        value = cursor_->v(pos);
        break;
    case OpenInterestField:
        value = cursor_->oi(pos);
        break;
    case FieldCount:
        break;
    }
    *out = value;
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
    if (!Rate) return E_POINTER;
    if (const unsigned n = check_position(DatePosition)) return errors_.report(n);
    const int e = cursor_->int_exr(DatePosition);
    // A value of -100 or below would divide by zero or turn the rate negative: no such
    // change exists, so the day counts as unchanged. Most days have no change (100 / 100 is 1
    // exactly): they skip the division, which a client reading every day waits on.
    if (e == 0) [[likely]] {
        *Rate = 1.0;
        return S_OK;
    }
    *Rate = e <= -100 ? 1.0 : static_cast<double>(static_cast<float>(100.0 / (e + 100.0)));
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
