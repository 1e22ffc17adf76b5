#pragma once
// Day-to-day changes and change ratios of a series: the input of the volatility, the
// psychological line, the relative strength indices and the volume ratios. The change at a
// position is taken against the previous valid value.
#include <ledra/last_n_iterator.h>
#include <ledra/sequence.h>

namespace ledra {

// x(t) - x(previous valid).
class RealChanges : public LastNIterator<float, RealSequence, 2> {
public:
    explicit RealChanges(RealSequence& x);
    RealChanges(const RealChanges&) = default;
    ~RealChanges() override = default;

    int set_node(int begin, int end) override;

protected:
    float elem(float const* const window) override;
};

// x(t) / x(previous valid); invalid where the ratio is not above 0 (or the previous value is 0).
class RealChangeRatios : public LastNIterator<float, RealSequence, 2> {
public:
    explicit RealChangeRatios(RealSequence& x);
    RealChangeRatios(const RealChangeRatios&) = default;
    ~RealChangeRatios() override = default;

    int set_node(int begin, int end) override;

protected:
    float elem(float const* const window) override;
};

} // namespace ledra
