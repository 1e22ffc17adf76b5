// The runner's futures forms: the futures engine, its contract loader and price callback.
#include "core/engine/cmorvid.h"
#include "core/engine/roll_date.h"
#include "core/engine/tick_code.h"

#include <platform/message_box.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvid {

namespace {

// A 16-bit date keeps its year in the seven bits above month and day, so these bounds span 128
// years: 1944 is stored as 0 and 2071 as 127.
constexpr int FIRST_DATE_YEAR = 1944;
constexpr int LAST_DATE_YEAR = 2071;

// Month codes built in SetUpFutures have day 0, while loaders and price callbacks are given a
// month as its first day, so the code is rebuilt with day 1 before conversion.
ledra::Date MonthDate(std::int32_t monthCode) {
    return DateOfCode(DateCode(DateCodeYear(monthCode), DateCodeMonth(monthCode), 1));
}

// The loader's days with a close, as date codes and day records of the engine; contract is
// the room the loader fills.
int LoadContract(const MorvidLoader& loader, ContractDays& contract, std::int32_t month,
                 std::vector<std::int32_t>& dates, std::vector<ContractDay>& days) {
    // What a fresh record holds, its room kept.
    contract.unit = 1;
    for (auto* series : {&contract.open, &contract.high, &contract.low, &contract.close, &contract.numbers})
        series->clear();
    contract.dates.clear();
    contract.values.clear();
    // Calling an empty std::function throws, so a missing loader is treated as a contract without
    // data.
    if (!loader || !loader(MonthDate(month), contract)) return 0;
    return ContractDayRecords(contract, month, dates, days);
}

} // namespace

int ContractDayRecords(const ContractDays& contract, std::int32_t month, std::vector<std::int32_t>& dates,
                       std::vector<ContractDay>& days) {
    const std::size_t n = contract.dates.size();
    auto fits = [n](const auto& values, bool optional) { return values.size() == n || (optional && values.empty()); };
    // Arrays that do not line up cannot be paired day by day.
    if (!fits(contract.open, false) || !fits(contract.high, false) || !fits(contract.low, false) ||
        !fits(contract.close, false) || !fits(contract.values, true) || !fits(contract.numbers, true))
        return 0;
    dates.reserve(dates.size() + n);
    days.reserve(days.size() + n);
    for (std::size_t i = 0; i < n; ++i) {
        // A skipped day goes into neither list, so lists that came in equally long stay paired by
        // index. Only a close of exactly 0 counts as missing; a negative close is kept.
        if (contract.close[i] == 0 || !contract.dates[i]) continue;
        days.push_back(ContractDay{contract.unit, contract.open[i], contract.high[i], contract.low[i],
                                   contract.close[i], contract.values.empty() ? 0 : contract.values[i],
                                   contract.numbers.empty() ? 0 : contract.numbers[i], month});
        dates.push_back(DateCodeOf(contract.dates[i]));
    }
    return dates.empty() ? 0 : 1;
}

ledra::Date DateOfCode(std::int32_t code) {
    const int year = DateCodeYear(code), month = DateCodeMonth(code), day = DateCodeDay(code);
    if (code <= 0 || year < FIRST_DATE_YEAR || year > LAST_DATE_YEAR || month < 1 || month > 12 || day > 31) return {};
    // Year, month and day take 7, 4 and 5 bits. For 15 March 2024, 80 << 9 is 40960, 3 << 5 is 96
    // and the day is 15, giving 41071. The tests above keep each part from spilling into its
    // neighbour.
    return ledra::Date::from_value(static_cast<std::uint16_t>(((year - FIRST_DATE_YEAR) << 9) | (month << 5) | day));
}

void CMorvid::UseFuturesEngine() {
    auto engine = std::make_unique<PMorvidFutures>();
    // The raw pointer must be taken before the move, which leaves the local one null. engine_
    // stays the sole owner, so futures_engine_ is valid only while engine_ holds this object.
    futures_engine_ = engine.get();
    engine_ = std::move(engine);
    texts_.clear();
    bar_map_.clear();
    kept_prices_.clear();
    kept_bytes_.clear();
    input_count_ = count_ = 0;
}

// Turns the record into either a divisor or a step, leaving the other at 0. The engine is touched
// only once the pair is known to be usable, so a refused record leaves its previous step in force.
bool CMorvid::ApplyFuturesStep(const PKizami& record, const FuturesParameters& params) {
    int divisor = 0;
    double step = 0;
    switch (record.kind) {
    case KIZAMI_FIXED:
        step = record.steps.empty() ? 0 : TickToDouble(record.steps[0]);
        break;
    case KIZAMI_STANDARD:
        step = TickToDouble(params.tick);
        break;
    case KIZAMI_VARIABLE:
        divisor = record.value;
        break;
    default:
        return false;
    }
    // Without a divisor every level is a price over the step: no step, no levels.
    if (divisor <= 0 && !(step > 0)) return false;
    futures_engine_->set_step_parameters(divisor, 0, step, 0);
    return true;
}

