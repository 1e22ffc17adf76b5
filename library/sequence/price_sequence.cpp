#include <ledra/price_sequence.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

namespace {

// Stock::spow10 for every code a day's byte can hold (the codes past 10 scale to 0), so a day's
// price is read without a range test.
constexpr std::array<float, 256> PriceScales = [] {
    std::array<float, 256> scales{};
    for (int code = 0; code <= 10; ++code)
        scales[code] = Stock::Pow10[code];
    return scales;
}();

// The 16 bits at offset in a day's record.
int word_at(const P4VE& day, std::size_t offset) {
    std::uint16_t word;
    std::memcpy(&word, reinterpret_cast<const char*>(&day) + offset, sizeof word);
    return word;
}

// A price field of the day's record (the one at Offset), read as Stock::o/h/l/c read it.
template <std::size_t Offset> struct PriceField {
    static constexpr std::size_t offset = Offset;
    float operator()(const P4VE& day, int) const {
        return word_at(day, Offset) * PriceScales[day.pcode()];
    }
};

#if defined(__SSE2__)
// Eight days' records, 18 bytes apart, each loaded as the 16 bytes that start with the last word of
// the record before it: word 0 is the ex-rights value of the day before, 1 the close, 2 the low, 3
// the high, 4 the open and 7 the low half of the open-interest word, whose low byte is the price
// code. So one load a day holds all a price series reads but that day's own ex-rights value. The
// first day's load starts at its own record (the day before may lie outside the days read) and is
// moved to the same place, with 0 for the ex-rights value before it.
struct EightRecords {
    static constexpr int ExRightsBefore = 0, Close = 1, PriceCode = 7;
    static constexpr int word_of(std::size_t offset) { return static_cast<int>(offset / 2) + 1; }
    __m128i record[8];
    explicit EightRecords(const P4VE* day) {
        const char* at = reinterpret_cast<const char*>(day);
        record[0] = _mm_slli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), 2);
        for (int k = 1; k < 8; ++k)
            record[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k * sizeof(P4VE) - 2));
    }
};

// Word w of each of the eight records, one a lane: a transposition of the eight loads. Inserting
// the words one by one costs a load and an insert per lane; three rounds of unpacking share most
// of their steps between the words a caller takes.
template <int W> __m128i word_lanes(const EightRecords& r) {
    static_assert(W >= 0 && W < 8);
    auto pairs = [](__m128i a, __m128i b) { return W < 4 ? _mm_unpacklo_epi16(a, b) : _mm_unpackhi_epi16(a, b); };
    auto quads = [](__m128i a, __m128i b) { return W % 4 < 2 ? _mm_unpacklo_epi32(a, b) : _mm_unpackhi_epi32(a, b); };
    const __m128i low = quads(pairs(r.record[0], r.record[1]), pairs(r.record[2], r.record[3]));
    const __m128i high = quads(pairs(r.record[4], r.record[5]), pairs(r.record[6], r.record[7]));
    return W % 2 == 0 ? _mm_unpacklo_epi64(low, high) : _mm_unpackhi_epi64(low, high);
}

