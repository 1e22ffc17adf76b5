#include "sweep_variants.h"

#include "search_interpreter.h"

#include <ledra/moving_averages.h>
#include <ledra/price_sequence.h>
#include <ledra/trend_indicators.h>

#include <span>
#include <typeinfo>

namespace sievescan {

using namespace ledra;

namespace {

// The twins of one class, side by side; each keeps its result.
template <class Node>
void side_by_side(std::span<const std::unique_ptr<SequenceNetworkNode>> twins, int begin, int end) {
    std::vector<Node*> nodes;
    nodes.reserve(twins.size());
    for (const auto& twin : twins)
        nodes.push_back(static_cast<Node*>(twin.get()));
    Node::set_side_by_side(nodes, begin, end);
}

template <class Node> void take(SequenceNetworkNode& node, const SequenceNetworkNode& twin, int result) {
    static_cast<Node&>(node).take_twin(static_cast<const Node&>(twin), result);
}

} // namespace

SweepVariants::SweepVariants(const SearchInterpreter& interpreter, SequenceNetworkNode& node, int index,
                             std::vector<float> values)
    : interpreter_(interpreter), node_(node), index_(index), values_(std::move(values)) {
    // Only these classes, not any derived from them, compute their twins as they compute themselves.
    const std::type_info& type = typeid(node);
    Kind kind = Kind::alone;
    if (type == typeid(MovingAverage))
        kind = Kind::moving_average;
    else if (type == typeid(ExpMovingAverage))
        kind = Kind::exp_average;
    else if (type == typeid(MACD))
        kind = Kind::macd;
    else if (type == typeid(MACDSignal) || type == typeid(MACDHistogram))
        kind = Kind::macd_signal;
    if (kind == Kind::alone || values_.size() < 2) return;

    // The days each source is asked for at each value. A source asked for different days by
    // different variants must tell by its range which days it read: a price series does.
    const std::vector<SequenceNetworkNode*> sources = interpreter.sources_of(node);
    std::vector<std::vector<int>> days;
    for (float value : values_) {
        if (interpreter.set_param(&node, index, value) < 0) continue;
        std::vector<int>& asked = days.emplace_back();
        for (SequenceNetworkNode* source : sources)
            asked.push_back(source->requested_days_recursively());
    }
    if (interpreter.set_param(&node, index, values_.front()) < 0) return;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        bool varies = false;
        for (const std::vector<int>& asked : days)
            varies = varies || asked[k] != days.front()[k];
        if (!varies) continue;
        auto* price = dynamic_cast<PriceSequence*>(sources[k]);
        if (!price) return;
        sources_.push_back(price);
    }

    if (kind == Kind::moving_average) {
        // The node itself takes each length in turn from sums formed once: no twins.
        average_sums_ = std::make_unique<MovingAverageSums>();
        computed_ranges_.resize(sources_.size());
        kind_ = kind;
        return;
    }
    for (float value : values_) {
        std::unique_ptr<SequenceNetworkNode> twin = interpreter.build_like(node, index, value);
        if (!twin || typeid(*twin) != type) {
            twins_.clear();
            return;
        }
        // With no dependents of its own, a twin asking nothing adds nothing to what its inputs
        // are asked for: the network's node decides that for every variant.
        twin->ask_lags(std::vector<int>(twin->asked_lags().size(), 0));
        twins_.push_back(std::move(twin));
    }
    results_.resize(twins_.size());
    computed_ranges_.resize(sources_.size());
    kind_ = kind;
}

SweepVariants::~SweepVariants() = default;

int SweepVariants::set(int i, int begin, int end) {
    if (interpreter_.set_param(&node_, index_, values_[i]) < 0) return -1;
    node_.clear_filled_depended();
    node_.clear_filled();
    if (kind_ == Kind::alone || instrument_ == Instrument::apart) return 0;
    // The days the price series read for this variant; when one fails the node computes (and
    // fails) as its own.
    bool same = true;
    for (std::size_t k = 0; k < sources_.size(); ++k) {
        RealSequence& source = *sources_[k];
        if (source.set_recursively(begin, end) < 0) {
            instrument_ = Instrument::apart;
            return 0;
        }
        const std::pair range(source.begin(), source.end());
        if (instrument_ == Instrument::unknown) computed_ranges_[k] = range;
        same = same && computed_ranges_[k] == range;
    }
    switch (instrument_) {
    case Instrument::unknown:
        // With price series that read other days for other variants, the first variant is
        // computed as its own: the twins wait for a second variant that reads the same days.
        if (!sources_.empty()) {
            instrument_ = Instrument::first_alone;
            return 0;
        }
        compute_together(i, begin, end);
        break;
    case Instrument::first_alone:
    case Instrument::together:
        // A variant that reads other days than the first computes each variant as its own.
        if (!same) {
            instrument_ = Instrument::apart;
            return 0;
        }
        if (instrument_ == Instrument::first_alone) compute_together(i, begin, end);
        break;
    case Instrument::apart:
        return 0;
    }
    take_variant(i);
    return 0;
}

template <class F> void SweepVariants::with_class(F f) const {
    switch (kind_) {
    case Kind::moving_average:
        f.template operator()<MovingAverage>();
        break;
    case Kind::exp_average:
        f.template operator()<ExpMovingAverage>();
        break;
    case Kind::macd:
        f.template operator()<MACD>();
        break;
    case Kind::macd_signal:
        f.template operator()<MACDSignal>();
        break;
    case Kind::alone:
        break;
    }
}

void SweepVariants::compute_together(int from, int begin, int end) {
    if (kind_ == Kind::alone) return;
    if (kind_ == Kind::moving_average) {
        sums_formed_ = static_cast<MovingAverage&>(node_).form_sums(begin, end, *average_sums_);
        instrument_ = Instrument::together;
        return;
    }
    const std::span<const std::unique_ptr<SequenceNetworkNode>> twins(twins_.begin() + from, twins_.end());
    for (const auto& twin : twins)
        twin->clear_filled();
    with_class([&]<class Node>() { side_by_side<Node>(twins, begin, end); });
    for (std::size_t k = static_cast<std::size_t>(from); k < twins_.size(); ++k)
        results_[k] = twins_[k]->set_recursively(begin, end);
    instrument_ = Instrument::together;
}

void SweepVariants::take_variant(int i) {
    if (kind_ == Kind::moving_average) {
        // Without sums the node computes as its own when asked.
        if (sums_formed_) static_cast<MovingAverage&>(node_).take_sums(*average_sums_);
        return;
    }
    const SequenceNetworkNode& twin = *twins_[static_cast<std::size_t>(i)];
    const int result = results_[static_cast<std::size_t>(i)];
    with_class([&]<class Node>() { take<Node>(node_, twin, result); });
}

} // namespace sievescan
