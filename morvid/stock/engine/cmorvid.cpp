#include "stock/engine/cmorvid.h"

#include "stock/engine/pgyoku.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace morvid::stock {

namespace {

constexpr unsigned char ORDINARY_BAR = 100;
constexpr unsigned char REBASE_BAR = 0;

} // namespace

bool IsIndexCode(const std::string& code) {
    const int number = std::atoi(code.c_str());
    return number >= 1000 && number <= 1299;
}

int CMorvid::SetPrices(std::span<const std::int32_t> prices, std::span<const std::int32_t> exrights) {
    texts_.clear();
    ran_ = false;
    if ((!exrights.empty() && exrights.size() != prices.size()) ||
        prices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        bar_map_.clear();
        kept_prices_.clear();
        kept_bytes_.clear();
        return 0;
    }
    // Written in place over the whole length (the last code's values are not blanked first),
    // then cut to the bars kept.
    const std::size_t n = prices.size();
    bar_map_.resize(n);
    kept_prices_.resize(n);
    kept_bytes_.resize(n);
    // Through plain pointers: a byte written may alias anything, a vector's own pointer included.
    const std::int32_t* price = prices.data();
    const std::int32_t* ex = exrights.empty() ? nullptr : exrights.data();
    int* map = bar_map_.data();
    double* kept_price = kept_prices_.data();
    unsigned char* kept_byte = kept_bytes_.data();
    // Most codes trade on every day read: then every bar is kept in place, in a loop without
    // branches that the compiler runs several bars at a time.
    unsigned untraded = 0;
    for (std::size_t i = 0; i < n; ++i)
        untraded |= price[i] <= 0;
    if (untraded == 0) {
        for (std::size_t i = 0; i < n; ++i) {
            map[i] = static_cast<int>(i);
            kept_price[i] = price[i];
        }
        if (!ex)
            std::fill_n(kept_byte, n, ORDINARY_BAR);
        else
            for (std::size_t i = 0; i < n; ++i)
                kept_byte[i] = ex[i] == EXRIGHTS_NONE ? ORDINARY_BAR : REBASE_BAR;
        return count();
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (price[i] <= 0) {
            map[i] = -1;
            continue;
        }
        map[i] = static_cast<int>(kept);
        kept_price[kept] = price[i];
        // The whole value, not its low byte: 356 (1:3.56) must re-base too.
        kept_byte[kept] = !ex || ex[i] == EXRIGHTS_NONE ? ORDINARY_BAR : REBASE_BAR;
        ++kept;
    }
    kept_prices_.resize(kept);
    kept_bytes_.resize(kept);
    // The engine takes the bars when a run applies its step.
    return count();
}

bool StepOfRecord(const PKizami& record, int& divisor, BandSteps& steps) {
    switch (record.kind) {
    case KIZAMI_FIXED: {
        if (record.steps.size() == 1)
            steps.fill(record.steps[0]);
        else if (record.steps.size() == BAND_COUNT)
            for (int band = 0; band < BAND_COUNT; ++band)
                steps[static_cast<std::size_t>(band)] = record.steps[static_cast<std::size_t>(band)];
        else
            return false;
        for (int step : steps)
            if (step <= 0) return false;
        divisor = 0;
        return true;
    }
    case KIZAMI_STANDARD:
        divisor = 0;
        steps = DEFAULT_BAND_STEPS;
        return true;
    case KIZAMI_VARIABLE:
        if (record.value <= 0) return false;
        divisor = record.value;
        steps = DEFAULT_BAND_STEPS;
        return true;
    default:
        return false;
    }
}

bool CMorvid::ApplyStep(const PKizami& record) {
    int divisor = 0;
    BandSteps steps{};
    if (!StepOfRecord(record, divisor, steps)) return false;
    engine_.set_band_steps(divisor, steps);
    return true;
}

int CMorvid::CalcMorvid(const PKizami& record, std::span<const std::int32_t> prices,
                        std::span<const std::int32_t> exrights) {
    SetPrices(prices, exrights);
    return CalcMorvid(record);
}

