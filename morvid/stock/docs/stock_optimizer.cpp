/*
 * Searches, for each code of a list, the step N whose run earns the most, and writes chosen steps
 * into the settings. Step advances the search by one candidate: the first call for a code loads
 * its series through Prepare, the following ones score the candidates from the largest N down, and
 * the last hands the scores to RecordResult, which adds a text line and, when there is a winner,
 * an entry in the result map. OptimizerResults works on such lines and such a map, finding the
 * code again in the line's text and marking what it has written.
 */
#include "stock/docs/stock_optimizer.h"

#include "stock/data/stock_code_tables.h"
#include "stock/data/stock_hiashi_data.h"
#include "stock/data/stock_strings.h"
#include "stock/docs/series.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace morvid::stock {

namespace {

// Values per year of the series an optimisation reads.
constexpr int DAYS_PER_YEAR = 256;
// Counted over the whole code, not in a row: a good run in between does not restore the allowance.
constexpr int RUNS_WITHOUT_RESULT = 5;

} // namespace

// With interval 10, from 51 starts at (51 + 9) / 10 * 10 = 60 and from 50 stays at 50.
std::vector<std::int32_t> OptimizerCandidates(int from, int to, int interval) {
    std::vector<std::int32_t> candidates;
    if (interval <= 0) return candidates;
    // First multiple at or above from, as 64-bit so that no limit wraps.
    std::int64_t n = (static_cast<std::int64_t>(from) + interval - 1) / interval * interval;
    // Division truncates toward zero, which already rounds a negative from up: -25 with interval
    // 10 gives -20, where the formula above would give -10.
    if (from < 0) n = static_cast<std::int64_t>(from) / interval * interval;
    for (; n <= to; n += interval)
        if (n > 0) candidates.push_back(static_cast<std::int32_t>(n));
    return candidates;
}

int PickBest(const std::vector<std::int32_t>& scores) {
    std::int32_t best = NO_SCORE;
    int winner = -1;
    // Going down with a strict comparison lets the larger position keep a tie: scores 5, 9, 9 give
    // 2.
    for (int k = static_cast<int>(scores.size()) - 1; k >= 0; --k)
        if (scores[static_cast<std::size_t>(k)] > best) {
            best = scores[static_cast<std::size_t>(k)];
            winner = k;
        }
    return winner;
}

std::int32_t ProfitScore(double profit) {
    if (!std::isfinite(profit) || profit == std::numeric_limits<double>::max()) return NO_SCORE;
    // The lower limit is one above NO_SCORE, so even a huge loss stays a real score. 12.9 becomes
    // 12 and -0.5 becomes 0.
    constexpr double LIMIT = 2147483647.0;
    return static_cast<std::int32_t>(std::trunc(std::clamp(profit, -LIMIT, LIMIT)));
}

StockKizamiOptimizer::StockKizamiOptimizer(std::shared_ptr<const StockCodeTables> codes,
                                           const OptimizerOptions& options, std::vector<std::string> items)
    : codes_(std::move(codes)), options_(options), items_(std::move(items)),
      candidates_(OptimizerCandidates(options.from, options.to, options.interval)) {
    // records_, scores_, profits_, ran_ and scored_ share the index of candidates_, so they must
    // keep its size.
    records_.resize(candidates_.size());
    for (std::size_t k = 0; k < candidates_.size(); ++k) {
        records_[k].kind = KIZAMI_VARIABLE;
        records_[k].steps = {1};
        records_[k].value = candidates_[k];
    }
    scores_.assign(candidates_.size(), NO_SCORE);
    profits_.assign(candidates_.size(), 0);
    ran_.assign(candidates_.size(), 0);
    scored_.assign(candidates_.size(), 0);
}

// Defined here because the header only declares Series and PStockHiashiData, and their unique_ptr
// members need the complete types to delete them.
StockKizamiOptimizer::~StockKizamiOptimizer() = default;

