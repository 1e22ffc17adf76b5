/*
 * Presents a one-dimensional SAFEARRAY of doubles as a series of floats, with the array's lower
 * bound as the first day. The array is checked first, then locked for the copy, and a failed check
 * or lock makes set_node return -1.
 */
#include <ledra/safe_array_sequence.h>
#include <ledra/stock.h>

namespace ledra {

SafeArraySequence::SafeArraySequence(SAFEARRAY* array) : array_(array), base_(nullptr) {}

SafeArraySequence::SafeArraySequence(SAFEARRAY* array, Stock& base) : array_(array), base_(&base) {}

const Stock* SafeArraySequence::base_stock() const
{
    return base_ ? base_ : RealSequence::base_stock();
}

int SafeArraySequence::set_node(int, int)
{
    if (!array_) return -1;
    // The array comes from outside the library: only one dimension of doubles that lies inside
    // the window may be written into the series.
    VARTYPE type = VT_EMPTY;
    LONG lower = 0;
    if (SafeArrayGetDim(array_) != 1 || FAILED(SafeArrayGetVartype(array_, &type)) || type != VT_R8 ||
        FAILED(SafeArrayGetLBound(array_, 1, &lower)))
        return -1;
    const long long count = array_->rgsabound[0].cElements;
    // The sum is formed in long long, so a large element count cannot wrap past the comparison
    // with Size.
    if (lower < 0 || lower + count > Size) return -1;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array_, &data))) return -1;
    const double* elements = static_cast<const double*>(data);
    begin_ = lower;
    end_ = static_cast<int>(lower + count);
    exp_ = 0;
    for (int i = begin_; i < end_; ++i) {
        // Elements count from 0 while days count from the lower bound: with a bound of 5, day 7 is
        // element 2.
        const double x = elements[i - begin_];
        if (x == NoValue) {
            invalid_[i] = 1;
        } else {
            values_[i] = static_cast<float>(x);
            invalid_[i] = 0;
        }
    }
    SafeArrayUnaccessData(array_);
    return 0;
}

} // namespace ledra
