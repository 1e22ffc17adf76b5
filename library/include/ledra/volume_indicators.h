#pragma once
// Indicators that weigh volume by the direction of the price: the volume ratio, the Wako volume
// ratio and the on-balance volume.
#include <ledra/day_changes.h>
#include <ledra/last2_iterator.h>
#include <ledra/moving_fifo.h>
#include <ledra/sequence.h>

namespace ledra {

// Share of the volume of the last n days traded on rising days, unchanged days counting half.
class VolumeRatio : public MovingFIFO2<float, RealSequence, PercentageSequence> {
public:
    VolumeRatio(RealChanges& d, RealSequence& v, int n);
    VolumeRatio(const VolumeRatio&) = default;
    ~VolumeRatio() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float d, float v) override;
    bool get_elem(float& out) override;
    void pop(float d, float v) override;

private:
    float up_ = 0;
    float flat_ = 0;
    float total_ = 0;
};

// (volume on rising days - volume on other days) / all volume of the last n days; an unchanged
// day counts as falling.
class WakoVolumeRatio : public MovingFIFO2<float, RealSequence, PercentageSequence> {
public:
    WakoVolumeRatio(RealChanges& d, RealSequence& v, int n);
    WakoVolumeRatio(const WakoVolumeRatio&) = default;
    ~WakoVolumeRatio() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float d, float v) override;
    bool get_elem(float& out) override;
    void pop(float d, float v) override;

private:
    float up_ = 0;
    float down_ = 0;
};

// Running total of volume, added on days the price rose and taken off on days it fell.
class OnBalanceVolume : public Last2Iterator2<float, RealSequence> {
public:
    OnBalanceVolume(RealSequence& x, RealSequence& v);
    OnBalanceVolume(const OnBalanceVolume&) = default;
    ~OnBalanceVolume() override = default;

    int set_node(int begin, int end) override;

protected:
    float elem(float const* const x, float const* const v) override;

private:
    float total_ = 0;
};

} // namespace ledra
