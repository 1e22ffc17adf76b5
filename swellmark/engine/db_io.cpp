#include "engine/db_io.h"

#include <platform/com/bstr.h>
#include <platform/com/ref.h>
#include <platform/text_encoding.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace swellmark {

namespace {

using platform::com::Bstr;
using platform::com::Ref;

// Creating an object leaves no error object behind when the class is not registered at all.
const char* const CreationFailed = "サーバーのオブジェクトを作成できません。";

// The thread's error object's description (code page 932), taken off the thread.
std::string take_error_description() {
    Ref<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK || !info) return {};
    Bstr text;
    info->GetDescription(text.put());
    return platform::text::utf16_to_cp932(text.view());
}

[[noreturn, gnu::noinline, gnu::cold]] void fail(HRESULT hr) {
    throw ServerError(hr, take_error_description());
}

// Inline: a load asks the server several times a day.
inline void check(HRESULT hr) {
    if (FAILED(hr)) [[unlikely]]
        fail(hr);
}

template <class I> Ref<I> create_object(ServerFactory& factory, REFCLSID clsid) {
    SetErrorInfo(0, nullptr);
    Ref<I> object;
    HRESULT hr = factory.create(clsid, I::iid, object.put_void());
    if (FAILED(hr) || !object) {
        std::string description = take_error_description();
        throw ServerError(FAILED(hr) ? hr : E_POINTER, description.empty() ? CreationFailed : description);
    }
    return object;
}

class HeldArray {
public:
    ~HeldArray() {
        if (array) SafeArrayDestroy(array);
    }
    SAFEARRAY* array = nullptr;
};

// The elements of a one-dimensional BSTR array as CP932 texts, from its lower bound on.
std::vector<std::string> texts_of(SAFEARRAY* array) {
    std::vector<std::string> out;
    LONG lower = 0, upper = -1;
    if (!array || FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return out;
    for (LONG i = lower; i <= upper; ++i) {
        Bstr text;
        if (SUCCEEDED(SafeArrayGetElement(array, &i, text.put()))) {
            out.push_back(text.cp932());
        } else {
            out.emplace_back();
        }
    }
    return out;
}

} // namespace

DbIo::DbIo(std::unique_ptr<ServerFactory> factory) : factory_(std::move(factory)) {}

DbIo::~DbIo() {
    release();
}

std::unique_ptr<DbIo> DbIo::for_this_thread() {
    std::unique_ptr<ServerFactory> factory = factory_->another();
    if (!factory) return nullptr;
    return std::make_unique<DbIo>(std::move(factory));
}

void DbIo::release() {
    names_.reset();
    calendar_.reset();
}

INames* DbIo::names() {
    if (!names_) names_ = create_object<INames>(*factory_, CLSID_Names);
    return names_.get();
}

ICalendar* DbIo::calendar() {
    if (!calendar_) calendar_ = create_object<ICalendar>(*factory_, CLSID_Calendar);
    return calendar_.get();
}

void DbIo::LoadNames(SwellState& state) {
    state.ListCount = 0;
    state.ListCodes.assign(1, std::string());
    state.ListNames.assign(1, std::string());
    HeldArray codes, names_of_codes;
    check(names()->AllNames(static_cast<_KindFlag>(QT_KINDFLAG_SPOTS | QT_KINDFLAG_ONLY_JAPAN), &codes.array,
                            &names_of_codes.array));
    std::vector<std::string> code_texts = texts_of(codes.array);
    std::vector<std::string> name_texts = texts_of(names_of_codes.array);
    // The count is a 16-bit number, as every stock index of the windows.
    std::size_t count = std::min<std::size_t>(code_texts.size(), 32767);
    name_texts.resize(code_texts.size());
    state.ListCodes.insert(state.ListCodes.end(), code_texts.begin(), code_texts.begin() + count);
    state.ListNames.insert(state.ListNames.end(), name_texts.begin(), name_texts.begin() + count);
    state.ListCount = static_cast<std::int16_t>(count);
}

