#pragma once
// One instrument's evaluation for a walk spread over threads. Each thread evaluates instruments in
// a network of its own (the program evaluated once more over an instrument of its own) and leaves
// what the walk does with the instrument as an outcome: a search hit's line or key, or, in
// inspection mode, the series each variant's totals take. The walk applies the outcomes in its own
// order, so what it writes and adds up is what a walk on one thread writes and adds up.
#include "hit_line.h"
#include "ordered_pool.h"
#include "sievescan_options.h"

#include <ledra/sequence.h>
#include <ledra/stock.h>

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ledra {
class TotalPositionProfit;
}

namespace sievescan {

class SearchInterpreter;
class SweepVariants;

// A copy of a series' range, values and flags, for adding it up later.
template <class Base> class SeriesCopy : public Base {
public:
    void take(const Base& series) { this->copy(series); }
    int set_node(int, int) override { return 0; }
};

// A positioning's copy keeps the trade days the node that computed it listed, as the positioning
// itself does: the totals then walk those days, not every day of the window looking for them.
template <> class SeriesCopy<ledra::Positioning> : public ledra::Positioning {
public:
    void take(const ledra::Positioning& series) {
        copy(series);
        const TradeDays* days = series.trade_days();
        const TradeDayMap* map = series.trade_day_map();
        has_days_ = days != nullptr;
        if (days) {
            days_.from = days->from;
            days_.to = days->to;
            days_.count = days->count;
            days_.days.assign(days->begin(), days->end());
        }
        has_map_ = map != nullptr;
        if (map) map_ = *map;
        listed_ = has_days_ || has_map_;
    }
    int set_node(int, int) override { return 0; }

protected:
    const TradeDays* listed_trade_days() const override { return has_days_ ? &days_ : nullptr; }
    const TradeDayMap* listed_trade_day_map() const override { return has_map_ ? &map_ : nullptr; }

private:
    bool has_days_ = false;
    bool has_map_ = false;
    TradeDays days_;
    TradeDayMap map_;
};

// The nodes of one network that an instrument's evaluation reads.
struct NetworkNodes {
    std::shared_ptr<ledra::Stock> instrument; // the walk instrument the price nodes read
    SearchInterpreter* interpreter = nullptr; // its nodes: cleared for each instrument of a sweep
    ledra::Positioning* condition = nullptr;  // search
    ledra::RealSequence* sort_node = nullptr; // search with a sort by value
    ledra::TotalPositionProfit* accumulator = nullptr;
    ledra::Positioning* held = nullptr; // inspection with holdings: the positioning they count
    ledra::SequenceNetworkNode* sweep_node = nullptr;
    SweepVariants* sweep = nullptr; // sets the sweep node to each variant's value
    int variants = 1;               // the accumulators: one per sweep value
};

struct InstrumentOutcome {
    // The series of one variant.
    struct Variant {
        SeriesCopy<ledra::RealSequence> profit;
        SeriesCopy<ledra::Positioning> positioning;
        SeriesCopy<ledra::RealSequence> reference;
        SeriesCopy<ledra::Positioning> held;
        bool has_reference = false;
        bool has_held = false;            // the holdings of this variant are added too
        bool held_is_positioning = false; // counted from the positioning copy itself
        const ledra::Positioning& holdings() const { return held_is_positioning ? positioning : held; }
    };

    // Search: whether the instrument is a hit; its line (written as found) or its key and value.
    bool hit = false;
    std::string line;
    ledra::StockProperty property;
    float value = 0;
    // Inspection: the variants whose profits are added, from the first on (a failure ends them).
    int variants_done = 0;
    Variant* variants = nullptr; // one per swept value, in the walk's VariantStore
    int variant_count = 0;
    bool variants_made = false;
    // Makes the variants where the store left room for them, the first time the place is used.
    void make_variants() {
        if (variants_made) return;
        for (int i = 0; i < variant_count; ++i)
            new (&variants[i]) Variant();
        variants_made = true;
    }
};

// The walk's own tables in the sequences' memory (see sequence_allocate). A market search lists
// thousands of instruments and keeps a hundred kilobytes of outcomes, all set up by the walking
// thread before any worker starts: from the ordinary heap, each of their 4 KB pages would come in
// with a fault of its own.
template <class T> struct SequenceMemory {
    using value_type = T;
    SequenceMemory() = default;
    template <class U> SequenceMemory(const SequenceMemory<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(ledra::sequence_allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { ledra::sequence_release(p, n * sizeof(T)); }
    template <class U> bool operator==(const SequenceMemory<U>&) const noexcept { return true; }
};
using Outcomes = std::vector<InstrumentOutcome, SequenceMemory<InstrumentOutcome>>;
using Instruments = std::vector<ledra::StockIndexRec*, SequenceMemory<ledra::StockIndexRec*>>;

// The variants of every outcome in one block: each variant is a little over what the allocator
// maps by itself, and every mapping undone at the walk's end costs each processor a flush of its
// address cache. The block (tens of megabytes in a sweep) comes from the memory the sequences
// come from, in 2 MB pages where the system has them. Its variants are made by the thread that
// first computes into their place (make_variants): the pages then come in on every worker at
// once, instead of one after the other on the walking thread before any worker may start.
class VariantStore {
public:
    VariantStore(Outcomes& outcomes, int variants);
    ~VariantStore();
    // The outcomes point into the store: it is never copied.
    VariantStore(const VariantStore&) = delete;
    VariantStore& operator=(const VariantStore&) = delete;

private:
    Outcomes& outcomes_;
    std::size_t size_;
    InstrumentOutcome::Variant* block_;
};

class InstrumentEvaluation : public ItemComputer {
public:
    // instruments: the walk's instruments in order; outcomes: one per place of the pool.
    InstrumentEvaluation(const NetworkNodes& nodes, const SievescanOptions& options, const Instruments& instruments,
                         Outcomes& outcomes);

    void compute(std::size_t item, std::size_t place) override;

private:
    void search(InstrumentOutcome& outcome);
    void inspect(InstrumentOutcome& outcome);

    NetworkNodes nodes_;
    const SievescanOptions& options_;
    const Instruments& instruments_;
    Outcomes& outcomes_;
    HitLine hit_line_;
};

// The evaluation of a worker thread, over a network of its own: the program text evaluated once
// more over an instrument of its own (its output and messages go nowhere, and it writes no trade
// log: the run's own program does), the nodes the run uses found in it by the same names. Null
// when the program does not give the same kind of result again.
std::unique_ptr<ItemComputer> replica_evaluation(const std::string& program, const NetworkNodes& like,
                                                 const SievescanOptions& options, const Instruments& instruments,
                                                 Outcomes& outcomes);

} // namespace sievescan
