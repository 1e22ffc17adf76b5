#include <ledra/crossing_signals.h>

namespace ledra {

template class RealDelta<std::less<float>>;
template class RealDelta<std::greater<float>>;
template class BreakConstant<std::less<float>>;
template class BreakConstant<std::greater<float>>;
template class Reversal<std::less<float>>;
template class Reversal<std::greater<float>>;
template class RealCross<std::less<float>>;
template class RealCross<std::greater<float>>;

BreakOut::BreakOut(RealSequence& x, float a, float b, short s1, short s2)
    : LastNIterator(x), lower_(a), upper_(b), down_signal_(s1), up_signal_(s2) {}

short BreakOut::elem(float const* const w) {
    if (w[0] < lower_) return w[1] >= lower_ ? down_signal_ : short(0);
    return w[0] > upper_ && w[1] <= upper_ ? up_signal_ : short(0);
}

BreakOut2::BreakOut2(RealSequence& x, RealSequence& y, RealSequence& z, short s1, short s2)
    : Last2Iterator3(x, y, z), down_signal_(s1), up_signal_(s2) {}

namespace {

// File-local, so the walk may inline it (an exported member could be replaced by a program).
inline short break_out(float const* const x, float const* const y, float const* const z, short down, short up) {
    if (x[0] < y[0]) return x[1] >= y[1] ? down : short(0);
    return x[0] > z[0] && x[1] <= z[1] ? up : short(0);
}

} // namespace

int BreakOut2::set_node(int, int) {
    const short down = down_signal_, up = up_signal_;
    return walk([down, up](float const* const x, float const* const y, float const* const z) {
        return break_out(x, y, z, down, up);
    });
}

short BreakOut2::elem(float const* const x, float const* const y, float const* const z) {
    return break_out(x, y, z, down_signal_, up_signal_);
}

} // namespace ledra
