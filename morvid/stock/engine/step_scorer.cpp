#include "stock/engine/step_scorer.h"

#include "stock/engine/cmorvid.h"
#include "stock/engine/pgyoku.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/engine/lanes.h"

// The runs of the lanes are the engine's steps written lane by lane: every rule's branch becomes a
// mask and a choice, each lane computing exactly what the engine computes for its step (the same
// operations in the same order, never fused). The search for the earlier swing out of neutral
// and the bookkeeping of the trades stay per lane.

namespace morvid::stock {

namespace {

constexpr int L = StepScorer::LANES;
constexpr double NO_RESULT = std::numeric_limits<double>::max();
constexpr double LEVEL_ORIGIN = 10000;
// How many bars past the last the prices and levels run on: the walk makes each bar's levels
// this many bars ahead of the bar it reads, the last ones past the end.
constexpr int LEVELS_TAIL = 9;

// The position classes' bookkeeping without their virtual calls: the same booking arithmetic on
// the same fields, chosen by the class CreatePosition gives.
struct Book {
    enum Kind { SOURCE, FREE, RETURN, INDEX_FREE, INDEX_RETURN };
    Kind kind = SOURCE;
    double balance = 0, costs = 0, tax = 0;
    double holdings[PGyoku::MAX_HOLDINGS] = {};
    int lotCount = 0;
    double periodStart = 0;

    double Commission(double amount) const {
        return kind == INDEX_RETURN ? booking::IndexCommission(amount) : booking::StockCommission(amount);
    }
    static double SaleLevy(double amount) { return booking::StockSaleLevy(amount); }
    double TaxOnLongClose(double sale, double purchase) {
        return kind == SOURCE ? booking::WithheldTax(*this, sale, purchase) : 0;
    }
    double TaxOnShortClose(double sale, double purchase) { return TaxOnLongClose(sale, purchase); }
    void Long(double price, int n) {
        if (kind == INDEX_RETURN) return booking::IndexLong(*this, price, n, PGyoku::MAX_HOLDINGS);
        booking::Long(*this, price, n, PGyoku::MAX_HOLDINGS);
    }
    void Short(double price, int n) {
        if (kind == INDEX_RETURN) return booking::IndexLong(*this, -price, n, PGyoku::MAX_HOLDINGS);
        booking::Short(*this, price, n, PGyoku::MAX_HOLDINGS);
    }
    // Flattened into the walk: a call there would clobber every vector and mask register the
    // walk keeps its lanes' state in, and the compiler then keeps much of that state in memory.
    __attribute__((flatten)) void Trade(int state, int n, int price) {
        if (state == 1)
            Long(price, n);
        else if (state == 2)
            Short(price, n);
    }
    void Settle() {
        switch (kind) {
        case RETURN:
            booking::SettleAt(*this, booking::DECLARED_TAX_RATE);
            break;
        case INDEX_RETURN:
            booking::SettleAt(*this, booking::INDEX_DECLARED_TAX_RATE);
            break;
        case INDEX_FREE:
            booking::SettleCosts(*this);
            break;
        default:
            break;
        }
    }
    double Net() {
        if (kind == RETURN || kind == INDEX_FREE || kind == INDEX_RETURN) Settle();
        return balance - tax - costs;
    }
};

// The book of a code and tax method, as CreatePosition chooses its class; false for none.
bool BookOf(int taxMethod, bool isIndex, Book::Kind& kind) {
    if (isIndex) {
        kind = taxMethod == TAX_NONE ? Book::INDEX_FREE : Book::INDEX_RETURN;
        return true;
    }
    switch (taxMethod) {
    case TAX_WITHHOLDING:
        kind = Book::SOURCE;
        return true;
    case TAX_DECLARED:
        kind = Book::RETURN;
        return true;
    case TAX_NONE:
        kind = Book::FREE;
        return true;
    default:
        return false;
    }
}

// What happens on a bar in the walk besides its move, in one word the walk reads once a bar: a bit
// for each lane leaving neutral on it, then these.
constexpr unsigned EVENT_REBASE = 1u << L;        // a re-base bar
constexpr unsigned EVENT_SETTLES = 1u << (L + 1); // a new year starts
static_assert(L + 2 <= 16, "a bar's events are 16 bits");

// What the levels of the lanes with a divisor are made from: the prices and each lane's N.
struct LevelSource {
    const double* prices; // per bar
    const double* n_of;   // per lane
};

// What the walk needs of one code and one group of lanes.
struct Walk {
    double* levels;              // L per bar, made up to made[lane] of each group
    const std::int32_t* trade;   // per bar
    const std::uint16_t* events; // per bar
    int count;
    int first;                 // the first bar any lane leaves neutral on
    const double* entry_state; // per lane
    const double* entry_swing; // per lane: the extreme of the swing its first turn found
    LevelSource levels_from;
    const int* made; // per group, at its first lane: how many bars' levels are made
    Book* books;     // per lane
    // Out, per lane: the state and thirds at the end, the change of the last bar still to trade.
    double* state;
    double* thirds;
    double* pending_state;
    double* pending_thirds;
    bool* pending;
};

__attribute__((always_inline)) inline void TradeChange(Book& book, int oldState, int oldThirds, int state, int thirds,
                                                       int price) {
    if (oldState != state) {
        book.Trade(oldState, -oldThirds, price);
        book.Trade(state, thirds, price);
    } else {
        book.Trade(state, thirds - oldThirds, price);
    }
}

// The earlier swings a turn search walks back over, per bar at which the walk enters them: the
// walk from a bar is the same whichever bar the search started from, so each is walked once per
// lane and direction. For entry bar j: 1 when a swing of at least 4 steps is found (0 not, -1 not
// yet known), with the best of the swing starts passed on the way, the swing's end and size.
struct SwingChains {
    std::vector<std::int8_t> status; // [direction][bar]
    std::vector<double> values;      // [direction][bar][3]

