#include "engine/exp_moving_average.h"

namespace corspr {

ExpMovingAverage::ExpMovingAverage(RealSequence& input, int n) : input_(input), n_(n) {
    depends_on(input, 3 * n);
}

int ExpMovingAverage::set_node(int, int) {
    begin_ = input_.begin();
    end_ = input_.end();
    exp_ = input_.exp();
    for (int p = begin_; p < end_; ++p)
        invalid_[p] = input_.is_valid(p) ? 0 : 1;
    if (n_ <= 0) return -1;

    double sum = 0;
    int taken = 0;
    int p = begin_;
    for (; p < end_ && taken < n_; ++p) {
        if (!input_.is_valid(p)) continue;
        sum += input_.get(p);
        ++taken;
    }
    // p is one past the n-th valid value; a seed on the range's last position leaves nothing.
    if (taken < n_ || p >= end_) return -1;
    begin_ = p - 1;
    double ema = sum / n_;
    values_[begin_] = ema;
    const double alpha = 2.0 / (n_ + 1);
    for (; p < end_; ++p) {
        if (!input_.is_valid(p)) continue;
        ema += alpha * (input_.get(p) - ema);
        values_[p] = ema;
    }
    return 0;
}

} // namespace corspr
