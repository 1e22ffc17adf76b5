#pragma once
// Sequence: the values of one series over the 8192 trading-day positions of the window, with one
// invalid flag per position and a valid range [begin, end). Two instances carry the library:
// Sequence<float, F32vec4> (prices and indicators) and Sequence<short, Is16vec8> (positions and
// signals); the template also instantiates with double for programs that keep doubles.
//
// RealSequence holds prices and indicator values, PercentageSequence ratios (1.0 = 100 %, shown
// multiplied by 100), Positioning 16-bit trades: a negative value buys that many units, a positive
// value sells that many, 0 is no trade, and the holding is the running sum.
//
// Storage starts zeroed with every flag invalid and an empty range [0, 0), so results never depend
// on what memory held before. Flags and values outside the range are scratch for consumers.
#include <ledra/sequence_network_node.h>
#include <ledra/vector_types.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>
#include <type_traits>
#include <vector>

namespace ledra {

// A parameter set through set_param, truncated toward zero into an integer type. Values beyond the
// type's range are held to its ends and NaN gives 0, where a plain conversion would be undefined.
template <class I> I truncate_param(float value)
{
    if (!(value == value)) return I(0);
    if (value <= static_cast<float>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (value >= static_cast<float>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

// set_param's answer for an integer parameter: the field takes the value as truncate_param gives
// it, and the parameter is known (0).
template <class I> int set_int_param(I& field, float value)
{
    field = truncate_param<I>(value);
    return 0;
}

// The allocation shared by every sequence class: 16-byte aligned so the vector loops may load
// whole vectors. A release that gives the size lets a later allocation of the same size take the
// block again (composites build inner series on every computation).
void* sequence_allocate(std::size_t size);
void sequence_release(void* p) noexcept;
void sequence_release(void* p, std::size_t size) noexcept;

template <class T, class V = ScalarVector<T>> class alignas(16) Sequence : public SequenceNetworkNode {
public:
    static constexpr int Size = 8192;

    Sequence() { std::memset(invalid_, 1, sizeof invalid_); }
    Sequence(const Sequence& other)
        : SequenceNetworkNode(other), begin_(other.begin_), end_(other.end_), exp_(other.exp_), listed_(other.listed_)
    {
        std::memcpy(invalid_, other.invalid_, sizeof invalid_);
        std::memcpy(values_, other.values_, sizeof values_);
    }

    static void* operator new(std::size_t size) { return sequence_allocate(size); }
    static void* operator new(std::size_t size, const char*, int) { return sequence_allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { sequence_release(p, size); }
    static void operator delete(void* p, const char*, int) noexcept { sequence_release(p); }

    virtual std::ostream& show(std::ostream& os, int pos) const
    {
        // Any position may be asked for; only one inside the range is read.
        return show_value(os, pos, is_inbound(pos) ? values_[pos] : T(0));
    }
    virtual std::ostream& show_name(std::ostream& os) const
    {
        if (name() == nullptr) return os << "     ?";
        return os << std::setw(6) << name();
    }

    int begin() const { return begin_; }
    int end() const { return end_; }
    int exp() const { return exp_; }
    bool is_valid(int pos) const { return invalid_[pos] == 0; }
    bool is_inbound(int pos) const { return begin_ <= pos && pos < end_; }
    T get(int pos) const { return values_[pos]; }
    T get(int pos, int n) const;
    void set_elem(int pos, T x)
    {
        listed_ = false;
        values_[pos] = x;
        invalid_[pos] = 0;
        if (pos < begin_) begin_ = pos;
        if (pos + 1 > end_) end_ = pos + 1;
    }
    const T* dptr(int pos) const { return values_ + pos; }
    // The invalid flags, for loops that read a whole stretch at once.
    const std::uint8_t* invalid_flags() const { return invalid_; }
    const V* vend(int pos) const { return reinterpret_cast<const V*>(values_ + pos); }
    const V* vbegin(int pos) const { return reinterpret_cast<const V*>(values_ + vector_start(pos)); }
    V* vvbegin(int pos)
    {
        listed_ = false;
        return reinterpret_cast<V*>(values_ + vector_start(pos));
    }

    T min(int from, int to) const;
    T max(int from, int to) const;
    bool range(T& low, T& high, int from, int to) const;
    int sum(T& total, int from, int to) const;
    int sqsum(T& total, T& squares, int from, int to) const;
    T average(int from, int to) const;
    int sd(T& mean, T& deviation, int from, int to) const;

    std::ostream& set_format(std::ostream& os) const
    {
        os.setf(std::ios::fixed, std::ios::floatfield);
        os.precision(exp_ < 0 ? -exp_ : 0);
        return os;
    }

    // Arithmetic (float and short instances): a constant or the unary operations touch the valid
    // positions of [begin, end) only.
    Sequence& operator+=(T c);
    Sequence& operator-=(T c);
    Sequence& operator*=(T c);
    Sequence& operator/=(T c);
    Sequence& abs();
    Sequence& negate();
    Sequence& square();
    Sequence& square_root();
    Sequence& log10();
    // With another sequence: the range becomes the intersection (nothing else changes when it is
    // empty), a position is valid where both are, a zero divisor makes a position invalid. The
    // exponent stays this sequence's.
    Sequence& operator+=(const Sequence& other);
    Sequence& operator-=(const Sequence& other);
    Sequence& operator*=(const Sequence& other);
    Sequence& operator/=(const Sequence& other);
    // 1 - other / this: the relative drop from this to other.
    Sequence& drop_rate(const Sequence& other);
    // Shifts count valid positions: backward delays the series, forward advances it.
    void shift_backward(int n);
    void shift_forward(int n);

protected:
    template <class, class> friend class Sequence;

    std::ostream& show_value(std::ostream& os, int pos, T value) const
    {
        if (!is_inbound(pos) || !is_valid(pos)) return os << "     *";
        std::ios::fmtflags flags = os.flags();
        std::streamsize precision = os.precision();
        set_format(os);
        os << std::setw(6) << value;
        os.flags(flags);
        os.precision(precision);
        return os;
    }

    template <class U, class W> void copy(const Sequence<U, W>& other)
    {
        listed_ = false;
        begin_ = other.begin_;
        end_ = other.end_;
        exp_ = other.exp_;
        if (begin_ >= end_) return;
        std::memcpy(invalid_ + begin_, other.invalid_ + begin_, end_ - begin_);
        if constexpr (std::is_same_v<T, U>) {
            std::memcpy(values_ + begin_, other.values_ + begin_, sizeof(T) * (end_ - begin_));
        } else {
            for (int i = begin_; i < end_; ++i) values_[i] = static_cast<T>(other.values_[i]);
        }
    }
    template <class U, class W> void copy_invalid_flags(const Sequence<U, W>& other)
    {
        listed_ = false;
        if (begin_ < end_) std::memcpy(invalid_ + begin_, other.invalid_ + begin_, end_ - begin_);
    }
    void zero_all() { fill_all(T(0)); }
    void fill_all(T x)
    {
        listed_ = false;
        for (int i = begin_; i < end_; ++i) values_[i] = x;
    }
    void validate_all()
    {
        listed_ = false;
        if (begin_ < end_) std::memset(invalid_ + begin_, 0, end_ - begin_);
    }
    void invalidate_all()
    {
        listed_ = false;
        if (begin_ < end_) std::memset(invalid_ + begin_, 1, end_ - begin_);
    }
    template <class U, class W> bool set_common_range(const Sequence<U, W>& other)
    {
        if (other.begin_ > begin_) begin_ = other.begin_;
        if (other.end_ < end_) end_ = other.end_;
        return begin_ < end_;
    }
    template <class U, class W, class X, class Y> bool set_common_range(const Sequence<U, W>& a, const Sequence<X, Y>& b)
    {
        begin_ = a.begin_ > b.begin_ ? a.begin_ : b.begin_;
        end_ = a.end_ < b.end_ ? a.end_ : b.end_;
        return begin_ < end_;
    }
    template <class U, class W> void set_common_invalid(const Sequence<U, W>& other)
    {
        listed_ = false;
        or_flags(invalid_, other.invalid_);
    }
    template <class U, class W, class X, class Y>
    void set_common_invalid(const Sequence<U, W>& a, const Sequence<X, Y>& b)
    {
        listed_ = false;
        or_flags(a.invalid_, b.invalid_);
    }
    void get_common_range(int& from, int& to) const
    {
        if (from < begin_) from = begin_;
        if (to > end_) to = end_;
    }

    int begin_ = 0;
    int end_ = 0;
    int exp_ = 0;
    // Whether a list or map a node made of these values and flags as it computed them (a
    // positioning's trade days) still holds: every change through the members above drops it.
    bool listed_ = false;
    alignas(16) std::uint8_t invalid_[Size];
    alignas(16) T values_[Size] = {};

private:
    static int vector_start(int pos) { return (pos & 0xffff) & ~7; }
    // The flags from begin rounded down to 16 up to end rounded up to 16 become a | b.
    void or_flags(const std::uint8_t* a, const std::uint8_t* b);
    bool prepare_binary(const Sequence& other, int& from, int& to);
};

template <class T, class V> T Sequence<T, V>::get(int pos, int n) const
{
    if (n == 0) return values_[pos];
    if (n < 0) {
        int start = pos < end_ ? pos : end_;
        for (int i = start - 1; i >= begin_; --i) {
            if (invalid_[i] == 0 && ++n == 0) return values_[i];
        }
        return T(0);
    }
    int start = pos > begin_ - 1 ? pos : begin_ - 1;
    for (int i = start + 1; i < end_; ++i) {
        if (invalid_[i] == 0 && --n == 0) return values_[i];
    }
    return T(0);
}

template <class T, class V> T Sequence<T, V>::min(int from, int to) const
{
    get_common_range(from, to);
    T low = std::numeric_limits<T>::max();
    for (int i = from; i < to; ++i) {
        if (invalid_[i] == 0 && values_[i] < low) low = values_[i];
    }
    return low;
}

template <class T, class V> T Sequence<T, V>::max(int from, int to) const
{
    get_common_range(from, to);
    T high = std::numeric_limits<T>::lowest();
    for (int i = from; i < to; ++i) {
        if (invalid_[i] == 0 && values_[i] > high) high = values_[i];
    }
    return high;
}

template <class T, class V> bool Sequence<T, V>::range(T& low, T& high, int from, int to) const
{
    get_common_range(from, to);
    bool found = false;
    for (int i = from; i < to; ++i) {
        if (invalid_[i] != 0) continue;
        if (!found || values_[i] < low) low = values_[i];
        if (!found || values_[i] > high) high = values_[i];
        found = true;
    }
    return found;
}

template <class T, class V> int Sequence<T, V>::sum(T& total, int from, int to) const
{
    get_common_range(from, to);
    int count = 0;
    total = T(0);
    for (int i = from; i < to; ++i) {
        if (invalid_[i] != 0) continue;
        total = static_cast<T>(total + values_[i]);
        ++count;
    }
    return count;
}

template <class T, class V> int Sequence<T, V>::sqsum(T& total, T& squares, int from, int to) const
{
    get_common_range(from, to);
    int count = 0;
    total = T(0);
    squares = T(0);
    for (int i = from; i < to; ++i) {
        if (invalid_[i] != 0) continue;
        total = static_cast<T>(total + values_[i]);
        squares = static_cast<T>(squares + values_[i] * values_[i]);
        ++count;
    }
    return count;
}

template <class T, class V> T Sequence<T, V>::average(int from, int to) const
{
    T total;
    int count = sum(total, from, to);
    if constexpr (std::numeric_limits<T>::is_integer) {
        // Integer division by a count of 0 would trap.
        if (count == 0) return T(0);
        return static_cast<T>(total / count);
    } else {
        return total / static_cast<T>(count);
    }
}

template <class T, class V> int Sequence<T, V>::sd(T& mean, T& deviation, int from, int to) const
{
    T total, squares;
    int n = sqsum(total, squares, from, to);
    if constexpr (std::numeric_limits<T>::is_integer) {
        mean = T(0);
        deviation = T(0);
        if (n == 0) return 0;
        mean = static_cast<T>(total / n);
        if (n == 1) return n;
        double spread = (static_cast<double>(n) * squares - static_cast<double>(total) * total) / n / (n - 1);
        if (spread > 0) deviation = static_cast<T>(std::sqrt(spread));
    } else {
        T count = static_cast<T>(n);
        mean = total / count;
        // A constant series leaves a rounding residue that may fall just below 0: its deviation is 0.
        T spread = (count * squares - total * total) / count / (count - 1);
        deviation = spread > 0 ? std::sqrt(spread) : T(0);
    }
    return n;
}

template <class T, class V> void Sequence<T, V>::or_flags(const std::uint8_t* a, const std::uint8_t* b)
{
    int from = begin_ & ~15;
    int to = (end_ + 15) & ~15;
    for (int i = from; i < to; ++i) invalid_[i] = static_cast<std::uint8_t>(a[i] | b[i]);
}

// The float and short instances are built once in the library with their vector loops.
template <> void Sequence<float, F32vec4>::or_flags(const std::uint8_t* a, const std::uint8_t* b);
template <> void Sequence<short, Is16vec8>::or_flags(const std::uint8_t* a, const std::uint8_t* b);
extern template class Sequence<float, F32vec4>;
extern template class Sequence<short, Is16vec8>;

class RealSequence : public Sequence<float, F32vec4> {
public:
    RealSequence() = default;
    RealSequence(const RealSequence&) = default;
};

class PercentageSequence : public RealSequence {
public:
    PercentageSequence() = default;
    PercentageSequence(const PercentageSequence&) = default;
    std::ostream& show(std::ostream& os, int pos) const override
    {
        return show_value(os, pos, is_inbound(pos) ? values_[pos] * 100.0f : 0.0f);
    }
};

class Positioning : public Sequence<short, Is16vec8> {
public:
    Positioning(const Positioning&) = default;

    // The days of [from, to) a positioning trades on (valid and not 0), in order: the first count
    // of days (which holds room for every day, so that a computation fills it without a check).
    struct TradeDays {
        int from = 0, to = 0;
        int count = 0;
        std::vector<std::int16_t> days;
        const std::int16_t* begin() const { return days.data(); }
        const std::int16_t* end() const { return days.data() + count; }
    };
    // The trade days as the node that computed this positioning listed them while it walked its
    // days, so that the nodes reading it need not look for them again; null when it did not, or
    // when the values or flags have changed since.
    const TradeDays* trade_days() const { return listed_ ? listed_trade_days() : nullptr; }

    // The same days of [from, to) as a set, one bit a day: day d is bit d % 64 of words[d / 64].
    // Only the words that hold days of [from, to) have a meaning, and of them only those days' bits.
    struct TradeDayMap {
        int from = 0, to = 0;
        std::uint64_t words[Size / 64] = {};
    };
    // The map as the node that computed this positioning made it while it formed the values, for a
    // reader that asks which days any of several positionings trades on; null as trade_days is.
    const TradeDayMap* trade_day_map() const { return listed_ ? listed_trade_day_map() : nullptr; }

    std::ostream& show(std::ostream& os, int pos) const override;
    std::ostream& show_name(std::ostream& os) const override;

    // Keeps, after each non-zero day of reset, only the first-th to last-th signals; a signal on
    // the reset day itself is counted before the reset.
    void drop_duplicates(const Positioning& reset, int first, int last);

protected:
    Positioning() = default;

    // The list or map of a class whose computation lists its trade days (and then sets listed_);
    // kept there, so that every other positioning stays the size it was.
    virtual const TradeDays* listed_trade_days() const { return nullptr; }
    virtual const TradeDayMap* listed_trade_day_map() const { return nullptr; }
};

// One line per position of [begin, end): the position in four columns, a blank, the value.
std::ostream& operator<<(std::ostream& os, const RealSequence& s);

} // namespace ledra
