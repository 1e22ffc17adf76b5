/*
 * Turns price changes and volume into three series. VolumeRatio and WakoVolumeRatio keep volume
 * sums over a moving window: push adds a day, pop takes the same day out again, and get_elem reads
 * the ratio from what remains. OnBalanceVolume has no window and carries one signed total through
 * the walk.
 */
#include <ledra/volume_indicators.h>

namespace ledra {

// VolumeRatio

VolumeRatio::VolumeRatio(RealChanges& d, RealSequence& v, int n) : MovingFIFO2(d, v, n) {}

int VolumeRatio::set_node(int begin, int end)
{
    if (length() < 1) return -1;
    // The sums outlive a run, so they start from 0 before the base walks again.
    up_ = flat_ = total_ = 0;
    return MovingFIFO2::set_node(begin, end);
}

void VolumeRatio::push(float d, float v)
{
    if (d > 0)
        up_ += v;
    else if (d == 0)
        flat_ += v;
    total_ += v;
}

void VolumeRatio::pop(float d, float v)
{
    if (d > 0)
        up_ -= v;
    else if (d == 0)
        flat_ -= v;
    total_ -= v;
}

bool VolumeRatio::get_elem(float& out)
{
    if (total_ == 0) return false;
    // Volume of unchanged days counts half: 300 up and 100 flat out of 500 give (300 + 50) / 500 =
    // 0.7.
    out = (up_ + 0.5f * flat_) / total_;
    return true;
}

// WakoVolumeRatio

WakoVolumeRatio::WakoVolumeRatio(RealChanges& d, RealSequence& v, int n) : MovingFIFO2(d, v, n) {}

int WakoVolumeRatio::set_node(int begin, int end)
{
    if (length() < 1) return -1;
    up_ = down_ = 0;
    return MovingFIFO2::set_node(begin, end);
}

void WakoVolumeRatio::push(float d, float v)
{
    if (d > 0)
        up_ += v;
    else
        down_ += v;
}

void WakoVolumeRatio::pop(float d, float v)
{
    // A change of 0 falls on the down side, and pop must choose sides exactly as push does.
    if (d > 0)
        up_ -= v;
    else
        down_ -= v;
}

bool WakoVolumeRatio::get_elem(float& out)
{
    const float total = up_ + down_;
    if (total == 0) return false;
    out = (up_ - down_) / total;
    return true;
}

// OnBalanceVolume

OnBalanceVolume::OnBalanceVolume(RealSequence& x, RealSequence& v) : Last2Iterator2(x, v) {}

namespace {

// File-local, so the walk may inline it; the running total is the walk's own local.
inline float add_volume(float& total, float const* const x, float const* const v)
{
    if (x[0] > x[1])
        total += v[0];
    else if (x[0] < x[1])
        total -= v[0];
    return total;
}

} // namespace

int OnBalanceVolume::set_node(int, int)
{
    float total = 0;
    const int r = walk([&total](float const* const x, float const* const v) { return add_volume(total, x, v); });
    // Kept so that elem can go on from here; each elem call moves it.
    total_ = total;
    return r;
}

float OnBalanceVolume::elem(float const* const x, float const* const v) { return add_volume(total_, x, v); }

} // namespace ledra
