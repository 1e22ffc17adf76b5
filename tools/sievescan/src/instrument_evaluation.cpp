/*
 * Computes the outcome of one instrument at a time and stores it for later use instead of writing
 * or adding it up. In a search it tests the condition at one position and keeps a finished line or
 * the data for sorting; in an inspection it copies the accumulator's inputs for each variant into
 * memory lent by VariantStore. A replica runs the program again to get a network of its own, so
 * that a worker can compute without touching the nodes of another.
 */
#include "instrument_evaluation.h"

#include "search_interpreter.h"
#include "sweep_variants.h"

#include <ledra/total_position_profit.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace sievescan {

using namespace ledra;

// One raw block serves all outcomes: with 3 outcomes and 4 variants it has 12 places, and the
// outcome at place 2 starts at 8. No variant is constructed here; inspect calls make_variants
// before it writes any. The block's size comes from size_, so size_ has to be initialized before
// block_.
VariantStore::VariantStore(Outcomes& outcomes, int variants)
    : outcomes_(outcomes), size_(outcomes.size() * static_cast<std::size_t>(std::max(variants, 0))),
      block_(static_cast<InstrumentOutcome::Variant*>(
          ledra::sequence_allocate(size_ * sizeof(InstrumentOutcome::Variant)))) {
    for (std::size_t place = 0; place < outcomes.size(); ++place) {
        InstrumentOutcome& outcome = outcomes[place];
        outcome.variants = block_ + place * static_cast<std::size_t>(variants);
        outcome.variant_count = variants;
        outcome.variants_made = false;
    }
}

// The outcomes must outlive the store. Only those with variants_made set hold objects to destroy;
// the others still have raw memory.
VariantStore::~VariantStore() {
    for (InstrumentOutcome& outcome : outcomes_) {
        if (outcome.variants_made)
            for (int i = 0; i < outcome.variant_count; ++i)
                outcome.variants[i].~Variant();
        // The outcome remains after the block is gone, so it must not keep a pointer into it.
        outcome.variants = nullptr;
        outcome.variant_count = 0;
        outcome.variants_made = false;
    }
    ledra::sequence_release(block_, size_ * sizeof(InstrumentOutcome::Variant));
}

InstrumentEvaluation::InstrumentEvaluation(const NetworkNodes& nodes, const SievescanOptions& options,
                                           const Instruments& instruments, Outcomes& outcomes)
    : nodes_(nodes), options_(options), instruments_(instruments), outcomes_(outcomes) {}

// item picks the instrument and place the outcome, and the two may differ. Workers can share the
// outcomes as long as no two get the same place.
void InstrumentEvaluation::compute(std::size_t item, std::size_t place) {
    nodes_.instrument->select(instruments_[item]);
    InstrumentOutcome& outcome = outcomes_[place];
    if (options_.inspection)
        inspect(outcome);
    else
        search(outcome);
}

// The search step, up to what it would write or keep.
void InstrumentEvaluation::search(InstrumentOutcome& outcome) {
    const int f = options_.first;
    const Positioning& condition = *nodes_.condition;
    // The order matters: get is reached only after the computation succeeded and the position is
    // known to be inside the sequence and valid. A failed computation counts as no hit.
    outcome.hit = nodes_.condition->set(f, options_.end) >= 0 && condition.is_inbound(f) && condition.is_valid(f) &&
                  condition.get(f) != 0;
    if (!outcome.hit) return;
    // Without sorting the line is final and formatted at once. Otherwise the property and the sort
    // value are kept in its place.
    if (options_.sort == 0) {
        hit_line_.format(*nodes_.instrument, options_.with_names, outcome.line);
        return;
    }
    nodes_.instrument->set_property(outcome.property);
    const RealSequence* sort = nodes_.sort_node;
    // A hit without a usable sort value stays a hit, with the value 0.
    outcome.value = sort && sort->is_inbound(f) && sort->is_valid(f) ? sort->get(f) : 0.0f;
}

// The inspection step with the totals' own additions left out: each variant's inputs are computed
// as the accumulator's computation computes them (in the order it registered them) and copied.
void InstrumentEvaluation::inspect(InstrumentOutcome& outcome) {
    const int f = options_.first, e = options_.end;
    TotalPositionProfit& accumulator = *nodes_.accumulator;
    RealSequence& profit = *accumulator.profit_input();
    Positioning& positioning = *accumulator.positioning_input();
    RealSequence* reference = accumulator.reference_input();
    // Clearing comes before the first variant, so that values computed for the instrument selected
    // earlier are not taken for this one's.
    if (nodes_.sweep_node) nodes_.interpreter->clear_every_filled();
    accumulator.clear_filled_recursively();
    if (nodes_.sweep) nodes_.sweep->next_instrument();
    outcome.make_variants();
    outcome.variants_done = 0;
    for (int i = 0; i < nodes_.variants; ++i) {
        // An error ends the loop and leaves the earlier variants usable: if variant 2 fails here,
        // variants_done stays 2, for variants 0 and 1.
        if (nodes_.sweep && nodes_.sweep->set(i, f, e) < 0) return;
        int r = profit.set_recursively(f, e);
        if (r >= 0) r = positioning.set_recursively(f, e);
        if (r >= 0 && reference) r = reference->set_recursively(f, e);
        // Filled, as its computation leaves it: the next instrument's clearing walks up from it.
        accumulator.set_filled();
        if (r < 0) return;
        InstrumentOutcome::Variant& v = outcome.variants[i];
        v.profit.take(profit);
        v.positioning.take(positioning);
        v.has_reference = reference != nullptr;
        // Tells the reader of the outcome to take the holdings from positioning, since v.held is
        // left unfilled in that case.
        v.held_is_positioning = nodes_.held == &positioning;
        if (reference) v.reference.take(*reference);
        v.has_held = false;
        // Counted before the holdings are computed: if those fail, this variant still counts, with
        // has_held false.
        outcome.variants_done = i + 1;
        if (nodes_.held) {
            if (nodes_.held->set_recursively(f, e) < 0) return;
            // Mostly the holdings count the positioning the profits were taken with: no second copy.
            if (nodes_.held != &positioning) v.held.take(*nodes_.held);
            v.has_held = true;
        }
    }
}

