#include <ledra/total_num_positions.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

TotalNumPositions::TotalNumPositions(Positioning& p) : p_(&p) {
    depends_on(p, 0);
    init();
}

TotalNumPositions::TotalNumPositions() = default;

void TotalNumPositions::init() {
    begin_ = Size;
    end_ = 0;
    exp_ = 0;
    std::memset(values_, 0, sizeof values_);
    std::memset(invalid_, 1, sizeof invalid_);
}

int TotalNumPositions::set_node(int, int) {
    return p_ == nullptr ? 0 : add_holdings(*p_);
}

bool TotalNumPositions::take_range(const Positioning& p) {
    if (p.begin() >= p.end()) return false;
    if (p.begin() < begin_) begin_ = p.begin();
    if (p.end() > end_) end_ = p.end();
    return true;
}

// The holding is a running sum of the trades: eight days at a time, each day's sum formed in its
// lane (sums of 16-bit integers wrap the same in any order, so they are the very values a day by
// day walk gives).
int TotalNumPositions::add_holdings(const Positioning& p) {
    if (!take_range(p)) return 0;
    const short* const trades = p.dptr(0);
    const std::uint8_t* const missing = p.invalid_flags();
    short held = 0;
    int i = p.begin();
    const int to = p.end();
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i holding = zero; // held in every lane
    // Eight days' holdings from the trades and the days that count (all ones in their lanes).
    auto add8 = [&](int d, __m128i days) {
        __m128i sums = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(trades + d)), days);
        sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 2));
        sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 4));
        sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 8));
        const __m128i day_held = _mm_add_epi16(holding, sums);
        __m128i* v = reinterpret_cast<__m128i*>(values_ + d);
        _mm_storeu_si128(v, _mm_add_epi16(_mm_loadu_si128(v), _mm_and_si128(day_held, days)));
        holding = _mm_unpackhi_epi64(_mm_shufflehi_epi16(day_held, 0xFF), _mm_shufflehi_epi16(day_held, 0xFF));
    };
    // Sixteen days a step: one load and store of their flags for two steps of eight.
    for (; i + 16 <= to; i += 16) {
        const __m128i present =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(missing + i)), zero);
        __m128i* flags = reinterpret_cast<__m128i*>(invalid_ + i);
        _mm_storeu_si128(flags, _mm_andnot_si128(present, _mm_loadu_si128(flags)));
        add8(i, _mm_unpacklo_epi8(present, present));
        add8(i + 8, _mm_unpackhi_epi8(present, present));
    }
    held = static_cast<short>(_mm_cvtsi128_si32(holding));
#endif
    for (; i < to; ++i) {
        if (missing[i] != 0) continue;
        invalid_[i] = 0;
        held = static_cast<short>(held + trades[i]);
        values_[i] = static_cast<short>(values_[i] + held);
    }
    return 0;
}

TotalNumDaytrades::TotalNumDaytrades(Positioning& p) : TotalNumPositions(p) {}

int TotalNumDaytrades::add_holdings(const Positioning& p) {
    if (!take_range(p)) return 0;
    for (int i = p.begin(); i < p.end(); ++i) {
        if (!p.is_valid(i)) continue;
        invalid_[i] = 0;
        if (p.get(i) != 0) values_[i] = static_cast<short>(values_[i] + p.get(i));
    }
    return 0;
}

} // namespace ledra
