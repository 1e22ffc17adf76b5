#pragma once
// CKizamiOptimizer: the step optimiser. Per code it prepares the prices once and runs the method
// with the standard step and every candidate N, keeping the step that earned most. The progress
// counts sub-steps: count + 1 per code (the preparation, then one per candidate).
#include "batch.h"

#include "core/data/profile_values.h"
#include "core/engine/cmorvid.h"

#include <map>
#include <vector>

namespace morvid {

class CKizamiOptimizer : public CBatch {
public:
    CKizamiOptimizer(DocumentHost& host, const OptimizeOptions& options);

    int Execute(TextSink* view, int selection, int mode) override;
    void Prepare() override;
    void DoItem(int index) override;

    virtual void RecordResult(int item);
    // Prepares the prices of an open value; false when the code cannot be run.
    virtual bool LoadItem(std::int32_t value);
    // The profit of the candidate at position p (1 the standard step); NaN when the run fails.
    virtual double Score(int position);
    // code -> best N (0 the standard step) of every code that has a result; the first
    // occurrence of a code wins.
    virtual void GetResults(std::map<std::int32_t, std::int32_t>& results) const;

    void SetTitleText(const std::string& title) { SetTitle(title); }
    // Reads the bars of the holdings' callback per contract from a per-item cache.
    void set_cache_bars(bool cache) { cache_bars_ = cache; }

    const std::vector<int>& candidates() const { return candidates_; }
    std::vector<double>& scores() { return scores_; }
    const std::vector<int>& best_steps() const { return best_steps_; }
    // For the tests and the driver: the items and the scores of one item.
    void SetItems(std::vector<std::int32_t> items) { items_ = std::move(items); }

private:
    struct ContractBars {
        int begin = 0;
        double price_scale = 1;
        std::vector<std::int32_t> open, high, low, close, volume;
    };
    int BarCallback(ledra::Date month, ledra::Date date, ContractDay& prices);

    const OptimizeOptions options_;
    CMorvid runner_;
    std::vector<int> candidates_;
    std::vector<double> scores_;
    std::vector<int> best_steps_;
    std::vector<char> found_;
    int current_item_ = 0;
    int position_ = 0;
    int loaded_ = 0;
    bool prepared_ = false;
    bool failure_shown_ = false;
    bool cache_bars_ = true;
    PFuturesParam params_;
    std::map<std::int32_t, ContractBars> cache_;
};

// The cutoff of the optimiser's period: the date years before the last day, none when that
// day does not exist (29 February of a year that is no leap year).
ledra::Date OptimizerCutoff(ledra::Date last, int years);

// The optimiser for one code, for the code settings: true with the record's kind (and N) set
// to the best step.
bool OptimizeCodeKizami(DocumentHost& host, int code, PKizami& record);

} // namespace morvid