namespace {

// A worker's network and its evaluation, which lives as long as the network.
class ReplicaEvaluation : public ItemComputer {
public:
    // A stream without a buffer discards what is written, so the replica repeats none of the
    // program's messages or output. The interpreter refers to both streams, so they are declared
    // before it.
    ReplicaEvaluation(const std::string& program)
        : program_(program), nowhere_(nullptr), interpreter_(program_, nowhere_, nowhere_) {
        interpreter_.write_no_trade_logs();
    }

    bool build(const NetworkNodes& like, const SievescanOptions& options, const Instruments& instruments,
               Outcomes& outcomes);
    // evaluation_ is set by a successful build, and replica_evaluation hands out no replica
    // without one.
    void compute(std::size_t item, std::size_t place) override { evaluation_->compute(item, place); }

private:
    std::istringstream program_;
    std::ostream nowhere_;
    SearchInterpreter interpreter_;
    std::unique_ptr<SweepVariants> sweep_;
    std::unique_ptr<InstrumentEvaluation> evaluation_;
};

bool ReplicaEvaluation::build(const NetworkNodes& like, const SievescanOptions& options, const Instruments& instruments,
                              Outcomes& outcomes) {
    NetworkNodes nodes;
    nodes.instrument = std::shared_ptr<Stock>(new Stock(0, Stock::Days));
    nodes.interpreter = &interpreter_;
    nodes.variants = like.variants;
    SequenceNetworkNode* result = interpreter_.evaluate_program(nodes.instrument);
    // The messages went nowhere, so the count is the only sign of an error.
    if (!result || interpreter_.error_count() > 0) return false;
    // The program's result is either the condition itself or, for an inspection, the accumulator;
    // in the second case the condition is looked up by its name.
    nodes.condition = dynamic_cast<Positioning*>(result);
    if (!nodes.condition) {
        std::string name = "*POSITIONING*";
        nodes.condition = dynamic_cast<Positioning*>(interpreter_.find_node(name));
        nodes.accumulator = dynamic_cast<TotalPositionProfit*>(result);
    }
    // Pointers in like belong to the other network. They only tell which roles are filled, and the
    // replica fills them with its own nodes.
    if (like.held) nodes.held = nodes.condition;
    if (!options.variable.empty()) {
        std::string name = options.variable;
        SequenceNetworkNode* node = interpreter_.find_node(name);
        if (like.sort_node) nodes.sort_node = dynamic_cast<RealSequence*>(node);
        if (like.sweep_node) nodes.sweep_node = node;
    }
    // The same program over the same database gives the same network; anything else is no copy.
    if (!nodes.condition != !like.condition || !nodes.accumulator != !like.accumulator || !nodes.held != !like.held ||
        !nodes.sort_node != !like.sort_node || !nodes.sweep_node != !like.sweep_node)
        return false;
    if (nodes.sweep_node) {
        // The parameter gets the first value before the sweep is set up. sweep_values must hold at
        // least like.variants values, as that many are copied.
        if (interpreter_.set_param(nodes.sweep_node, options.sweep_index, options.sweep_values[0]) < 0) return false;
        sweep_ = std::make_unique<SweepVariants>(
            interpreter_, *nodes.sweep_node, options.sweep_index,
            std::vector<float>(options.sweep_values, options.sweep_values + like.variants));
        nodes.sweep = sweep_.get();
    }
    evaluation_ = std::make_unique<InstrumentEvaluation>(nodes, options, instruments, outcomes);
    return true;
}

} // namespace

std::unique_ptr<ItemComputer> replica_evaluation(const std::string& program, const NetworkNodes& like,
                                                 const SievescanOptions& options, const Instruments& instruments,
                                                 Outcomes& outcomes) {
    auto replica = std::make_unique<ReplicaEvaluation>(program);
    // A null result tells the caller that no equal network could be built; the partly built
    // replica is destroyed here.
    if (!replica->build(like, options, instruments, outcomes)) return nullptr;
    return replica;
}

} // namespace sievescan
