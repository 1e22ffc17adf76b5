#pragma once
// The swept node of an inspection's sweep, set to one variant's value after another for each
// instrument. Each variant is computed as a single run at its value computes it: the node takes
// the value and asks of its inputs the days a node built with it asks, and everything computed
// from it is computed afresh.
//
// Where the node is an exponential average or a MACD line, signal line or histogram, its variants
// are computed together instead, once per instrument: a twin of the node per value, built over the
// same inputs, and all twins computed side by side (the walks a series a vector lane); each
// variant's turn then moves its twin's series into the node, whose dependents read it from there.
// A moving average needs no twins: the sums of its input's valid values are formed once per
// instrument, and each variant's turn computes the node's windows from them.
// The twins ask nothing of their inputs (they have no dependents), so what the price series read
// is still decided by the network's own node. The twins are good for every variant whose inputs
// read the same days of the instrument. Where a variant's value has a price series read other days
// than another's (an instrument with history before the range, and a value that asks for more
// days before it or fewer), the first variant is computed as its own and the twins of the rest
// only when the second reads the same days as the first; from a variant that reads other days on,
// each is computed as its own.
#include <ledra/sequence.h>

#include <memory>
#include <utility>
#include <vector>

namespace ledra {
class MovingAverageSums;
}

namespace sievescan {

class SearchInterpreter;

class SweepVariants {
public:
    // node: the swept node of a network the interpreter built; index and values: the sweep's.
    SweepVariants(const SearchInterpreter& interpreter, ledra::SequenceNetworkNode& node, int index,
                  std::vector<float> values);
    ~SweepVariants();
    SweepVariants(const SweepVariants&) = delete;
    SweepVariants& operator=(const SweepVariants&) = delete;

    // A new instrument: nothing is computed for it yet.
    void next_instrument() { instrument_ = Instrument::unknown; }
    // Variant i's value in the node, and every node computed from it cleared; the node itself
    // filled when its twins serve. -1 when the node cannot take the value. Variants are set in
    // order, from the first, for each instrument.
    [[nodiscard]] int set(int i, int begin, int end);

private:
    enum class Kind { alone, moving_average, exp_average, macd, macd_signal };
    // How the variants of the instrument in hand are computed: not yet known; the first as its own,
    // the price series' days it read kept; the twins computed, for variants that read those days;
    // each as its own.
    enum class Instrument { unknown, first_alone, together, apart };

    // Calls f.template operator()<C>() with the swept node's class C; nothing for Kind::alone.
    template <class F> void with_class(F f) const;
    // The variants from `from` on, computed together: the twins side by side, or the sums a moving
    // average's lengths share.
    void compute_together(int from, int begin, int end);
    // Variant i's series moved into the node (or computed there from the shared sums).
    // A moving average without shared sums is left to compute as its own.
    void take_variant(int i);

    const SearchInterpreter& interpreter_;
    ledra::SequenceNetworkNode& node_;
    int index_;
    std::vector<float> values_;
    Kind kind_ = Kind::alone;
    std::vector<std::unique_ptr<ledra::SequenceNetworkNode>> twins_;
    // A moving average's: the sums its lengths share, and whether they were formed for the
    // instrument in hand.
    std::unique_ptr<ledra::MovingAverageSums> average_sums_;
    bool sums_formed_ = false;
    std::vector<int> results_; // the twins' results as computed
    // The price series the node reads (through its inputs) that variants ask for different days,
    // and the range of each as the instrument's first variant read it.
    std::vector<ledra::RealSequence*> sources_;
    std::vector<std::pair<int, int>> computed_ranges_;
    Instrument instrument_ = Instrument::unknown;
};

} // namespace sievescan