void DbIo::LoadPrices(SwellState& state) {
    state.DayCount = 0;
    try {
        Ref<IPrices> prices = create_object<IPrices>(*factory_, CLSID_Prices);
        Bstr code = Bstr::from_cp932(state.ChosenCode);
        check(prices->Read(code.get(), 0, 0));
        LONG begin = 0, end = -1;
        check(prices->Begin(&begin));
        check(prices->End(&end));
        auto closed = [&](LONG pos) {
            LONG status = 0;
            check(prices->IsClosed(pos, &status));
            return status == -1;
        };
        auto value = [&](HRESULT (IPrices::*getter)(LONG, double*), LONG pos) {
            double v = 0;
            check((prices.get()->*getter)(pos, &v));
            return v;
        };

        // Leading positions without a record or without a positive close are no days.
        LONG pos = begin;
        while (pos <= end && (closed(pos) || !(value(&IPrices::Close, pos) > 0)))
            ++pos;

        ICalendar* dates = calendar();
        int k = 1;
        double factor = 0, last_close = 0; // a day without trade carries the last close, scaled
        for (; pos <= end && k < LastStorageDay; ++pos) {
            DATE date = 0;
            check(dates->Date(pos, &date));
            state.DayDate[k] = date; // a closed position's date is overwritten by the next day's
            if (closed(pos)) continue;
            state.DayExRights[k] = static_cast<float>(value(&IPrices::ExRights, pos));
            factor *= state.DayExRights[k];
            if (state.DayExRights[k] == 1.0f) state.DayExRights[k] = 0;
            state.DayOpen[k] = static_cast<float>(value(&IPrices::Open, pos));
            if (state.DayOpen[k] > 0) {
                state.DayHigh[k] = static_cast<float>(value(&IPrices::High, pos));
                state.DayLow[k] = static_cast<float>(value(&IPrices::Low, pos));
                state.DayClose[k] = static_cast<float>(value(&IPrices::Close, pos));
                state.DayVolume[k] = static_cast<float>(value(&IPrices::Volume, pos));
                last_close = state.DayClose[k];
                factor = 1;
            } else {
                float carried = static_cast<float>(factor * last_close);
                state.DayOpen[k] = state.DayHigh[k] = state.DayLow[k] = state.DayClose[k] = carried;
                state.DayVolume[k] = 0;
            }
            ++k;
        }
        state.DayCount = static_cast<std::int16_t>(k - 1);
    } catch (const ServerError& error) {
        state.DayCount = 0;
        if (error.hresult() != QT_E_READFAILED) throw;
    }
}

double ScanReader::ask_date(ICalendar* calendar, long pos) {
    DATE date = 0;
    check(calendar->Date(pos, &date));
    if (pos >= 0 && pos < static_cast<long>(dates_.size())) dates_[static_cast<std::size_t>(pos)] = date;
    return date;
}

void ScanReader::learn_dates(ICalendar* calendar, long from, long to) {
    if (from >= known_from_ && to < known_to_) return;
    constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
    // The table grows to what the stocks need (fresh memory is slow to touch).
    if (dates_.size() < static_cast<std::size_t>(to + 1)) dates_.resize(static_cast<std::size_t>(to + 1), Unknown);
    for (long pos = from; pos <= to; ++pos)
        if (const double date = dates_[static_cast<std::size_t>(pos)]; date != date) ask_date(calendar, pos);
    // What is known in one piece, so that the next stock inside it asks nothing.
    if (from <= known_to_ && to + 1 >= known_from_) {
        known_from_ = std::min(known_from_, from);
        known_to_ = std::max(known_to_, to + 1);
    } else if (to + 1 - from > known_to_ - known_from_) {
        known_from_ = from;
        known_to_ = to + 1;
    }
}

