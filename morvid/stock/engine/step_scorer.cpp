#include "stock/engine/step_scorer.h"

#include "stock/engine/cmorvid.h"
#include "stock/engine/pgyoku.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

// The runs of the lanes are the engine's steps written lane by lane: every rule's branch becomes a
// mask and a choice, each lane computing exactly what the engine computes for its step (the same
// operations in the same order; a product with the side is exact, so no contraction changes a
// result). The search out of neutral and the bookkeeping of the trades stay per lane.

namespace morvid::stock {

namespace {

constexpr int L = StepScorer::LANES;
typedef double VD __attribute__((vector_size(L * sizeof(double))));
typedef std::int64_t VI __attribute__((vector_size(L * sizeof(std::int64_t))));
// The same lanes in memory aligned as doubles.
typedef double VDM __attribute__((vector_size(L * sizeof(double)), aligned(alignof(double))));

constexpr double NO_RESULT = std::numeric_limits<double>::max();
constexpr double LEVEL_ORIGIN = 10000;

// What the walk needs of one code and one group of lanes.
struct Walk {
    const double* levels;      // L per bar
    const std::int8_t* marks;  // per bar
    const std::int32_t* trade; // per bar
    const std::uint8_t* settles;
    int count;
    int first;                // the first bar any lane leaves neutral on
    const int* entry;         // per lane: the bar it leaves neutral on (count: never)
    const int* entry_state;   // per lane
    const double* entry_swing; // per lane: the extreme of the swing its first turn found
    PGyoku* const* books;     // per lane
    // Out, per lane.
    int* state;
    int* thirds;
    int* pending_state;
    int* pending_thirds;
    bool* pending;
    bool* left_neutral;
};

void TradeChange(PGyoku& book, int oldState, int oldThirds, int state, int thirds, int price) {
    if (oldState != state) {
        book.Trade(oldState, -oldThirds, price);
        book.Trade(state, thirds, price);
    } else {
        book.Trade(state, thirds - oldThirds, price);
    }
}

[[gnu::always_inline]] inline void WalkLanes(const Walk& w) {
    const VD zero = {};
    const VI none = {};
    const VI all = none - 1;
    const VDM* x = reinterpret_cast<const VDM*>(w.levels);

    VI entry = none, entry_state = none;
    VD entry_swing = zero;
    for (int k = 0; k < L; ++k) {
        entry[k] = w.entry[k];
        entry_state[k] = w.entry_state[k];
        entry_swing[k] = w.entry_swing[k];
    }

    // The engine's fields, lane by lane (masks hold -1 for set).
    VI state = none, thirds = none, icm = none, trend_run = none, anw = none, a42w = none, bst = none, big = none,
       tbm = none;
    VD base42 = zero, pb42 = zero, extreme = zero, pe = zero, ppe = zero, anl = zero, a42l = zero, ce = zero,
       lcd = zero, counter_start = zero, lce = zero, anc = zero, a42c = zero, m0 = zero, m1 = zero, m2 = zero,
       p0 = zero, p1 = zero, p2 = zero, add_ref = zero, lat = zero, b42s = zero;
    VI inactive = all;
    VD prev = x[w.first > 0 ? w.first - 1 : 0];
    unsigned pending = 0;

    for (int i = w.first; i < w.count; ++i) {
        if (w.settles[i])
            for (int k = 0; k < L; ++k)
                w.books[k]->Settle();
        // The changes of the last bar trade at this bar's price.
        for (; pending != 0; pending &= pending - 1) {
            const int k = __builtin_ctz(pending);
            TradeChange(*w.books[k], w.pending_state[k], w.pending_thirds[k], static_cast<int>(state[k]),
                        static_cast<int>(thirds[k]), w.trade[i]);
        }
        const VD cur = x[i];
        if (w.marks[i]) {
            // A re-base bar keeps the state and thirds.
            icm = none;
            trend_run = none;
            base42 = pb42 = zero;
            anw = a42w = none;
            anl = a42l = zero;
            bst = bst + 1;
            extreme = pe = cur;
            ppe = ppe > 0 ? cur : ppe;
            add_ref = ce = cur;
            lcd = counter_start = lce = zero;
            anc = a42c = zero;
            m0 = m1 = m2 = p0 = p1 = p2 = zero;
            lat = b42s = zero;
            prev = cur;
            continue;
        }
        const VI state_before = state, thirds_before = thirds;
        const VD s = state == STATE_IN ? zero - 1.0 : zero + 1.0;
        bst = bst + 1;

        // The trend bar's moves, the 42 rule's pending base and the big move.
        const VI up = s * prev < s * cur;
        const VD mv = s * (cur - prev);
        m2 = up ? m1 : m2;
        m1 = up ? m0 : m1;
        m0 = up ? mv : m0;
        p2 = up ? p1 : p2;
        p1 = up ? p0 : p1;
        p0 = up ? cur : p0;
        trend_run = up ? trend_run + 1 : none;
        pb42 = (up & (trend_run >= 2)) ? cur - s * m0 - s * m1 : pb42;
        big = big | (up & (s * (cur - ce) > 120));

        // A new extreme; a turn bar that already moved the new way spends its spare first.
        const VI ne = s * cur > s * extreme;
        const VI ppnz = ppe != 0;
        const VI spent = ne & ppnz;
        a42w = a42w & ~(spent & ~tbm);
        tbm = tbm & ~spent;
        const VI first_ext = ne & ~ppnz;
        a42w = a42w & ~(first_ext & (lcd != 0));
        ppe = ne ? pe : ppe;
        pe = ne ? extreme : pe;
        extreme = ne ? cur : extreme;
        anw = anw & ~ne;
        anc = ne ? cur : anc;
        a42c = ne ? cur : a42c;

        // The adds' reference, the counter-move's start and end, the candidates following cur.
        add_ref = s * add_ref < s * cur ? cur : add_ref;
        const VI start = (s * prev > s * cur) & ~icm;
        const VI ends = ~start & (s * cur - s * prev >= -LEVEL_EPSILON) & icm;
        counter_start = start ? prev : counter_start;
        const VD depth = s * (counter_start - prev);
        const VI counts = ends & (depth - 4 >= -LEVEL_EPSILON);
        lcd = counts ? depth : lcd;
        lce = counts ? prev : lce;
        anc = counts ? (s * counter_start < s * cur ? cur : counter_start) : anc;
        a42w = a42w & ~(counts & first_ext);
        icm = (icm | start) & ~ends;
        anc = ((anc > 0) & (s * anc < s * cur)) ? cur : anc;
        a42c = ((a42c > 0) & (s * a42c < s * cur)) ? cur : a42c;

        const VI ce_moves = (s * cur < s * ce) & ~big;
        ce = ce_moves ? cur : ce;
        lat = ce_moves ? cur : lat;
        base42 = ((pb42 > 0) & ~icm) ? pb42 : base42;
        const VI lat_moves = (lat > 0) & (s * lat < s * cur);
        lat = lat_moves ? cur : lat;
        const VI saves = lat_moves & (pb42 > 0);
        b42s = saves ? pb42 : b42s;
        pb42 = saves ? zero : pb42;

        // The turn rules.
        const VD sc = s * cur;
        const VI r_an = anw & icm & (sc - (s * anl - 3) <= LEVEL_EPSILON);
        const VI r_a42 = a42w & icm & (a42l > 0) & (sc - (s * a42l - 3) <= LEVEL_EPSILON);
        const VI early = (lat > 0) & (bst < 36);
        const VI due = (bst >= 36) | big;
        const VI f42a = early & (b42s != 0) & (sc - (s * b42s - 3) <= LEVEL_EPSILON) &
                        (s * (lat - cur) - 42 >= -LEVEL_EPSILON) & due;
        a42c = f42a ? lat : a42c;
        const VI f42b = ~early & (base42 != 0) & (sc - (s * base42 - 3) <= LEVEL_EPSILON) &
                        (s * (extreme - cur) - 42 >= -LEVEL_EPSILON) & due;
        const VD cd = s * (counter_start - cur);
        const VI normal = icm & (sc - (s * lce - 3) <= LEVEL_EPSILON) & (lcd - 4 >= -LEVEL_EPSILON) &
                          (cd - 12 >= -LEVEL_EPSILON) & (cd > 2 * lcd);
        // A plain turn wins over a repeat.
        const VI plain = f42a | f42b | normal;
        VI again = (r_an | r_a42) & ~plain;
        VI rule_normal = normal | (r_an & ~plain);
        VI rule42 = f42a | f42b | (r_a42 & ~plain);
        VI turn = plain | r_an | r_a42;
        anc = (again & rule_normal) ? extreme : anc;
        VI next_state = state == STATE_YO ? none + STATE_IN : none + STATE_YO;

        // A lane leaving neutral on this bar: the first turn by the normal rule.
        const VI entering = entry == i;
        turn = turn | entering;
        again = again & ~entering;
        rule_normal = rule_normal | entering;
        rule42 = rule42 & ~entering;
        next_state = entering ? entry_state : next_state;
        anc = entering ? entry_swing : anc;
        inactive = inactive & ~entering;

        // Adds and close-outs, on a bar that did not turn.
        const VI adds = ~turn & icm & (ppe != 0) & (thirds < 3) & (s * (add_ref - cur) - 6 >= -LEVEL_EPSILON);
        add_ref = adds ? cur : add_ref;
        const VD edge = s * p1 > s * p2 ? s * p1 : s * p2;
        const VI fit = ~turn & ~icm & (thirds != 0) & (s * p0 - (edge + 3) >= -LEVEL_EPSILON) & (trend_run != 0) &
                       (m0 > m1) & (m0 > m2);
#define MORVID_ALL_REACH(size)                                                                                 \
    ((m0 - (size) >= -LEVEL_EPSILON) & (m1 - (size) >= -LEVEL_EPSILON) & (m2 - (size) >= -LEVEL_EPSILON))
        const VI r27 = MORVID_ALL_REACH(27.0), r18 = MORVID_ALL_REACH(18.0), r9 = MORVID_ALL_REACH(9.0);
#undef MORVID_ALL_REACH
        VI kept = thirds;
        kept = (fit & r9 & (thirds == 3)) ? none + 2 : kept;
        kept = (fit & r18 & (thirds >= 2)) ? none + 1 : kept;
        kept = (fit & r27) ? none : kept;
        kept = adds ? thirds + 1 : kept;

        // The turn: the other side (or the first side out of neutral) starts afresh.
        const VD sn = next_state == STATE_IN ? zero - 1.0 : zero + 1.0;
        anw = turn ? rule_normal : anw;
        anl = turn ? (rule_normal ? anc : zero) : anl;
        a42w = turn ? rule42 : a42w;
        a42l = turn ? (rule42 ? a42c : zero) : a42l;
        anc = turn ? cur : anc;
        a42c = turn ? cur : a42c;
        state = turn ? next_state : state;
        icm = icm & ~turn;
        trend_run = turn ? none + 1 : trend_run;
        base42 = turn ? zero : base42;
        pb42 = turn ? zero : pb42;
        bst = turn ? none + 1 : bst;
        extreme = turn ? cur : extreme;
        pe = turn ? prev : pe;
        ppe = turn ? zero : ppe;
        add_ref = turn ? cur : add_ref;
        ce = turn ? prev : ce;
        big = big & ~turn;
        lcd = turn ? zero : lcd;
        m0 = turn ? sn * (cur - prev) : m0;
        m1 = turn ? zero : m1;
        m2 = turn ? zero : m2;
        p0 = turn ? cur : p0;
        p1 = turn ? zero : p1;
        p2 = turn ? zero : p2;
        tbm = turn ? (sn * prev < sn * cur) : tbm;
        lat = turn ? zero : lat;
        thirds = turn ? (again ? none + 2 : none + 1) : kept;

        // Lanes still in neutral hold nothing; a lane leaves it with no saved base.
        state = inactive ? none : state;
        thirds = inactive ? none : thirds;
        b42s = (inactive | entering) ? zero : b42s;

        const VI changed = (state != state_before) | (thirds != thirds_before);
        for (int k = 0; k < L; ++k)
            if (changed[k]) {
                w.pending_state[k] = static_cast<int>(state_before[k]);
                w.pending_thirds[k] = static_cast<int>(thirds_before[k]);
                pending |= 1u << k;
                if (state[k] != STATE_NEUTRAL) w.left_neutral[k] = true;
            }
        prev = cur;
    }
    for (int k = 0; k < L; ++k) {
        w.state[k] = static_cast<int>(state[k]);
        w.thirds[k] = static_cast<int>(thirds[k]);
        w.pending[k] = (pending >> k) & 1;
    }
}

#if defined(__x86_64__)
[[gnu::target("avx512f,avx512dq,avx512vl,avx512bw")]] void WalkWide(const Walk& w) {
    WalkLanes(w);
}

bool ProcessorIsWide() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
}
#endif

void WalkPlain(const Walk& w) {
    WalkLanes(w);
}

// The lane's first turn out of neutral, as the engine's neutral step finds it: the bar (count
// when none), the side and the extreme of the swing found.
void FirstTurn(const double* levels, const std::int8_t* marks, int count, int& bar, int& state, double& swing) {
    double run_start = 0, extreme = 0, swing_end = 0, size = 0;
    for (int i = 1; i < count; ++i) {
        if (marks[i]) continue;
        const double prev = levels[static_cast<std::ptrdiff_t>(i - 1) * L], cur = levels[static_cast<std::ptrdiff_t>(i) * L];
        int direction = 0;
        if (prev < cur)
            direction = 1;
        else if (prev > cur)
            direction = -1;
        if (direction != 0 &&
            FindEarlierSwing<L>(levels, marks, count, direction, i, run_start, extreme, swing_end, size) &&
            rules::FirstTurnDue(direction, cur, run_start, swing_end, size)) {
            bar = i;
            state = direction > 0 ? STATE_YO : STATE_IN;
            swing = extreme;
            return;
        }
    }
    bar = count;
    state = STATE_NEUTRAL;
    swing = 0;
}

} // namespace