// An upper bound for the calls of Step, since an unreadable code takes one call instead of one per
// candidate.
std::int64_t StockKizamiOptimizer::total_steps() const {
    return static_cast<std::int64_t>(items_.size()) * static_cast<std::int64_t>(candidates_.size());
}

bool StockKizamiOptimizer::Prepare(const std::string& code) {
    // The default of 3 years asks for 3 * 256 = 768 rows, the limit of 32 for 8192.
    const int years = std::clamp(options_.years, 0, 32);
    // Only the rows of the period are read.
    source_ = std::make_unique<PStockHiashiData>(code, years * DAYS_PER_YEAR);
    series_.reset();
    if (!source_->IsValid()) return false;
    series_ = std::make_unique<Series>(ReadSeries(*source_, years * DAYS_PER_YEAR));
    // A series without a single close has nothing to run.
    if (std::none_of(series_->closes.begin(), series_->closes.end(), [](std::int32_t c) { return c > 0; }))
        return false;
    // The last price is the last day that traded: a last row without trade would close the
    // position at 0.
    last_close_ = 0;
    for (auto it = series_->closes.rbegin(); it != series_->closes.rend() && last_close_ == 0; ++it)
        last_close_ = std::max(*it, 0);
    failures_left_ = RUNS_WITHOUT_RESULT;
    std::fill(scores_.begin(), scores_.end(), NO_SCORE);
    // The code's bars and their valuation are the same for every candidate: taken once.
    scorer_.Prepare(code, options_.taxMethod, series_->closes, series_->exrights, series_->first_row, series_->dates,
                    series_->opens, last_close_);
    // Forces every candidate to be scored again for this code. Old values in profits_ and ran_ may
    // stay, as they are read only where scored_ is set.
    std::fill(scored_.begin(), scored_.end(), 0);
    return true;
}

bool StockKizamiOptimizer::Step() {
    // Without candidates the run ends at once and leaves no lines.
    if (item_ >= items_.size() || candidates_.empty()) return false;
    const std::string& code = items_[item_];
    if (position_ == 0 && !Prepare(code)) {
        // Unreadable: no line, no result, on to the next code.
        source_.reset();
        series_.reset();
        // position_ is still 0 here, so the next call prepares the next code.
        ++item_;
        return item_ < items_.size();
    }
    const int count = static_cast<int>(candidates_.size());
    // The first call takes the last index, the largest N: with 10 candidates, position 0 is index
    // 9 and position 9 is index 0.
    const auto k = static_cast<std::size_t>(count - 1 - position_);
    // The allowance is used up: the remaining candidates get no score, even those a group has
    // already computed.
    if (failures_left_ == 0) {
        scores_[k] = NO_SCORE;
    } else {
        if (!scored_[k]) {
            // This candidate and the next ones in run order (smaller N) in one walk; a candidate
            // left out later after five failures is run for nothing, with the same results.
            const std::size_t n = std::min<std::size_t>(StepScorer::LANES, k + 1);
            const std::size_t low = k + 1 - n;
            bool ran[StepScorer::LANES];
            double profits[StepScorer::LANES];
            scorer_.Score(std::span(records_).subspan(low, n), std::span(profits, n), std::span(ran, n));
            for (std::size_t j = 0; j < n; ++j) {
                profits_[low + j] = profits[j];
                ran_[low + j] = ran[j];
                scored_[low + j] = 1;
            }
        }
        ++runs_;
        // Reported when the candidate's own turn comes, not when its group is scored, so a refused
        // run that is left out is not reported.
        if (!ran_[k] && on_failure_) on_failure_();
        scores_[k] = ProfitScore(profits_[k]);
        if (scores_[k] == NO_SCORE) --failures_left_;
    }
    if (++position_ == count) {
        source_.reset();
        series_.reset();
        RecordResult(code);
        position_ = 0;
        ++item_;
    }
    return item_ < items_.size();
}

void StockKizamiOptimizer::RunAll() {
    while (Step()) {
    }
}

