#pragma once
// The stock edition's step optimiser: for every code of a list, the variable step (one N-th of
// the price) whose trades, valued with costs and taxes, earn the most over the last years, run
// one candidate per sub-step so that a batch can show progress and abort between them.
#include "core/engine/pkizami.h"
#include "stock/docs/stock_settings.h"
#include "stock/engine/cmorvid.h"
#include "stock/engine/step_scorer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace morvid::stock {

struct Series;
class PStockHiashiData;

inline constexpr int COMMAND_OPTIMISE_FAVOURITES = 1027;
inline constexpr int COMMAND_OPTIMISE_ALL = 1030;

struct OptimizerOptions {
    int from = 50;
    int to = 10000;
    int interval = 10;
    int years = 3;
    int taxMethod = 0;
};

// Score of a candidate without a result.
inline constexpr std::int32_t NO_SCORE = INT32_MIN;

struct OptimizerLine {
    std::string code;
    std::string text; // "\tlabel\tN分の１\tprofit/株" or "\tlabel\t法示なし\t"
    bool red = false; // best profit below 1
    int best = 0;     // the best N, 0 without a result
};

// Every multiple of the interval from the first at or above from to the last at or below to,
// ascending; none for an interval not above 0. N must be above 0.
std::vector<std::int32_t> OptimizerCandidates(int from, int to, int interval);

// The winner of the scores: the highest, ties to the largest position; -1 when every score is
// NO_SCORE.
int PickBest(const std::vector<std::int32_t>& scores);

// A profit as a score: truncated toward zero and held within +-2147483647; NO_SCORE when it is
// no result (the largest double) or not finite.
std::int32_t ProfitScore(double profit);

class StockKizamiOptimizer {
public:
    // The lines name the codes by the code table (by their code alone without one).
    StockKizamiOptimizer(std::shared_ptr<const StockCodeTables> codes, const OptimizerOptions& options,
                         std::vector<std::string> items);
    ~StockKizamiOptimizer();

    const std::vector<std::int32_t>& candidates() const { return candidates_; }
    // The sub-steps of the whole run: items x candidates.
    std::int64_t total_steps() const;
    // One sub-step of the current code; false once every code is done.
    bool Step();
    // Runs every sub-step.
    void RunAll();

    const std::vector<OptimizerLine>& lines() const { return lines_; }
    // The best N of every code that has a result.
    const std::map<std::string, std::int32_t>& results() const { return results_; }
    // Engine runs so far (candidates left out after five failures are not run).
    int runs() const { return runs_; }
    // Called for a run the engine refused.
    void set_failure_handler(std::function<void()> handler) { on_failure_ = std::move(handler); }
    // Takes over the lines, results and runs of an optimiser that ran the next codes on its own,
    // as if this one had run them.
    void Absorb(StockKizamiOptimizer& next);

private:
    bool Prepare(const std::string& code);
    void RecordResult(const std::string& code);

    std::shared_ptr<const StockCodeTables> codes_;
    OptimizerOptions options_;
    std::vector<std::string> items_;
    std::vector<std::int32_t> candidates_;
    std::vector<std::int32_t> scores_;
    std::size_t item_ = 0;
    int position_ = 0;
    int failures_left_ = 0;
    int runs_ = 0;
    std::int32_t last_close_ = 0;
    // The step record of every candidate, and the profits of the current code's candidates run
    // so far (a group of them is run together).
    std::vector<PKizami> records_;
    std::vector<double> profits_;
    std::vector<char> ran_;
    std::vector<char> scored_;
    StepScorer scorer_;
    std::unique_ptr<PStockHiashiData> source_;
    std::unique_ptr<Series> series_;
    std::vector<OptimizerLine> lines_;
    std::map<std::string, std::int32_t> results_;
    std::function<void()> on_failure_;
};

// The optimiser's result lines as a document: marking, writing steps and the closing check.
class OptimizerResults {
public:
    static constexpr const char* MARK = "◆";

    OptimizerResults(std::vector<OptimizerLine> lines, std::map<std::string, std::int32_t> best)
        : lines_(std::move(lines)), best_(std::move(best)) {}

    const std::vector<OptimizerLine>& lines() const { return lines_; }
    // Writes the best step of the line's code (kind 2) and marks the line: false for a line
    // without a result or already marked.
    bool ApplyLine(std::size_t line, StockSettings& settings);
    // Writes every unmarked line with a result; the number written.
    int ApplyUnmarked(StockSettings& settings);
    // Unmarked lines with a result: what closing would ask to write.
    int UnmarkedCount() const;

private:
    bool Applicable(std::size_t line) const;

    std::vector<OptimizerLine> lines_;
    std::map<std::string, std::int32_t> best_;
};

// Writes a step of N (kind 2) for a code.
void ApplyStep(StockSettings& settings, const std::string& code, std::int32_t n);

// The code of an optimiser line: after its first tab up to the first blank.
std::string CodeOfOptimizerLine(const std::string& line);

// Optimises the one code text; true with kind 2 and the best N in record when it has a result.
bool OptimizeCodeKizami(const std::string& code, PKizami& record, const OptimizerOptions& options);

} // namespace morvid::stock