namespace {

#if defined(__x86_64__)
std::atomic<bool> wide_on{ProcessorIsWide()};
#else
std::atomic<bool> wide_on{false};
#endif

} // namespace

bool StepScorer::wide() {
    return wide_on.load(std::memory_order_relaxed);
}

void StepScorer::set_wide(bool on) {
#if defined(__x86_64__)
    wide_on = on && ProcessorIsWide();
#else
    (void)on;
#endif
}

void StepScorer::Prepare(const std::string& code, int taxMethod, std::span<const std::int32_t> closes,
                         std::span<const std::int32_t> exrights, int firstBar, std::span<const ledra::Date> dates,
                         std::span<const std::int32_t> tradePrices, std::int32_t lastPrice) {
    code_ = code;
    tax_method_ = taxMethod;
    index_ = IsIndexCode(code);
    prices_.clear();
    marks_.clear();
    trade_prices_.clear();
    settles_.clear();
    valued_ = false;
    factor_ = 1;
    last_price_ = 0;
    // The bars as the runner takes them.
    if (!exrights.empty() && exrights.size() != closes.size()) return;
    if (closes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return;
    std::vector<int> bar_of(closes.size(), -1);
    for (std::size_t i = 0; i < closes.size(); ++i) {
        if (closes[i] <= 0) continue;
        const std::int32_t ex = exrights.empty() ? EXRIGHTS_NONE : exrights[i];
        bar_of[i] = static_cast<int>(prices_.size());
        prices_.push_back(closes[i]);
        marks_.push_back(ex == EXRIGHTS_NONE ? 0 : 1);
    }
    // The valuation's walk over the caller's bars, less the trades: each engine bar's trade
    // price and whether a year starts on it.
    const std::size_t bars = closes.size();
    if (bars < 2 || tradePrices.size() < bars || (!exrights.empty() && exrights.size() < bars)) return;
    double factor = 1;
    auto price_now = [&factor](std::int32_t price) {
        const double x = std::trunc(factor * price);
        if (!(x > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        if (!(x < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        return static_cast<int>(x);
    };
    trade_prices_.assign(prices_.size(), 0);
    settles_.assign(prices_.size(), 0);
    int year = 0;
    for (std::size_t i = 0; i < bars; ++i) {
        const std::int32_t ex = exrights.empty() ? EXRIGHTS_NONE : exrights[i];
        if (ex != EXRIGHTS_NONE && ex > 0) factor = factor * ex / 100.0;
        const int bar = bar_of[i];
        if (bar < 0) continue;
        const std::size_t date_index = static_cast<std::size_t>(firstBar) + i;
        if (firstBar >= 0 && date_index < dates.size()) {
            const int bar_year = dates[date_index].year();
            if (year != 0 && bar_year > year) settles_[static_cast<std::size_t>(bar)] = 1;
            year = bar_year;
        }
        trade_prices_[static_cast<std::size_t>(bar)] = price_now(tradePrices[i]);
    }
    last_price_ = price_now(lastPrice);
    factor_ = factor;
    valued_ = true;
}

void StepScorer::Score(std::span<const PKizami> records, std::span<double> profits, std::span<bool> ran) {
    const int n = static_cast<int>(std::min<std::size_t>(records.size(), L));
    int divisor[L] = {};
    BandSteps steps[L] = {};
    bool valid[L] = {};
    int first_valid = -1;
    for (int k = 0; k < n; ++k) {
        valid[k] = !prices_.empty() && StepOfRecord(records[static_cast<std::size_t>(k)], divisor[k], steps[k]);
        profits[static_cast<std::size_t>(k)] = NO_RESULT;
        ran[static_cast<std::size_t>(k)] = valid[k];
        if (valid[k] && first_valid < 0) first_valid = k;
    }
    if (first_valid < 0 || !valued_) return;
    // Lanes without a run of their own repeat one that has.
    for (int k = 0; k < L; ++k)
        if (k >= n || !valid[k]) {
            divisor[k] = divisor[first_valid];
            steps[k] = steps[first_valid];
        }

    // The levels of every lane: one N-th of the price side by side, the band steps lane by lane.
    const int count = this->count();
    levels_.resize(static_cast<std::size_t>(count) * L);
    {
        VD n_of = {};
        for (int k = 0; k < L; ++k)
            n_of[k] = divisor[k] > 0 ? divisor[k] : 1;
        VD level = VD{} + LEVEL_ORIGIN;
        VDM* out = reinterpret_cast<VDM*>(levels_.data());
        out[0] = level;
        const double* p = prices_.data();
        for (int i = 1; i < count; ++i) {
            level = level + (p[i] - p[i - 1]) / (p[i] / n_of);
            out[i] = level;
        }
        for (int k = 0; k < L; ++k)
            if (divisor[k] <= 0) ConvertBandLevels(prices_, steps[k], levels_.data() + k, L);
    }

    int entry[L], entry_state[L];
    double entry_swing[L];
    int first = count;
    for (int k = 0; k < L; ++k) {
        FirstTurn(levels_.data() + k, marks_.data(), count, entry[k], entry_state[k], entry_swing[k]);
        first = std::min(first, entry[k]);
    }

    std::unique_ptr<PGyoku> books[L];
    PGyoku* book_of[L];
    for (int k = 0; k < L; ++k) {
        books[k] = CreatePosition(code_, tax_method_, index_);
        if (!books[k]) return;
        book_of[k] = books[k].get();
    }
    int state[L] = {}, thirds[L] = {}, pending_state[L] = {}, pending_thirds[L] = {};
    bool pending[L] = {}, left_neutral[L] = {};
    Walk walk{levels_.data(), marks_.data(), trade_prices_.data(), settles_.data(), count, first, entry,
              entry_state, entry_swing, book_of, state, thirds, pending_state, pending_thirds, pending,
              left_neutral};
#if defined(__x86_64__)
    if (wide())
        WalkWide(walk);
    else
        WalkPlain(walk);
#else
    WalkPlain(walk);
#endif

    for (int k = 0; k < n; ++k) {
        if (!valid[k] || !left_neutral[k]) continue;
        PGyoku& book = *books[k];
        if (pending[k]) TradeChange(book, pending_state[k], pending_thirds[k], state[k], thirds[k], last_price_);
        if (book.lotCount > 0) book.Trade(state[k], -book.lotCount, last_price_);
        profits[static_cast<std::size_t>(k)] = book.Net() / factor_;
    }
}

} // namespace morvid::stock
