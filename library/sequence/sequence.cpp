/*
 * Supplies the storage of the series, their arithmetic, and the printing and thinning of trades. A
 * request for storage tries the thread's own released blocks, then the shared region, then the
 * heap; a sized release tries to keep the block before giving it back. The operators pass their
 * range to the vector kernels, and those that take a second series first go through
 * prepare_binary, which settles the common range and flags.
 */
#include "block_region.h"

#include <ledra/sequence.h>
#include <ledra/sequence_kernels.h>

#include <new>

namespace ledra {

namespace {
// operator new and operator delete must be given the same alignment, so both use this constant.
constexpr std::size_t Alignment = 16;
using Kernels = VectorKernels;

// The blocks a thread released lately, kept for its next sequences of the same sizes without a
// trip through the shared region's lock or the heap: composites make and drop inner series on
// every computation. The address sanitizer build keeps none, so it still sees every use after release.
class ReleasedBlocks {
public:
    // Sequences released later (by objects of static duration) go straight back to where they
    // came from.
    ~ReleasedBlocks()
    {
        for (int k = 0; k < count_; ++k) free(blocks_[k].p);
        count_ = 0;
        closed_ = true;
    }
    void* take(std::size_t size)
    {
        // Searches from the most recently kept block. Only an exact size matches, since a block is
        // handed out with no note of its real size.
        for (int k = count_ - 1; k >= 0; --k) {
            if (blocks_[k].size != size) continue;
            void* p = blocks_[k].p;
            // The last entry fills the gap, so removal moves one entry at most and the array stays
            // dense.
            blocks_[k] = blocks_[--count_];
            return p;
        }
        return nullptr;
    }
    bool keep(void* p, std::size_t size)
    {
        // On false the block still belongs to the caller, who has to free it.
        if (!Enabled || closed_ || count_ == Capacity) return false;
        blocks_[count_++] = {p, size};
        return true;
    }
    static void free(void* p)
    {
        // The region is asked first because the pointer alone does not tell where a block came
        // from; what the region does not take back goes to the heap.
        if (!detail::region_release(p)) ::operator delete(p, std::align_val_t(Alignment));
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool Enabled = false;
#else
    static constexpr bool Enabled = true;
#endif
    static constexpr int Capacity = 32;
    struct Block {
        void* p;
        std::size_t size;
    };
    Block blocks_[Capacity] = {};
    int count_ = 0;
    bool closed_ = false;
};

// One list a thread needs no lock. A block released on another thread than the one that allocated
// it joins the releasing thread's list.
thread_local ReleasedBlocks released;

} // namespace

void* sequence_allocate(std::size_t size)
{
    if (void* p = released.take(size)) return p;
    if (void* p = detail::region_allocate(size)) return p;
    return ::operator new(size, std::align_val_t(Alignment));
}

// Without a size the block cannot be matched to a later request, so it bypasses the list.
void sequence_release(void* p) noexcept { ReleasedBlocks::free(p); }

// The size must be the one the block was allocated with: take hands the block to the next request
// for that size, and a larger figure would let that user write past its end.
void sequence_release(void* p, std::size_t size) noexcept
{
    if (p != nullptr && !released.keep(p, size)) ReleasedBlocks::free(p);
}

template <> void Sequence<float, F32vec4>::or_flags(const std::uint8_t* a, const std::uint8_t* b)
{
    // Flags are bytes, sixteen to a vector, so the range is widened to whole vectors: days 20 to
    // 50 become 16 to 64. Both inputs must be readable over the widened range, and flags just
    // outside the series are written too.
    Kernels::or_flags(invalid_, a, b, begin_ & ~15, (end_ + 15) & ~15);
}

template <> void Sequence<short, Is16vec8>::or_flags(const std::uint8_t* a, const std::uint8_t* b)
{
    Kernels::or_flags(invalid_, a, b, begin_ & ~15, (end_ + 15) & ~15);
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::operator+=(T c)
{
    // The operations here that change values clear listed_ before anything else, so it is off even
    // when the constant is neutral and the kernel is skipped.
    listed_ = false;
    if (c != T(0)) Kernels::add_constant(values_, invalid_, begin_, end_, c);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::operator-=(T c)
{
    listed_ = false;
    if (c != T(0)) Kernels::subtract_constant(values_, invalid_, begin_, end_, c);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::operator*=(T c)
{
    listed_ = false;
    if (c != T(1)) Kernels::multiply_constant(values_, invalid_, begin_, end_, c);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::operator/=(T c)
{
    listed_ = false;
    if (c != T(1)) Kernels::divide_constant(values_, invalid_, begin_, end_, c);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::abs()
{
    listed_ = false;
    Kernels::abs(values_, invalid_, begin_, end_);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::negate()
{
    listed_ = false;
    Kernels::negate(values_, invalid_, begin_, end_);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::square()
{
    listed_ = false;
    Kernels::square(values_, invalid_, begin_, end_);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::square_root()
{
    listed_ = false;
    Kernels::square_root(values_, invalid_, begin_, end_);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::log10()
{
    listed_ = false;
    Kernels::log10(values_, invalid_, begin_, end_);
    return *this;
}

// Readies this series for an element-by-element operation and gives the bounds for the kernel. On
// false there is no common range; from and to are then unset, and the operators return without
// touching a value.
template <class T, class V> bool Sequence<T, V>::prepare_binary(const Sequence& other, int& from, int& to)
{
    listed_ = false;
    if (!set_common_range(other)) return false;
    set_common_invalid(other);
    // Whole vectors at both ends, so the loops need no scalar tail; the storage is aligned and
    // 8192 is a multiple of every vector length.
    constexpr int lanes = 16 / static_cast<int>(sizeof(T));
    // A multiple of 8 starts a vector for four floats as well as for eight shorts. Days 13 to 18
    // run from 8 to 20 for floats and from 8 to 24 for shorts, so values outside the range are
    // overwritten as well.
    from = begin_ & ~7;
    to = (end_ + lanes - 1) & ~(lanes - 1);
    return true;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::operator+=(const Sequence& other)
{
    int from, to;
    if (prepare_binary(other, from, to)) Kernels::add(values_, other.values_, from, to);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::operator-=(const Sequence& other)
{
    int from, to;
    if (prepare_binary(other, from, to)) Kernels::subtract(values_, other.values_, from, to);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::operator*=(const Sequence& other)
{
    int from, to;
    if (prepare_binary(other, from, to)) Kernels::multiply(values_, other.values_, from, to);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::operator/=(const Sequence& other)
{
    int from, to;
    if (prepare_binary(other, from, to)) Kernels::divide(values_, other.values_, invalid_, from, to);
    return *this;
}

template <class T, class V> Sequence<T, V>& Sequence<T, V>::drop_rate(const Sequence& other)
{
    int from, to;
    if (prepare_binary(other, from, to)) Kernels::drop_rate(values_, other.values_, invalid_, from, to);
    return *this;
}

template <class T, class V> void Sequence<T, V>::shift_backward(int n)
{
    listed_ = false;
    Kernels::shift_backward(values_, invalid_, begin_, end_, n);
}

template <class T, class V> void Sequence<T, V>::shift_forward(int n)
{
    listed_ = false;
    Kernels::shift_forward(values_, invalid_, begin_, end_, n);
}

// The member templates are defined in this file, so other files can link only against the element
// types instantiated here; a new one needs its own line.
template class Sequence<float, F32vec4>;
template class Sequence<short, Is16vec8>;

std::ostream& Positioning::show(std::ostream& os, int pos) const
{
    // The symbols are two characters wide, like a one-digit trade with its sign and the padding in
    // show_name, so the columns line up.
    if (!is_inbound(pos) || !is_valid(pos)) return os << " *";
    short value = values_[pos];
    if (value == 0) return os << " .";
    if (value > 0) os << '+';
    return os << value;
}

std::ostream& Positioning::show_name(std::ostream& os) const
{
    if (name() == nullptr) return os << " ?";
    return os << std::setw(2) << name();
}

// Keeps only the trades numbered first to last, counted from 1 since the latest reset, and sets
// the others to 0. With first and last both 1, trades 1, 1, 1 and a reset on the second day leave
// 1, 0, 1.
void Positioning::drop_duplicates(const Positioning& reset, int first, int last)
{
    listed_ = false;
    int count = 0;
    for (int i = begin_; i < end_; ++i) {
        if (invalid_[i] != 0) continue;
        if (values_[i] != 0) {
            ++count;
            if (count < first || count > last) values_[i] = 0;
        }
        // Tested after the day's own trade, so a trade on the reset day still counts with those
        // before it and the count starts anew on the next day.
        if (reset.is_inbound(i) && reset.is_valid(i) && reset.get(i) != 0) count = 0;
    }
}

std::ostream& operator<<(std::ostream& os, const RealSequence& s)
{
    if (s.begin() >= s.end()) return os << "(empty sequence)\n";
    for (int p = s.begin(); p < s.end(); ++p) {
        os << std::setw(4) << p << ' ';
        s.show(os, p);
        os << '\n';
    }
    return os;
}

} // namespace ledra