int CMorvid::CalcMorvid(const PKizami& record) {
    if (!CalcMorvidWithoutTexts(record)) return 0;
    texts_.resize(kept_prices_.size());
    for (int i = 0; i < count(); ++i)
        engine_.GetSignalText(i, texts_[static_cast<std::size_t>(i)]);
    return 1;
}

int CMorvid::CalcMorvidWithoutTexts(const PKizami& record, std::span<const std::int32_t> prices,
                                    std::span<const std::int32_t> exrights) {
    SetPrices(prices, exrights);
    return CalcMorvidWithoutTexts(record);
}

int CMorvid::CalcMorvidWithoutTexts(const PKizami& record) {
    texts_.clear();
    ran_ = false;
    if (!ApplyStep(record) || !engine_.InitAndRun(kept_prices_, kept_bytes_)) return 0;
    ran_ = true;
    return 1;
}

double CMorvid::ProfitRun(const std::string& code, int taxMethod, int firstBar, std::span<const ledra::Date> dates,
                          std::span<const std::int32_t> tradePrices, std::span<const std::int32_t> exrights,
                          std::int32_t lastPrice) const {
    constexpr double NO_RESULT = std::numeric_limits<double>::max();
    const std::size_t bars = bar_map_.size();
    if (!ran_ || bars < 2 || tradePrices.size() < bars || (!exrights.empty() && exrights.size() < bars))
        return NO_RESULT;
    auto position = CreatePosition(code, taxMethod, IsIndexCode(code));
    if (!position) return NO_RESULT;

    double factor = 1;
    // Held within int's range: many re-bases can take the factor beyond it.
    auto price_now = [&factor](std::int32_t price) {
        const double x = std::trunc(factor * price);
        if (!(x > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        if (!(x < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        return static_cast<int>(x);
    };
    int state = STATE_NEUTRAL, thirds = 0;
    bool left_neutral = false;
    // The change of the last engine bar, traded at the next traded bar.
    int pending_old_state = 0, pending_old_thirds = 0;
    bool pending = false;
    auto trade = [&](int price) {
        if (pending_old_state != state) {
            position->Trade(pending_old_state, -pending_old_thirds, price);
            position->Trade(state, thirds, price);
        } else {
            position->Trade(state, thirds - pending_old_thirds, price);
        }
        pending = false;
    };
    int year = 0;
    // The state bytes read directly: state x 16 + thirds, as GetState gives them.
    const std::span<const std::uint8_t> state_bytes = engine_.GetStateBytes();
    for (std::size_t i = 0; i < bars; ++i) {
        const std::int32_t ex = exrights.empty() ? EXRIGHTS_NONE : exrights[i];
        // A value of 0 or less says nothing about the share: the factor stays.
        if (ex != EXRIGHTS_NONE && ex > 0) factor = factor * ex / 100.0;
        const int bar = bar_map_[i];
        if (bar < 0) continue;
        const std::size_t date_index = static_cast<std::size_t>(firstBar) + i;
        if (firstBar >= 0 && date_index < dates.size()) {
            const int bar_year = dates[date_index].year();
            if (year != 0 && bar_year > year) position->Settle();
            year = bar_year;
        }
        if (pending) trade(price_now(tradePrices[i]));
        // A re-base bar keeps the position: its own state byte says nothing.
        if (kept_bytes_[static_cast<std::size_t>(bar)] != ORDINARY_BAR) continue;
        const std::uint8_t byte = state_bytes[static_cast<std::size_t>(bar)];
        const int new_state = byte >> 4, new_thirds = byte & 15;
        if (new_state != state || new_thirds != thirds) {
            pending_old_state = state;
            pending_old_thirds = thirds;
            state = new_state;
            thirds = new_thirds;
            pending = true;
            if (state != STATE_NEUTRAL) left_neutral = true;
        }
    }
    if (!left_neutral) return NO_RESULT;
    const int last = price_now(lastPrice);
    if (pending) trade(last);
    if (position->lotCount > 0) position->Trade(state, -position->lotCount, last);
    return position->Net() / factor;
}

} // namespace morvid::stock