void ScanReader::LoadAdjustedCloses(SwellState& state) {
    state.DayCount = 0;
    try {
        Ref<IPrices> held = create_object<IPrices>(*db_.factory_, CLSID_Prices);
        IPrices* prices = held.get();
        Bstr code = Bstr::from_cp932(state.ChosenCode);
        check(prices->Read(code.get(), 0, 0));
        LONG begin = 0, end = -1;
        check(prices->Begin(&begin));
        check(prices->End(&end));
        // What the server answers into, and with it what only a day without trade or an
        // ex-rights change reads: the server is asked four times a day, a call takes every
        // register it may, and these are better kept in memory than holding registers the
        // loop needs on every day.
        struct {
            double value = 0;
            LONG status = 0;
            double factor = 0;
            float last_close = 0; // widened exactly where it scales a day without trade
            std::ptrdiff_t last_rate_day = 0;
        } kept;
        auto closed = [prices, &kept](LONG pos) {
            check(prices->IsClosed(pos, &kept.status));
            return kept.status == -1;
        };
        auto positive_close = [prices, &kept](LONG pos) {
            check(prices->Close(pos, &kept.value));
            return kept.value > 0;
        };
        LONG pos = begin;
        while (pos <= end && (closed(pos) || !positive_close(pos)))
            ++pos;

        ICalendar* calendar = db_.calendar();
        // The server's positions (0..8191) have their dates learnt before the days are read, each
        // asked once while the reader lives; the days then take theirs from the table without a
        // test. A stock reaching outside them (no server of ours gives one) has every date asked
        // as it comes.
        const bool in_table = pos >= 0 && end < MemoPositions;
        if (in_table && pos <= end) learn_dates(calendar, pos, end);
        const double* known = dates_.data();

        // The day arrays are reached through the state: one register for the three of them.
        SwellState& s = state;
        std::ptrdiff_t k = 1;
        // One position, its date known.
        auto take = [&](LONG at, double date) __attribute__((always_inline)) {
            // The date is put down before the position is asked about, as the whole load puts it;
            // a closed position's is overwritten by the next open day's.
            s.DayDate[k] = date;
            if (closed(at)) return;
            check(prices->ExRights(at, &kept.value));
            const float rate = static_cast<float>(kept.value);
            s.DayExRights[k] = 0;
            if (rate != 1.0f) [[unlikely]] {
                kept.factor *= rate; // times 1 would leave it as it is
                s.DayExRights[k] = rate;
                if (rate != 0) kept.last_rate_day = k;
            }
            check(prices->Open(at, &kept.value));
            if (static_cast<float>(kept.value) > 0) [[likely]] {
                check(prices->Close(at, &kept.value));
                const auto close = static_cast<float>(kept.value);
                s.DayClose[k] = close;
                kept.last_close = close;
                kept.factor = 1;
            } else {
                s.DayClose[k] = static_cast<float>(kept.factor * kept.last_close);
            }
            ++k;
        };
        const LONG last = end;
        if (in_table) {
            // At most 8192 positions: k cannot reach the end of the day arrays, and the loop tests
            // neither that nor a date.
            for (LONG at = pos; at <= last; ++at)
                take(at, known[at]);
        } else {
            for (LONG at = pos; at <= last && k < LastStorageDay; ++at)
                take(at, ask_date(calendar, at));
        }
        state.DayCount = static_cast<std::int16_t>(k - 1);
        // The adjustment of the closes; days after the last ex-rights change keep theirs.
        double f = 1;
        for (std::ptrdiff_t i = kept.last_rate_day; i >= 1; --i) {
            s.DayClose[i] = static_cast<float>(s.DayClose[i] * f);
            if (s.DayExRights[i] != 0) f *= s.DayExRights[i];
        }
    } catch (const ServerError& error) {
        state.DayCount = 0;
        if (error.hresult() != QT_E_READFAILED) throw;
    }
}

void AdjustForExRights(SwellState& state) {
    double f = 1;
    for (int i = std::min<int>(state.DayCount, LastStorageDay); i >= 1; --i) {
        state.DayOpen[i] = static_cast<float>(state.DayOpen[i] * f);
        state.DayHigh[i] = static_cast<float>(state.DayHigh[i] * f);
        state.DayLow[i] = static_cast<float>(state.DayLow[i] * f);
        state.DayClose[i] = static_cast<float>(state.DayClose[i] * f);
        state.DayVolume[i] = static_cast<float>(state.DayVolume[i] / f);
        if (state.DayExRights[i] != 0) f *= state.DayExRights[i];
    }
}

} // namespace swellmark
