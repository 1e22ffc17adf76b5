#include "core/engine/cmorvid.h"

#include "core/engine/tick_code.h"

#include <limits>

namespace morvid {

namespace {

constexpr unsigned char ORDINARY_BAR = 100;
constexpr unsigned char REBASE_BAR = 0;

} // namespace

CMorvid::CMorvid() : engine_(std::make_unique<PMorvid>()) {}

CMorvid::~CMorvid() = default;

void CMorvid::KeepPrices(std::span<const double> prices, std::span<const std::int32_t> markers) {
    bar_map_.clear();
    kept_prices_.clear();
    kept_bytes_.clear();
    input_count_ = count_ = 0;
    if ((!markers.empty() && markers.size() != prices.size()) ||
        prices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return;
    input_count_ = static_cast<int>(prices.size());
    bar_map_.reserve(prices.size());
    for (std::size_t i = 0; i < prices.size(); ++i) {
        if (!(prices[i] > 0)) {
            bar_map_.push_back(-1);
            continue;
        }
        bar_map_.push_back(static_cast<int>(kept_prices_.size()));
        kept_prices_.push_back(prices[i]);
        // Only the whole value 100 is an ordinary bar: the low byte of a ratio such as 356
        // (1:3.56) would read as 100 and run the method straight through the split.
        kept_bytes_.push_back(markers.empty() || markers[i] == ORDINARY_BAR ? ORDINARY_BAR : REBASE_BAR);
    }
    count_ = static_cast<int>(kept_prices_.size());
}

int CMorvid::SetPrices(std::span<const double> prices, std::span<const std::int32_t> markers) {
    // The futures engine's bars come from its contracts, never from a price list.
    if (futures_engine_) return 0;
    KeepPrices(prices, markers);
    engine_->Init(kept_prices_, kept_bytes_);
    return count_;
}

bool CMorvid::ApplyStep(const PKizami& record) {
    switch (record.kind) {
    case KIZAMI_FIXED: {
        // A fraction code that stands for 0, or no step at all, is no step: never fall back to
        // the standard step under a fixed-step setting.
        const double step = record.steps.empty() ? 0 : TickToDouble(record.steps[0]);
        if (!(step > 0)) return false;
        engine_->set_step_parameters(0, step, step, 100);
        return true;
    }
    case KIZAMI_STANDARD:
        engine_->set_step_parameters(0, 0, 0, 0);
        return true;
    case KIZAMI_VARIABLE:
        if (record.value <= 0) return false;
        engine_->set_step_parameters(record.value, 0, 0, 0);
        return true;
    default:
        return false;
    }
}

int CMorvid::CalcMorvid(const PKizami& record, std::span<const double> prices, std::span<const std::int32_t> markers) {
    if (futures_engine_) {
        texts_.clear();
        return 0;
    }
    KeepPrices(prices, markers);
    return CalcMorvid(record);
}

int CMorvid::CalcMorvid(const PKizami& record) {
    texts_.clear();
    if (futures_engine_) return 0;
    // The kept prices are converted again, so a new step takes effect without new prices.
    if (!ApplyStep(record) || !engine_->Init(kept_prices_, kept_bytes_) || !engine_->Run()) return 0;
    texts_.resize(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i)
        engine_->GetSignalText(i, texts_[static_cast<std::size_t>(i)]);
    return 1;
}

void CMorvid::SetIdentityMap() {
    input_count_ = count_;
    bar_map_.resize(static_cast<std::size_t>(count_));
    for (int i = 0; i < count_; ++i)
        bar_map_[static_cast<std::size_t>(i)] = i;
}

} // namespace morvid
