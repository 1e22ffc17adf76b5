#pragma once
// Helpers shared by the composite indicators: inner nodes built inside set_node on the outer
// node's inputs (they read the inputs' cached results and are destroyed before set_node returns)
// and a scratch series for intermediate element-wise results.
#include <ledra/sequence.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra::detail {

template <class Node> using Inner = std::unique_ptr<Node>;

// v where the condition holds, else +0, chosen on the bits so a window loop has no branch to
// mispredict on prices that rise and fall at random. Added to a running sum that is never -0, the
// +0 leaves it as it is, so the sum is that of the values kept.
inline float kept_if(bool keep, float v)
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) & (0u - static_cast<std::uint32_t>(keep)));
}

// v where the condition holds, else -0: an addend that leaves every sum as it is where it does not
// hold (x + -0 is x for every x, -0 included, where +0 would turn a -0 into +0), chosen on the bits
// so that a sum over trades whose outcome comes at random takes no branch.
// Written as a mask: a conditional choice of the bits is turned back into a branch by the compiler.
inline float added_if(bool add, float v)
{
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(add);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(v) & keep) | (0x80000000u & ~keep));
}

// The direction of a trade or a holding: -1 bought, 1 sold, 0 none.
inline int sign(int v) { return (v > 0) - (v < 0); }

// A set of the days of [from, to), one bit a day, for a walk that asks again and again for the
// next day in it (the next trade) or for how many days of a stretch it holds (the valid ones):
// built in one pass without a branch per day, each question then mostly reads one word, where a
// scan would stop at a place no branch predictor foresees.
class DayMap {
public:
    // The days a positioning trades on: valid and not 0.
    static DayMap trades(const short* u, const std::uint8_t* invalid, int from, int to)
    {
        return DayMap(from, to, [u, invalid](int d) { return trades16(u, invalid, d); });
    }

    // The days any of three positionings trades on.
    static DayMap trades_of_any(const short* u1, const std::uint8_t* invalid1, const short* u2,
                                const std::uint8_t* invalid2, const short* u3, const std::uint8_t* invalid3, int from,
                                int to)
    {
        return DayMap(from, to, [=](int d) {
            return trades16(u1, invalid1, d) | trades16(u2, invalid2, d) | trades16(u3, invalid3, d);
        });
    }

    // The days any of the maps given holds in [from, to), a stretch each of them covers: their
    // words or'ed, where a scan would load every day's values and flags again.
    template <class... Words> static DayMap listed(int from, int to, const Words*... words)
    {
        DayMap map(to);
        if (from >= to) return map;
        for (int w = from >> 6, last = (to - 1) >> 6; w <= last; ++w)
            map.words_[w] = (words[w] | ...);
        map.keep(from, to);
        return map;
    }

    // The days a series holds a value on.
    static DayMap valid(const std::uint8_t* invalid, int from, int to)
    {
        return DayMap(from, to, [invalid](int d) { return valid16(invalid, d); });
    }

    // The days one series holds a value on and another lacks one.
    static DayMap held_without(const std::uint8_t* held_missing, const std::uint8_t* lacking_missing, int from,
                               int to)
    {
        return DayMap(from, to, [held_missing, lacking_missing](int d) {
            return valid16(held_missing, d) & ~valid16(lacking_missing, d) & 0xFFFFu;
        });
    }

    // The first day of the set at or after from (at or after the first day given), or the end of
    // the days given (from when from is past it).
    int next(int from) const { return next(from, to_); }

    // The same over [from, to), to at or before the end of the days given: the words past to are
    // not read, so a set with few days costs no more than a scan of the stretch.
    int next(int from, int to) const
    {
        if (from >= to) return from;
        int w = from >> 6;
        std::uint64_t bits = words_[w] & (~std::uint64_t{0} << (from & 63));
        const int last = (to - 1) >> 6;
        while (bits == 0) {
            if (++w > last) return to;
            bits = words_[w];
        }
        const int day = (w << 6) + std::countr_zero(bits);
        return day < to ? day : to;
    }

    // The days of the set in [from, to), a stretch inside the days given.
    int count(int from, int to) const
    {
        if (from >= to) return 0;
        const int first = from >> 6, last = (to - 1) >> 6;
        int n = 0;
        for (int w = first; w <= last; ++w) {
            std::uint64_t bits = words_[w];
            if (w == first) bits &= ~std::uint64_t{0} << (from & 63);
            if (w == last && (to & 63) != 0) bits &= ~(~std::uint64_t{0} << (to & 63));
            n += days_in(bits);
        }
        return n;
    }

private:
    // The days of a word. std::popcount, where the library is built for processors without the
    // count instruction, is a call per word; this is a few operations inline.
    static int days_in(std::uint64_t bits)
    {
#if defined(__POPCNT__)
        return std::popcount(bits);
#else
        bits -= (bits >> 1) & 0x5555555555555555u;
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<int>((bits * 0x0101010101010101u) >> 56);
#endif
    }

    explicit DayMap(int to) : to_(to) {}

