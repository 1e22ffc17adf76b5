#include "kizami_optimizer.h"

#include "document_host.h"
#include "morvid_doc.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/delivery_time_list.h"
#include "core/data/string_table.h"

#include <ledra/stock.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>

namespace morvid {

namespace {

constexpr double LOWEST_SCORE = -3.4028234663852886e38;
// More candidates than any sensible range gives; a stored range beyond it runs nothing.
constexpr long long MAX_CANDIDATES = 1000000;

void DropThrough(std::vector<ledra::Date>& dates, ledra::Date cutoff) {
    if (!cutoff) return;
    auto it = dates.begin();
    while (it != dates.end() && *it <= cutoff)
        ++it;
    dates.erase(dates.begin(), it);
}

} // namespace

ledra::Date OptimizerCutoff(ledra::Date last, int years) {
    const int year = last.year() - years;
    const int month = last.month(), day = last.day();
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (month == 2 && day == 29 && !leap) return {};
    if (year < 1944) return {};
    return ledra::Date(year, month, day);
}

CKizamiOptimizer::CKizamiOptimizer(DocumentHost& host, const OptimizeOptions& options)
    : CBatch(host), options_(options) {
    step_.kind = KIZAMI_VARIABLE;
    price_data_ = std::make_unique<PStockHiashiData>();
    day_data_ = std::make_unique<PStock1DayData>();
}

int CKizamiOptimizer::Execute(TextSink* view, int selection, int mode) {
    return CBatch::Execute(view, selection, mode);
}

void CKizamiOptimizer::Prepare() {
    candidates_.clear();
    const long long from = options_.lowest_n, to = options_.highest_n, step = options_.n_increment;
    const long long low = step > 0 ? (from + step - 1) / step : 0, high = step > 0 ? to / step : -1;
    if (high - low + 1 > MAX_CANDIDATES || to > INT_MAX) {
        items_.clear(); // a range no run could finish: nothing to do
    } else if (step > 0) {
        CMorvid::MultiplesInRange(candidates_, static_cast<int>(from), static_cast<int>(to), static_cast<int>(step));
    }
    candidates_.push_back(0);
    std::reverse(candidates_.begin(), candidates_.end());
    const long long count = static_cast<long long>(candidates_.size());
    scores_.assign(candidates_.size(), 0);
    const long long n = static_cast<long long>(items_.size());
    if (n * (count + 1) > INT_MAX) items_.clear();
    lines_.clear();
    colours_.clear();
    line_keys_.clear();
    best_steps_.assign(items_.size(), 0);
    found_.assign(items_.size(), 0);
    const int last = static_cast<int>(items_.size() * (candidates_.size() + 1));
    SetRange(1, last);
    current_item_ = 0;
    position_ = 0;
    SetProgressCount(last);
}

void CKizamiOptimizer::DoItem(int) {
    const int n = static_cast<int>(items_.size());
    if (current_item_ >= n) return;
    const std::int32_t item = items_[current_item_];
    const int count = static_cast<int>(candidates_.size());
    const bool per_month = OpenValueMode(item) == 1;
    if (position_ == 0) {
        failure_shown_ = false;
        cache_.clear();
        prepared_ = per_month || LoadItem(item);
        loaded_ = 5;
    } else if (!prepared_) {
        // A code that cannot be prepared scores nothing.
        scores_[position_ - 1] = std::numeric_limits<double>::quiet_NaN();
    } else if (per_month) {
        PDeliveryTimeList months;
        months.SetCode(OpenValueCode(item));
        double sum = 0;
        bool any = false;
        for (auto it = months.months().rbegin(); it != months.months().rend(); ++it) {
            if (!LoadItem(WithContractMonth(item, *it))) continue;
            sum += Score(position_);
            any = true;
        }
        scores_[position_ - 1] = any ? sum : std::numeric_limits<double>::quiet_NaN();
    } else {
        scores_[position_ - 1] = Score(position_);
    }
    if (++position_ == count + 1) {
        RecordResult(current_item_);
        ++current_item_;
        position_ = 0;
    }
}

bool CKizamiOptimizer::LoadItem(std::int32_t value) {
    current_value_ = callback_value_ = value;
    PAppProfile& profile = host_.profile();
    profile.GetKizami(OpenValueCode(value), step_);
    step_.kind = KIZAMI_VARIABLE;
    params_ = PFuturesParam();
    params_.code = OpenValueCode(value);
    if (!profile.GetFuturesParam(params_)) return false;
    std::vector<ledra::Date> months, dates;
    int first = 0, line_count = 1;
    if (!PrepareFuturesRun(host_, value, step_, *price_data_, months, dates, first, line_count)) return false;
    if (!dates.empty()) DropThrough(dates, OptimizerCutoff(dates.back(), options_.years));
    if (!months.empty()) DropThrough(months, OptimizerCutoff(months.back(), options_.years));
    runner_.UseFuturesEngine();
    FuturesDayTable table;
    if (!runner_.SetMorvidParam(step_, ToFuturesParameters(params_), dates, table, months, MakeContractLoader(value)))
        return false;
    runner_.SetIdentityMap();
    return true;
}

int CKizamiOptimizer::BarCallback(ledra::Date month, ledra::Date date, ContractDay& prices) {
    const std::int32_t contract = WithContractMonth(callback_value_, month);
    const int p = ledra::Stock::datepos(date);
    if (p < 0) return 0;
    if (cache_bars_) {
        auto it = cache_.find(contract);
        if (it == cache_.end()) {
            ContractBars bars;
            PStockHiashiData source;
            source.SetOpenValue(contract, true);
            if (source.IsValid()) {
                bars.begin = source.GetBegin();
                for (auto [kind, out] : {std::pair{VALUE_OPEN, &bars.open},
                                         {VALUE_HIGH, &bars.high},
                                         {VALUE_LOW, &bars.low},
                                         {VALUE_CLOSE, &bars.close},
                                         {VALUE_VOLUME, &bars.volume}}) {
                    source.FillValues(kind);
                    *out = source.values();
                }
                bars.price_scale = source.GetPriceScale(); // known once the prices are filled
            }
            it = cache_.emplace(contract, std::move(bars)).first;
        }
        const ContractBars& bars = it->second;
        const int i = p - bars.begin;
        if (i < 0 || i >= static_cast<int>(bars.open.size()) || bars.open[i] == 0) return 0;
        prices.unit = bars.price_scale;
        prices.open = bars.open[i];
        prices.high = bars.high[i];
        prices.low = bars.low[i];
        prices.close = bars.close[i];
        prices.number = bars.volume[i];
        return 1;
    }
    DailyBar bar;
    double price_scale = 1, volume_scale = 1;
    if (!day_data_->ReadDayBar(contract, date, bar, price_scale, volume_scale)) return 0;
    // Outside the contract's traded days there is no price (the read gives the last day's).
    int begin = day_data_->stock().begin(), end = day_data_->stock().end();
    if (!TrimToTradedDays(day_data_->stock(), begin, end) || p > end) return 0;
    prices.unit = price_scale;
    prices.open = bar.open;
    prices.high = bar.high;
    prices.low = bar.low;
    prices.close = bar.close;
    prices.number = bar.volume;
    return 1;
}

double CKizamiOptimizer::Score(int position) {
    if (position == 1) {
        step_.kind = KIZAMI_STANDARD;
        step_.value = 0;
    } else {
        step_.kind = KIZAMI_VARIABLE;
        step_.value = candidates_[position - 1];
    }
    int ok = runner_.SetFuturesStep(step_, ToFuturesParameters(params_));
    if (ok)
        ok = runner_.CalcMorvid([this](ledra::Date month, ledra::Date date, ContractDay& prices) {
            return BarCallback(month, date, prices);
        });
    const PMorvidFutures* engine = runner_.futures_engine();
    if (!ok || !engine || engine->bars().empty()) {
        if (!failure_shown_) {
            failure_shown_ = true;
            host_.Box("Internal Error. CMorvid::CalcMorvid() failure.");
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
    return engine->bars().back().open_equity;
}

void CKizamiOptimizer::RecordResult(int i) {
    if (i < 0 || i >= static_cast<int>(items_.size())) return;
    double best = LOWEST_SCORE;
    int winner = -1;
    for (int k = static_cast<int>(scores_.size()) - 1; k >= 0; --k) {
        if (best < scores_[k]) {
            best = scores_[k];
            winner = k;
        }
    }
    if (winner < 0) winner = 0;
    const std::int32_t item = items_[i];
    const std::string name = FormatOpenValueLabel(item, LABEL_MODE_NAME);
    std::string line;
    if (best == LOWEST_SCORE) {
        line = FormatText(LoadString(IDS_OPTIMIZED_NO_SIGNAL_LINE), name.c_str());
    } else {
        const double clamped = std::clamp(best, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
        const int profit = static_cast<int>(clamped);
        if (candidates_[winner] != 0)
            line = FormatText(LoadString(IDS_OPTIMIZED_VARIABLE_LINE), name.c_str(), candidates_[winner], profit);
        else
            line = FormatText(LoadString(IDS_OPTIMIZED_STANDARD_LINE), name.c_str(), profit);
        found_[i] = 1;
    }
    const std::int32_t key = static_cast<std::int32_t>((static_cast<std::uint32_t>(item) & 0xF000FFFFu) | (100u << 20));
    AddLine(line, best > 0 ? 0 : COLOUR_RED, key);
    best_steps_[i] = candidates_[winner];
}

void CKizamiOptimizer::GetResults(std::map<std::int32_t, std::int32_t>& results) const {
    results.clear();
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i)
        if (i < static_cast<int>(found_.size()) && found_[i]) results[OpenValueCode(items_[i])] = best_steps_[i];
}

bool OptimizeCodeKizami(DocumentHost& host, int code, PKizami& record) {
    OptimizeOptions options;
    if (!host.OptimizerInfo(options, 1)) return false;
    CKizamiOptimizer optimizer(host, options);
    if (optimizer.Execute(nullptr, code, record.mode) != 1) return false;
    std::map<std::int32_t, std::int32_t> results;
    optimizer.GetResults(results);
    auto it = results.find(OpenValueCode(code));
    if (it == results.end()) return false;
    if (it->second != 0) {
        record.kind = KIZAMI_VARIABLE;
        record.value = it->second;
    } else {
        record.kind = KIZAMI_STANDARD;
    }
    return true;
}

} // namespace morvid