int CMorvid::SetMorvidParam(const PKizami& record, const FuturesParameters& params, std::span<const ledra::Date> months,
                            MorvidLoader loader) {
    // The lambda below captures only this, so the loader it calls and the buffer it fills are
    // members and outlive this call.
    loader_ = std::move(loader);
    return SetMorvidParamWithDays(
        record, params, months,
        [this](std::int32_t month, std::vector<std::int32_t>& dates, std::vector<ContractDay>& days) {
            return LoadContract(loader_, loaded_, month, dates, days);
        });
}

int CMorvid::SetMorvidParamWithDays(const PKizami& record, const FuturesParameters& params,
                                    std::span<const ledra::Date> months, const ContractLoader& loader) {
    return SetUpFutures(record, params, months, loader);
}

int CMorvid::SetMorvidParamWithDays(const PKizami& record, const FuturesParameters& params,
                                    std::span<const ledra::Date> months, const ContractReader& reader) {
    return SetUpFutures(record, params, months, reader);
}

// Shared path of the loader and reader forms. Results of the last set-up are dropped before any
// check, so a refused one leaves no texts, map or counts behind. The step has to be accepted
// before Setup is called.
template <class Contracts>
int CMorvid::SetUpFutures(const PKizami& record, const FuturesParameters& params, std::span<const ledra::Date> months,
                          const Contracts& contracts) {
    texts_.clear();
    bar_map_.clear();
    input_count_ = count_ = 0;
    if (!futures_engine_) return 0;
    futures_engine_->Clear();
    std::vector<std::int32_t> codes;
    codes.reserve(months.size());
    // An empty month is passed on as code 0 rather than dropped, so codes keeps the length and
    // order of months.
    for (ledra::Date month : months)
        codes.push_back(month ? DateCode(month.year(), month.month(), 0) : 0);
    if (record.mode < 0 || record.mode > 1) {
        platform::message_box("Error! CMorvid:SetMorvidParam() illegal parameter.");
        return 0;
    }
    if (!ApplyFuturesStep(record, params)) return 0;
    const int result = futures_engine_->Setup(params, codes, contracts);
    // Read even when Setup returns 0, so count() agrees with the engine in both cases.
    count_ = futures_engine_->count();
    return result;
}

int CMorvid::SetMorvidParam(const PKizami& record, const FuturesParameters& params, std::span<const ledra::Date> dates,
                            FuturesDayTable& table, std::span<const ledra::Date> months, MorvidLoader loader) {
    // Emptied, its room kept for a caller that sets up code after code.
    for (auto* prices : {&table.price1, &table.price2})
        prices->clear();
    table.month1.clear();
    table.month2.clear();
    table.values.clear();
    // This call also empties bar_map_ and sets input_count_ to 0, so both are filled only after it
    // succeeds.
    if (!SetMorvidParam(record, params, months, std::move(loader))) return 0;
    if (dates.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
    const std::vector<FuturesBar>& bars = futures_engine_->bars();
    input_count_ = static_cast<int>(dates.size());
    bar_map_.assign(dates.size(), -1);
    table.price1.assign(dates.size(), 0);
    table.price2.assign(dates.size(), 0);
    table.month1.assign(dates.size(), ledra::Date());
    table.month2.assign(dates.size(), ledra::Date());
    table.values.assign(dates.size(), 0);
    // The caller's dates rise as the bars' do: each is looked for from where the one before was.
    auto found = bars.begin();
    std::int32_t previous = 0;
    // A contract month's date, worked out once for the run of days that follow it.
    std::int32_t month_code = 0;
    ledra::Date month_date = MonthDate(0);
    auto month_of = [&](std::int32_t code) {
        if (code != month_code) {
            month_code = code;
            month_date = MonthDate(code);
        }
        return month_date;
    };
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const std::int32_t code = DateCodeOf(dates[i]);
        if (!code) continue;
        // A date earlier than the one before cannot be reached by walking forward, so it is
        // searched for afresh; this relies on the bars being in date order.
        if (code < previous)
            found = std::lower_bound(bars.begin(), bars.end(), code,
                                     [](const FuturesBar& bar, std::int32_t date) { return bar.date < date; });
        else
            while (found != bars.end() && found->date < code)
                ++found;
        // Updated on a miss too, since found already stands at the first bar not before this date.
        // With bars on days 10, 11 and 14, caller days 11, 12 and 14 map to 1, -1 and 2.
        previous = code;
        if (found == bars.end() || found->date != code) continue;
        bar_map_[i] = static_cast<int>(found - bars.begin());
        if (found->day1.has_data()) {
            table.price1[i] = found->day1.price();
            table.month1[i] = month_of(found->day1.month);
            // The number comes from the first slot alone; a bar with data only in the second slot
            // leaves 0 here.
            table.values[i] = found->day1.number;
        }
        if (found->day2.has_data()) {
            table.price2[i] = found->day2.price();
            table.month2[i] = month_of(found->day2.month);
        }
    }
    // Success means the set-up worked, even if no caller date met a bar.
    return 1;
}