    void Reset(int count) {
        status.assign(2 * static_cast<std::size_t>(count), -1);
        values.resize(6 * static_cast<std::size_t>(count));
    }
};

// The engine's turn search from bar a of the lane (FindEarlierSwing) with the start j of its run,
// its walk over the swings taken from the chains.
int SearchTurn(const double* x, const std::int8_t* m, int count, int direction, int a, int j, SwingChains& chains,
               double& runStart, double& swingExtreme, double& swingEnd, double& swingSize) {
    auto at = [x](int bar) { return x[static_cast<std::ptrdiff_t>(bar) * L]; };
    const bool up = direction > 0;
    auto trend = [up](double later, double earlier) { return up ? later > earlier : later < earlier; };
    auto swing_continues = [up](double earlier, double later) {
        return up ? at_least(earlier, later) : at_most(earlier, later);
    };
    auto better = [up](double a, double b) { return up ? a < b : a > b; };
    if (j == a || j <= 2 || m[j - 1] != 0) return 0;
    runStart = at(j);
    const std::size_t side = up ? 0 : static_cast<std::size_t>(count);
    std::int8_t* status = chains.status.data() + side;
    double* values = chains.values.data() + 3 * side;
    if (status[j] < 0) {
        // Walk back to a known entry or an end, noting the entries passed; then fill them in
        // from the oldest.
        thread_local std::vector<int> path;
        path.clear();
        int e = j;
        std::int8_t found = 0;
        double best = 0, end = 0, size = 0;
        while (status[e] < 0) {
            int k = e - 1;
            while (k >= 2 && swing_continues(at(k - 1), at(k)) && m[k - 1] == 0)
                --k;
            if (k <= 1 || m[k - 1] != 0) {
                status[e] = 0;
                break;
            }
            int h = k - 1;
            while (h >= 1 && trend(at(h), at(h - 1)) && m[h - 1] == 0)
                --h;
            if (h == 0 || trend(at(h), at(h - 1))) {
                status[e] = 0;
                break;
            }
            const double swing = up ? at(k) - at(h) : at(h) - at(k);
            if (rules::SwingCounts(swing)) {
                status[e] = 1;
                values[3 * e] = at(h);
                values[3 * e + 1] = at(k);
                values[3 * e + 2] = swing;
                break;
            }
            path.push_back(e);
            // The entry's own swing start, kept until its chain is known.
            values[3 * e] = at(h);
            e = h;
        }
        found = status[e];
        if (found == 1) {
            best = values[3 * e];
            end = values[3 * e + 1];
            size = values[3 * e + 2];
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const int p = *it;
            status[p] = found;
            if (found == 1) {
                if (better(values[3 * p], best)) best = values[3 * p];
                values[3 * p] = best;
                values[3 * p + 1] = end;
                values[3 * p + 2] = size;
            }
        }
    }
    if (status[j] != 1) return 0;
    const double chain_best = values[3 * j];
    swingExtreme = better(chain_best, runStart) ? chain_best : runStart;
    swingEnd = values[3 * j + 1];
    swingSize = values[3 * j + 2];
    return 1;
}

#define LANE_WALK "stock/engine/step_walk.inc"
// The walk keeps a lane's in, counter-move and big-move masks across bars and makes a dozen more
// on every bar: more than the mask registers hold.
#define LANE_WALK_WIDE lanes::WideWordLanes
#include "core/engine/lane_walks.inc"
#undef LANE_WALK_WIDE
#undef LANE_WALK

} // namespace

int StepScorer::processor_lanes() {
    return lanes::ProcessorLanes();
}

StepScorer::StepScorer(int lanes) : lanes_(lanes::LanesFor(lanes)) {}

void StepScorer::Prepare(const std::string& code, int taxMethod, std::span<const std::int32_t> closes,
                         std::span<const std::int32_t> exrights, int firstBar, std::span<const ledra::Date> dates,
                         std::span<const std::int32_t> tradePrices, std::int32_t lastPrice) {
    code_ = code;
    tax_method_ = taxMethod;
    index_ = IsIndexCode(code);
    prices_.clear();
    bars_ = 0;
    marks_.clear();
    trade_prices_.clear();
    events_.clear();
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
    bars_ = static_cast<int>(prices_.size());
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
    events_.assign(prices_.size(), 0);
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (marks_[i]) events_[i] = EVENT_REBASE;
    int year = 0;
    for (std::size_t i = 0; i < bars; ++i) {
        const std::int32_t ex = exrights.empty() ? EXRIGHTS_NONE : exrights[i];
        if (ex != EXRIGHTS_NONE && ex > 0) factor = factor * ex / 100.0;
        const int bar = bar_of[i];
        if (bar < 0) continue;
        const std::size_t date_index = static_cast<std::size_t>(firstBar) + i;
        if (firstBar >= 0 && date_index < dates.size()) {
            const int bar_year = dates[date_index].year();
            if (year != 0 && bar_year > year) events_[static_cast<std::size_t>(bar)] |= EVENT_SETTLES;
            year = bar_year;
        }
        trade_prices_[static_cast<std::size_t>(bar)] = price_now(tradePrices[i]);
    }
    last_price_ = price_now(lastPrice);
    factor_ = factor;
    if (bars_ > 0) prices_.insert(prices_.end(), LEVELS_TAIL, prices_.back());
    valued_ = true;
}

void StepScorer::Score(std::span<const PKizami> records, std::span<double> profits, std::span<bool> ran) {
    const int n = static_cast<int>(std::min<std::size_t>(records.size(), L));
    int divisor[L] = {};
    BandSteps steps[L] = {};
    bool valid[L] = {};
    int first_valid = -1;
    for (int k = 0; k < n; ++k) {
        valid[k] = bars_ > 0 && StepOfRecord(records[static_cast<std::size_t>(k)], divisor[k], steps[k]);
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

    // A group of few records runs on narrower lanes (each lane's run is the same at every width);
    // only the lanes up to the end of the last group run at all.
    int side_by_side = lanes_;
    while (side_by_side > 1 && side_by_side / 2 >= n)
        side_by_side /= 2;
    const int used = (n + side_by_side - 1) / side_by_side * side_by_side;

    // The levels of every lane: one N-th of the price side by side, the band steps lane by lane.
    // A group of lanes that all have a divisor starts with its first bar's level only: the first
    // turns' pass and the walk make the rest as they go. A group with a band lane has its levels
    // made whole first.
    const int count = this->count();
    levels_.resize(static_cast<std::size_t>(count + LEVELS_TAIL) * L);
    double n_of[L];
    for (int k = 0; k < L; ++k)
        n_of[k] = divisor[k] > 0 ? divisor[k] : 1;
    int made[L] = {};
    for (int k = 0; k < used; k += side_by_side) {
        const bool banded = std::any_of(divisor + k, divisor + k + side_by_side, [](int d) { return d <= 0; });
        made[k] = banded ? count : 1;
        if (!banded) {
            std::fill(levels_.begin() + k, levels_.begin() + k + side_by_side, LEVEL_ORIGIN);
            continue;
        }
        switch (side_by_side) {
#if defined(__x86_64__)
        case 8:
            wide::Levels(prices_.data(), count, n_of, levels_.data(), k);
            break;
        case 4:
            quad::Levels(prices_.data(), count, n_of, levels_.data(), k);
            break;
        case 2:
            pair::Levels(prices_.data(), count, n_of, levels_.data(), k);
            break;
#endif
        default:
            plain::Levels(prices_.data(), count, n_of, levels_.data(), k);
            break;
        }
    }
    for (int k = 0; k < used; ++k)
        if (divisor[k] <= 0)
            ConvertBandLevels(std::span(prices_).first(static_cast<std::size_t>(count)), steps[k], levels_.data() + k,
                              L);

    int entry[L];
    double entry_state[L] = {}, entry_swing[L] = {};
    thread_local SwingChains chains[L];
    const LevelSource source{prices_.data(), n_of};
    for (int k = 0; k < used; k += side_by_side)
        switch (side_by_side) {
#if defined(__x86_64__)
        case 8:
            wide::FirstTurns(levels_.data(), source, made[k], marks_.data(), count, chains, k, entry, entry_state,
                             entry_swing);
            break;
        case 4:
            quad::FirstTurns(levels_.data(), source, made[k], marks_.data(), count, chains, k, entry, entry_state,
                             entry_swing);
            break;
        case 2:
            pair::FirstTurns(levels_.data(), source, made[k], marks_.data(), count, chains, k, entry, entry_state,
                             entry_swing);
            break;
#endif
        default:
            plain::FirstTurns(levels_.data(), source, made[k], marks_.data(), count, chains, k, entry, entry_state,
                              entry_swing);
            break;
        }
    int first = count;
    for (int k = 0; k < used; ++k)
        first = std::min(first, entry[k]);

    Book books[L];
    Book::Kind kind = Book::SOURCE;
    if (!BookOf(tax_method_, index_, kind)) return;
    for (Book& book : books)
        book.kind = kind;
    // The lanes' entries join the code's own events for these walks only.
    for (int k = 0; k < used; ++k)
        if (entry[k] < count) events_[static_cast<std::size_t>(entry[k])] |= static_cast<std::uint16_t>(1u << k);
    double state[L] = {}, thirds[L] = {}, pending_state[L] = {}, pending_thirds[L] = {};
    bool pending[L] = {};
    const Walk walk{levels_.data(), trade_prices_.data(),
                    events_.data(), count,
                    first,          entry_state,
                    entry_swing,    source,
                    made,           books,
                    state,          thirds,
                    pending_state,  pending_thirds,
                    pending};
    for (int k = 0; k < used; k += side_by_side)
        switch (side_by_side) {
#if defined(__x86_64__)
        case 8:
            wide::WalkLanes(walk, k);
            break;
        case 4:
            quad::WalkLanes(walk, k);
            break;
        case 2:
            pair::WalkLanes(walk, k);
            break;
#endif
        default:
            plain::WalkLanes(walk, k);
            break;
        }
    for (int k = 0; k < used; ++k)
        if (entry[k] < count) events_[static_cast<std::size_t>(entry[k])] &= static_cast<std::uint16_t>(~(1u << k));

    for (int k = 0; k < n; ++k) {
        // A lane that left neutral never returns to it.
        if (!valid[k] || entry[k] >= count) continue;
        Book& book = books[k];
        const int now = static_cast<int>(state[k]);
        if (pending[k])
            TradeChange(book, static_cast<int>(pending_state[k]), static_cast<int>(pending_thirds[k]), now,
                        static_cast<int>(thirds[k]), last_price_);
        if (book.lotCount > 0) book.Trade(now, -book.lotCount, last_price_);
        profits[static_cast<std::size_t>(k)] = book.Net() / factor_;
    }
}

} // namespace morvid::stock