// Eight traded days from day, all with one price code: their prices (the field at Offset) into
// out, as PriceField reads them (the same product of the same two floats), and exrights set where
// one has an ex-rights event. False, with nothing written, when one of them is not traded or has
// another code: the day-by-day loop takes them then.
template <std::size_t Offset> bool eight_prices(const P4VE* day, float* out, int& exrights) {
    static_assert(offsetof(P4VE, close) == 0 && offsetof(P4VE, oi) == 12 && offsetof(P4VE, exr) == 16);
    static_assert(Offset % 2 == 0 && Offset < offsetof(P4VE, volume));
    const EightRecords records(day);
    const __m128i close = word_lanes<EightRecords::Close>(records);
    const __m128i untraded =
        _mm_or_si128(_mm_cmpeq_epi16(close, _mm_setzero_si128()), _mm_cmpeq_epi16(close, _mm_set1_epi16(-1)));
    const __m128i codes = _mm_and_si128(word_lanes<EightRecords::PriceCode>(records), _mm_set1_epi16(0xFF));
    const __m128i same_code = _mm_cmpeq_epi16(codes, _mm_set1_epi16(static_cast<short>(day[0].pcode())));
    if (_mm_movemask_epi8(_mm_andnot_si128(untraded, same_code)) != 0xFFFF) return false;
    const __m128i field = Offset == 0 ? close : word_lanes<EightRecords::word_of(Offset)>(records);
    const __m128 scale = _mm_set1_ps(PriceScales[day[0].pcode()]);
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_ps(out, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(field, zero)), scale));
    _mm_storeu_ps(out + 4, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(field, zero)), scale));
    // The first seven days' values are the words before the next seven; the last day's is read alone.
    const __m128i exrights_before = word_lanes<EightRecords::ExRightsBefore>(records);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(exrights_before, zero)) != 0xFFFF || day[7].exr != 0) exrights = 1;
    return true;
}
#endif

} // namespace

PriceSequence::PriceSequence(Stock& stock, Accessor accessor, bool adjust_exrights, bool price, bool unit_adjust)
    : stock_(stock), accessor_(accessor), adjust_exrights_(adjust_exrights), price_(price), unit_adjust_(unit_adjust) {}

PriceSequence::PriceSequence(const PriceSequence& other, Stock& stock)
    : RealSequence(other), stock_(stock), accessor_(other.accessor_), adjust_exrights_(other.adjust_exrights_),
      price_(other.price_), unit_adjust_(other.unit_adjust_) {}

int PriceSequence::set_node(int begin, int end) {
    if (!stock_) return -1;
    stock_.read_filling(end, requested_days() + end - begin, 0);
    if (!stock_) return -1;
    const Stock::Filled days = stock_.days_filled();
    if (days.end_ > 0 && days == made_from_) return made_result_;
    made_from_ = {};
    made_result_ = make();
    if (days.end_ > 0) made_from_ = days;
    return made_result_;
}

int PriceSequence::make() {
    // The common fields are read from the day's record itself, so the loop calls nothing per day;
    // the others through their accessor.
    if (accessor_ == &Stock::c) return fill(PriceField<offsetof(P4VE, close)>());
    if (accessor_ == &Stock::h) return fill(PriceField<offsetof(P4VE, high)>());
    if (accessor_ == &Stock::l) return fill(PriceField<offsetof(P4VE, low)>());
    if (accessor_ == &Stock::o) return fill(PriceField<offsetof(P4VE, open)>());
    const Stock& s = stock_;
    if (accessor_ == &Stock::v) return fill([&s](const P4VE&, int p) { return s.v(p); });
    const Accessor accessor = accessor_;
    return fill([&s, accessor](const P4VE&, int p) { return (s.*accessor)(p); });
}

template <class Get> int PriceSequence::fill(Get get) {
    begin_ = stock_.begin();
    end_ = stock_.end();
    exp_ = stock_.pexp();
    validate_all();

    int p = begin_;
    while (p < end_ && !stock_.is_traded(p))
        invalid_[p++] = 1;

    int exrights = 0; // other than 0 once a day has an ex-rights event
    int last_traded = p;
    while (p < end_) {
        if (stock_.is_traded(p)) {
            // Most days are traded: their run is read in one loop that only tests for its end (a
            // close of 0 or 0xFFFF, both outside 1 to 0xFFFE), each record read once.
            const P4VE* const day = &stock_.day(0);
            do {
#if defined(__SSE2__)
                // A price field, eight days at a time while they are all traded with one code.
                if constexpr (requires { Get::offset; }) {
                    if (p + 8 <= end_ && eight_prices<Get::offset>(day + p, values_ + p, exrights)) {
                        p += 8;
                        continue;
                    }
                }
#endif
                const P4VE& d = day[p];
                values_[p] = get(d, p);
                exrights |= d.exr;
                ++p;
            } while (p < end_ && static_cast<std::uint16_t>(day[p].close - 1u) < 0xFFFEu);
            last_traded = p - 1;
        } else if (stock_.is_closed(p)) {
            invalid_[p++] = 1;
        } else if (!price_) {
            values_[p] = 0;
            if (stock_.int_exr(p) != 0) exrights = 1;
            ++p;
        } else {
            // The close of the last trade stands for every following day without trade; an
            // ex-rights event on such a day moves it onto the new basis from that day on.
            float carried = stock_.c(last_traded);
            if (unit_adjust_) carried *= stock_.volume_unit();
            for (; p < end_ && !stock_.is_traded(p); ++p) {
                if (stock_.is_closed(p)) {
                    invalid_[p] = 1;
                    continue;
                }
                if (stock_.int_exr(p) != 0) {
                    carried *= stock_.exr(p);
                    exrights = 1;
                }
                values_[p] = carried;
            }
        }
    }
    if (adjust_exrights_ && exrights != 0) adjust_exrights();
    return end_;
}