// The optimisers must be absorbed in the order of their codes, because lines are appended and
// item_ moves on by the number of codes next held.
void StockKizamiOptimizer::Absorb(StockKizamiOptimizer& next) {
    for (OptimizerLine& line : next.lines_) {
        // Looked up before the line is moved from, while its code is still there.
        if (auto it = next.results_.find(line.code); it != next.results_.end()) results_[line.code] = it->second;
        lines_.push_back(std::move(line));
    }
    next.lines_.clear();
    runs_ += next.runs_;
    item_ = std::min(items_.size(), item_ + next.items_.size());
    position_ = 0;
}

void StockKizamiOptimizer::RecordResult(const std::string& code) {
    const int winner = PickBest(scores_);
    OptimizerLine line;
    line.code = code;
    const std::string label = (codes_ ? *codes_ : StockCodeTables::Empty()).FormatCodeLabel(code);
    char text[256];
    if (winner < 0) {
        // No result: the code keeps its step, so it stays out of the best-step map.
        std::snprintf(text, sizeof text, std::string(LoadStockString(IDS_NO_SIGNAL)).c_str(), label.c_str());
        line.red = true;
    } else {
        const std::int32_t best = scores_[static_cast<std::size_t>(winner)];
        line.best = candidates_[static_cast<std::size_t>(winner)];
        std::snprintf(text, sizeof text, std::string(LoadStockString(IDS_BEST_STEP)).c_str(), label.c_str(), line.best,
                      best);
        // The score is already truncated, so a profit of 0.9 counts as 0 and is red. A losing
        // winner still enters the map and can be applied.
        line.red = best < 1;
        results_[code] = line.best;
    }
    line.text = text;
    lines_.push_back(std::move(line));
}

// Starts from the code's present record so that its other fields survive.
void ApplyStep(StockSettings& settings, const std::string& code, std::int32_t n) {
    PKizami record = settings.GetKizami(code);
    record.kind = KIZAMI_VARIABLE;
    record.value = n;
    settings.SetKizami(code, record);
}

// "\t1234 Name\t..." gives "1234". Searching for the tab rather than the start keeps this working
// once a mark stands in front.
std::string CodeOfOptimizerLine(const std::string& line) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return {};
    const std::string rest = line.substr(tab + 1);
    return rest.substr(0, rest.find(' '));
}

bool OptimizerResults::Applicable(std::size_t line) const {
    if (line >= lines_.size()) return false;
    const std::string& text = lines_[line].text;
    if (text.rfind(MARK, 0) == 0) return false;
    return best_.count(CodeOfOptimizerLine(text)) != 0;
}

bool OptimizerResults::ApplyLine(std::size_t line, StockSettings& settings) {
    if (!Applicable(line)) return false;
    const std::string code = CodeOfOptimizerLine(lines_[line].text);
    // Applicable has confirmed the entry, so at() finds it. The mark set below makes a second call
    // return false.
    ApplyStep(settings, code, best_.at(code));
    lines_[line].text = MARK + lines_[line].text;
    return true;
}

int OptimizerResults::ApplyUnmarked(StockSettings& settings) {
    int written = 0;
    for (std::size_t line = 0; line < lines_.size(); ++line)
        if (ApplyLine(line, settings)) ++written;
    return written;
}

int OptimizerResults::UnmarkedCount() const {
    int count = 0;
    for (std::size_t line = 0; line < lines_.size(); ++line)
        if (Applicable(line)) ++count;
    return count;
}

// When there is no result, record is left untouched.
bool OptimizeCodeKizami(const std::string& code, PKizami& record, const OptimizerOptions& options) {
    // Only the result is read, never a line's label.
    StockKizamiOptimizer optimizer(nullptr, options, {code});
    optimizer.RunAll();
    auto it = optimizer.results().find(code);
    if (it == optimizer.results().end()) return false;
    record.kind = KIZAMI_VARIABLE;
    record.value = it->second;
    return true;
}

} // namespace morvid::stock