    template <class Bits16> DayMap(int from, int to, Bits16 bits16) : to_(to)
    {
        if (from >= to) return;
        // Sixteen days at a time from the multiple of sixteen at or before from: the series hold
        // Size days, a multiple of sixteen, so the last group stays inside them.
        static_assert(RealSequence::Size % 64 == 0);
        const int start = from & ~15, stop = (to + 15) & ~15;
        for (int d = start; d < stop; d += 16)
            words_[d >> 6] |= static_cast<std::uint64_t>(bits16(d)) << (d & 63);
        keep(from, to);
    }

    // Clears the days of the first and last words that lie outside [from, to).
    void keep(int from, int to)
    {
        words_[from >> 6] &= ~std::uint64_t{0} << (from & 63);
        if ((to & 63) != 0) words_[to >> 6] &= ~(~std::uint64_t{0} << (to & 63));
    }

    // Bit k: whether day d + k trades.
    static unsigned trades16(const short* u, const std::uint8_t* invalid, int d)
    {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i day = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + d)), zero);
        const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + d)), zero);
        const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + d + 8)), zero);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(_mm_packs_epi16(low, high), day)));
#else
        unsigned bits = 0;
        for (int k = 0; k < 16; ++k)
            bits |= static_cast<unsigned>(invalid[d + k] == 0 && u[d + k] != 0) << k;
        return bits;
#endif
    }

    // Bit k: whether day d + k has a value.
    static unsigned valid16(const std::uint8_t* invalid, int d)
    {
#if defined(__SSE2__)
        const __m128i flags = _mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + d));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(flags, _mm_setzero_si128())));
#else
        unsigned bits = 0;
        for (int k = 0; k < 16; ++k)
            bits |= static_cast<unsigned>(invalid[d + k] == 0) << k;
        return bits;
#endif
    }

    template <class> friend class DayList;

    int to_;
    std::uint64_t words_[RealSequence::Size / 64] = {};
};

// The days of [from, to) a positioning trades on (valid and not 0), in order, for a walk that
// takes every trade one after another: it then needs no search per trade, and the only branch
// whose outcome the data decides is the one ending each word's days (a word holds 64 days).
template <class Day = int> class DayList {
public:
    DayList(const short* u, const std::uint8_t* invalid, int from, int to)
        : DayList(DayMap::trades(u, invalid, from, to), from, to)
    {
    }

    // The days of a map in [from, to), the days it was made for.
    DayList(const DayMap& map, int from, int to)
    {
        if (from >= to) return;
        for (int w = from >> 6, last = (to - 1) >> 6; w <= last; ++w) {
            std::uint64_t bits = map.words_[w];
            while (bits != 0) {
                days_[size_++] = static_cast<Day>((w << 6) + std::countr_zero(bits));
                bits &= bits - 1;
            }
        }
    }

    int size() const { return size_; }
    const Day* begin() const { return days_; }
    const Day* end() const { return days_ + size_; }

private:
    int size_ = 0;
    Day days_[RealSequence::Size];
};

// The trade days of a positioning in [from, to): the list its node made while it walked them,
// when it made one that covers the stretch, else found here.
class TradeDayWalk {
public:
    TradeDayWalk(const Positioning& p, int from, int to)
    {
        if (from >= to) return;
        const Positioning::TradeDays* listed = p.trade_days();
        if (listed != nullptr && listed->from <= from && to <= listed->to) {
            const std::int16_t* const days = listed->begin();
            const std::int16_t* const end = listed->end();
            first_ = std::lower_bound(days, end, from);
            last_ = std::lower_bound(first_, end, to);
            return;
        }
        found_.emplace(p.dptr(0), p.invalid_flags(), from, to);
        first_ = found_->begin();
        last_ = found_->end();
    }

    const std::int16_t* begin() const { return first_; }
    const std::int16_t* end() const { return last_; }

private:
    std::optional<DayList<std::int16_t>> found_;
    const std::int16_t* first_ = nullptr;
    const std::int16_t* last_ = nullptr;
};

// The lag of a composite length, summed without overflow: a window never holds more than Size
// days, so a larger lag asks for no more; a negative one (a length the node rejects) stays as it is.
inline int lag_days(long long days)
{
    if (days > RealSequence::Size) return RealSequence::Size;
    if (days < -RealSequence::Size) return -RealSequence::Size;
    return static_cast<int>(days);
}

// Builds and computes an inner node; null when its computation fails.
template <class Node, class... Args> Inner<Node> computed(int begin, int end, Args&&... args)
{
    Inner<Node> node(new Node(std::forward<Args>(args)...));
    node->clear_filled_recursively();
    if (node->set_recursively(begin, end) < 0) return nullptr;
    return node;
}

// An intermediate result: a series that is never a member of the network.
class Scratch : public RealSequence {
public:
    Scratch() = default;
    int set_node(int, int) override { return 0; }
    using RealSequence::copy;
};

inline Inner<Scratch> scratch_copy(const RealSequence& from)
{
    Inner<Scratch> s(new Scratch);
    s->copy(from);
    return s;
}

} // namespace ledra::detail