void PriceSequence::adjust_exrights() {
    float a = 1;
    for (int p = end_ - 1; p >= begin_; --p) {
        if (invalid_[p]) continue;
        values_[p] *= a;
        if (stock_.int_exr(p) != 0) {
            float c = stock_.exr(p);
            if (price_)
                a *= c;
            else
                a /= c;
        }
    }
}

OpenSequence::OpenSequence(Stock& s, bool adjust) : PriceSequence(s, &Stock::o, adjust, true, false) {}
HighSequence::HighSequence(Stock& s, bool adjust) : PriceSequence(s, &Stock::h, adjust, true, false) {}
LowSequence::LowSequence(Stock& s, bool adjust) : PriceSequence(s, &Stock::l, adjust, true, false) {}
CloseSequence::CloseSequence(Stock& s, bool adjust) : PriceSequence(s, &Stock::c, adjust, true, false) {}
VolumeSequence::VolumeSequence(Stock& s, bool adjust) : PriceSequence(s, &Stock::v, adjust, false, false) {}
OpenInterestSequence::OpenInterestSequence(Stock& s, bool adjust)
    : PriceSequence(s, &Stock::oi, adjust, false, false) {}
UnitAdjustedOpenSequence::UnitAdjustedOpenSequence(Stock& s, bool adjust)
    : PriceSequence(s, &Stock::unit_o, adjust, true, true) {}
UnitAdjustedHighSequence::UnitAdjustedHighSequence(Stock& s, bool adjust)
    : PriceSequence(s, &Stock::unit_h, adjust, true, true) {}
UnitAdjustedLowSequence::UnitAdjustedLowSequence(Stock& s, bool adjust)
    : PriceSequence(s, &Stock::unit_l, adjust, true, true) {}
UnitAdjustedCloseSequence::UnitAdjustedCloseSequence(Stock& s, bool adjust)
    : PriceSequence(s, &Stock::unit_c, adjust, true, true) {}
UnitAdjustedVolumeSequence::UnitAdjustedVolumeSequence(Stock& s, bool adjust)
    : PriceSequence(s, &Stock::unit_v, adjust, false, false) {}
UnitAdjustedOpenInterestSequence::UnitAdjustedOpenInterestSequence(Stock& s, bool adjust)
    : PriceSequence(s, &Stock::unit_oi, adjust, false, false) {}

namespace {

StockProperty packed_code_property(int code) {
    char text[5] = {};
    unsigned bytes = static_cast<unsigned>(code);
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((bytes >> (8 * i)) & 0xFF);
        if (c == 0) break;
        text[i] = c;
    }
    StockProperty prop;
    prop.code = StockCode(text);
    prop.market = 0;
    return prop;
}

} // namespace

CloseReference::CloseReference(int code) : CloseSequence(owned_stock, true) {
    owned_stock.select(packed_code_property(code));
}

CloseReference::CloseReference(const CloseReference& other)
    : detail::OwnedStock(other), CloseSequence(other, owned_stock) {}

} // namespace ledra