// Neither Clear nor Setup is called here, and texts_ and count_ keep the last run's values until
// the next run. Unlike the set-up, a wrong mode is refused without a message box.
int CMorvid::SetFuturesStep(const PKizami& record, const FuturesParameters& params) {
    if (!futures_engine_ || record.mode < 0 || record.mode > 1) return 0;
    return ApplyFuturesStep(record, params) ? 1 : 0;
}

int CMorvid::CalcMorvid(MorvidBarCallback callback) {
    // This call empties texts_ and refreshes count_, so the lines below are sized for the run just
    // made.
    if (!CalcMorvidWithoutTexts(std::move(callback))) return 0;
    texts_.resize(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i)
        futures_engine_->GetSignalText(i, texts_[static_cast<std::size_t>(i)]);
    return 1;
}

int CMorvid::CalcMorvidWithoutTexts(MorvidBarCallback callback) {
    // Stored in a member because the wrapper below reaches it through this. Each run replaces it,
    // so passing an empty callback drops the earlier one.
    bar_callback_ = std::move(callback);
    texts_.clear();
    if (!futures_engine_) return 0;
    // Stays empty when the caller gave no callback, which is how the engine is told to run without
    // simulated holdings.
    ContractPriceCallback prices;
    if (bar_callback_)
        prices = [this](std::int32_t month, std::int32_t date, ContractDay& day) {
            return bar_callback_(MonthDate(month), DateOfCode(date), day);
        };
    if (!futures_engine_->RunWithCallback(std::move(prices))) return 0;
    count_ = futures_engine_->count();
    return 1;
}

int CMorvid::FindBarByDate(ledra::Date date) const {
    if (!futures_engine_) return -1;
    const std::int32_t code = DateCodeOf(date);
    const std::vector<FuturesBar>& bars = futures_engine_->bars();
    // Searches from the newest bar back. An empty date has code 0 and ends the loop at once; i-- >
    // 0 tests before decrementing, so the unsigned index never wraps into an access.
    for (std::size_t i = bars.size(); code && i-- > 0;)
        if (bars[i].date == code) return static_cast<int>(i);
    return -1;
}

bool CMorvid::PriceRange(double& low, double& high, ledra::Date from, ledra::Date to) const {
    low = std::numeric_limits<std::int32_t>::max();
    high = 0;
    if (!futures_engine_) return false;
    const std::int32_t first = DateCodeOf(from), last = DateCodeOf(to);
    bool found = false;
    for (const FuturesBar& bar : futures_engine_->bars()) {
        // Both ends are inclusive. An empty from becomes code 0 and leaves the start open, whereas
        // an empty to shuts out every bar with a positive date.
        if (bar.date < first || bar.date > last) continue;
        for (const ContractDay* day : {&bar.day1, &bar.day2}) {
            if (!day->has_data()) continue;
            const double day_low = day->low * day->unit;
            // A low of 0 or less is ignored, yet the same day's high still counts below, so high
            // can be set although the result is false.
            if (day_low > 0) {
                low = std::min(low, day_low);
                found = true;
            }
            high = std::max(high, day->high * day->unit);
        }
    }
    return found;
}

void CMorvid::MultiplesInRange(std::vector<int>& values, int low, int high, int step) {
    values.clear();
    if (step <= 0 || low > high) return;
    // 64-bit so that neither the first multiple nor the last step past it wraps.
    const std::int64_t s = step;
    // Division truncates toward zero, so a positive low may land below the range and is moved up
    // one step. For 7 to 20 by 5, 5 becomes 10 and the result is 10, 15, 20; a low of -7 starts at
    // -5.
    std::int64_t value = (static_cast<std::int64_t>(low) / s) * s;
    if (value < low) value += s;
    for (; value <= high; value += s)
        values.push_back(static_cast<int>(value));
}

} // namespace morvid
