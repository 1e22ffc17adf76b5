#include "sievescan_driver.h"

#include "hit_line.h"
#include "instrument_evaluation.h"
#include "list_line.h"
#include "ordered_pool.h"
#include "search_interpreter.h"
#include "search_progress.h"
#include "sievescan_options.h"
#include "sweep_variants.h"

#include <ledra/activex_indicator.h>
#include <ledra/stock.h>
#include <ledra/total_num_positions.h>
#include <ledra/total_position_profit.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sievescan {

using namespace ledra;

namespace {

// A directory opens as a stream that reads nothing; it is no program or list file.
bool is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The order of sort values. A value that is no number (0/0, inf - inf) compares neither below nor
// above anything under '<', which would leave the whole output unsorted: it goes after every number.
struct ValueOrder {
    bool operator()(float a, float b) const {
        if (std::isnan(a)) return false;
        return std::isnan(b) || a < b;
    }
};

// One step of a walk, in the walk's order: a progress report, a message, or an instrument to
// evaluate. A walk is laid out first and then gone through, on one thread or several.
struct WalkStep {
    // instruments: the next `count` instruments in turn. A market of thousands makes a few dozen
    // steps rather than one each. report_share: `count` records or lines gone through, reported as
    // a share of the progress total, which may still be being counted while the walk is laid out.
    enum class Kind { report, report_share, report_always, message, instruments };
    explicit WalkStep(Kind k, int p = 0, std::string m = {}) : kind(k), percent(p), message(std::move(m)) {}
    static WalkStep share_report(int gone_through) {
        WalkStep step(Kind::report_share);
        step.count = static_cast<std::size_t>(gone_through);
        return step;
    }
    Kind kind;
    int percent;
    std::string message;
    std::size_t count = 0;
};

// The hit lines written together at most (see write_hit_line).
constexpr std::size_t WaitingHitBytes = 16384;

class Sievescan {
public:
    Sievescan(const char* argv0, SievescanOptions& options, int threads, std::istream& in, std::ostream& out,
              std::ostream& err)
        : argv0_(argv0), options_(options), threads_(threads), in_(in), out_(out), err_(err), progress_(err) {}

    int run();

private:
    [[nodiscard]] int prepare(); // steps 3 to 7; exit_done when the walk may start
    int fail_unsuitable(const std::string& text, bool with_path = true);
    void market_walk();
    [[nodiscard]] int list_walk();
    void add_instrument(StockIndexRec* rec);
    void start_counting();
    int progress_total();
    void walk();
    // Goes through the walk's steps in order; instrument(i) evaluates the i-th instrument.
    void go_through_steps(const std::function<void(std::size_t item)>& instrument);
    void walk_on_one_thread();
    void walk_on_threads(int threads);
    int threads_for_walk() const;
    bool network_may_be_copied() const;
    void take_hit(const InstrumentOutcome& outcome);
    void evaluate_instrument();
    // Neither step fails the walk: an instrument the condition cannot be computed for is no hit, a
    // variant that cannot be computed takes no part of this instrument in its totals (as on several
    // threads), and a failed write is reported where it happens and ends the run with exit_output.
    void search_step();
    void write_hit_line(const std::string& line);
    // Writes the hit lines that wait; before anything goes to standard error, and at the walk's end.
    void write_waiting_hits();
    void inspection_step();
    void write_sorted_results();
    [[nodiscard]] int write_profit_report();
    void write_failed(const std::string& where);
    [[nodiscard]] bool write_line(const std::string& line);
    void report(int percent) {
        if (!options_.quiet) report_progress(percent);
    }
    void report_progress(int percent) {
        if (!progress_.has_mapping()) write_waiting_hits(); // the number goes to standard error
        progress_.report(percent);
    }

    const char* argv0_;
    SievescanOptions& options_;
    int threads_; // 0: one per online processor
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    SearchProgressMapping progress_;

    std::shared_ptr<Stock> walk_;
    std::string program_text_;
    std::unique_ptr<std::istream> program_;
    std::unique_ptr<SearchInterpreter> interpreter_;

    Positioning* condition_ = nullptr;
    RealSequence* sort_node_ = nullptr;
    std::set<StockProperty> by_instrument_;
    std::multimap<float, StockProperty, ValueOrder> by_value_;
    bool output_failed_ = false;
    HitLine hit_line_;
    std::string hit_text_;
    std::string waiting_hits_; // hit lines not yet written, whole lines
    int waiting_hit_count_ = 0;

    std::vector<TotalPositionProfit*> accumulators_;
    std::vector<TotalNumPositions*> counters_;
    SequenceNetworkNode* sweep_node_ = nullptr;
    std::unique_ptr<SweepVariants> sweep_; // sets sweep_node_ to each variant's value

    std::vector<WalkStep> steps_;
    Instruments instruments_;   // those of the instrument steps, in order
    int total_ = -1;            // the records counted for the progress, once asked
    std::future<int> counting_; // the progress total while it is being counted
};

int Sievescan::fail_unsuitable(const std::string& text, bool with_path) {
    err_ << argv0_ << ": ";
    if (with_path) err_ << options_.program_path << ": ";
    err_ << text << '\n';
    return exit_unsuitable_result;
}

int Sievescan::prepare() {
    walk_ = std::shared_ptr<Stock>(new Stock(0, Stock::Days));
    std::ifstream file;
    if (!is_directory(options_.program_path)) file.open(options_.program_path);
    if (!file.is_open()) {
        err_ << argv0_ << ": couldn't open " << options_.program_path << '\n';
        return exit_program_file;
    }
    // Kept as text: a walk over several threads evaluates it once more on each.
    std::ostringstream text;
    text << file.rdbuf();
    program_text_ = text.str();
    program_ = std::make_unique<std::istringstream>(program_text_);
    interpreter_ = std::make_unique<SearchInterpreter>(*program_, err_, out_);
    SequenceNetworkNode* result = interpreter_->evaluate_program(walk_);
    if (interpreter_->error_count() > 0 || !result) {
        err_ << argv0_ << ": " << options_.program_path << ": " << interpreter_->error_count() << " errors\n";
        return exit_program_errors;
    }

    TotalPositionProfit* accumulator = nullptr;
    if (auto* p = dynamic_cast<Positioning*>(result)) {
        condition_ = p;
    } else {
        accumulator = dynamic_cast<TotalPositionProfit*>(result);
        std::string name = "*POSITIONING*";
        condition_ = dynamic_cast<Positioning*>(interpreter_->find_node(name));
        if (accumulator) {
            // Without a variable there is nothing to sweep: one variant.
            const int variants = options_.sweep_set && !options_.variable.empty() ? options_.sweep_count : 1;
            auto* daytrade = dynamic_cast<TotalDaytradeProfit*>(accumulator);
            accumulators_.push_back(accumulator);
            for (int i = 1; i < variants; ++i) {
                if (daytrade)
                    accumulators_.push_back(interpreter_->adopt(std::make_unique<TotalDaytradeProfit>(*daytrade)));
                else
                    accumulators_.push_back(interpreter_->adopt(std::make_unique<TotalPositionProfit>(*accumulator)));
            }
            if (condition_) {
                for (int i = 0; i < variants; ++i) {
                    if (daytrade)
                        counters_.push_back(interpreter_->adopt(std::make_unique<TotalNumDaytrades>(*condition_)));
                    else
                        counters_.push_back(interpreter_->adopt(std::make_unique<TotalNumPositions>(*condition_)));
                }
            }
        }
    }
    if (options_.inspection && !accumulator)
        return fail_unsuitable("TotalPositionProfit return value expected in inspection mode");
    if (!options_.inspection && !condition_) return fail_unsuitable("Positioning return value expected in search mode");

    if (!options_.variable.empty()) {
        SequenceNetworkNode* node = interpreter_->find_node(options_.variable);
        if (!node) return fail_unsuitable("Couldn't find the sequence " + options_.variable);
        if (options_.inspection) {
            if (!dynamic_cast<RealSequence*>(node) && !dynamic_cast<Positioning*>(node))
                return fail_unsuitable("RealSequnce or Positioning is expected for " + options_.variable +
                                       " to optimize");
            if (interpreter_->set_param(node, options_.sweep_index, options_.sweep_values[0]) < 0) {
                err_ << argv0_ << ": Coudn't set " << options_.sweep_index << "-th argument of " << options_.variable
                     << '\n';
                return exit_unsuitable_result;
            }
            sweep_node_ = node;
            const int variants = static_cast<int>(accumulators_.size());
            sweep_ = std::make_unique<SweepVariants>(
                *interpreter_, *node, options_.sweep_index,
                std::vector<float>(options_.sweep_values, options_.sweep_values + variants));
        } else {
            sort_node_ = dynamic_cast<RealSequence*>(node);
            if (!sort_node_) return fail_unsuitable("RealSequnce is expected for " + options_.variable + " to sort");
        }
    }
    return exit_done;
}

int Sievescan::run() {
    int code = prepare();
    if (code != exit_done) return code;
    if (!options_.quiet) progress_.create(options_.program_path);
    if (!options_.list_path.empty()) {
        if (list_walk() < 0) return exit_list_file;
    } else {
        market_walk();
    }
    walk();
    if (options_.inspection) {
        if (write_profit_report() < 0) return exit_output;
    } else if (options_.sort != 0) {
        write_sorted_results();
    }
    out_.flush();
    if (!out_) output_failed_ = true;
    if (output_failed_ && !options_.inspection) {
        write_failed("-");
        return exit_output;
    }
    return exit_done;
}

void Sievescan::write_failed(const std::string& where) {
    err_ << argv0_ << ": can't write to " << where << '\n';
}

// The records counted for the progress (the whole index, not the walk's instruments), counted
// only when a report needs them: a small walk never reads the unused rest of the index. Counting
// may read megabytes of the file, so it runs on a thread of its own while the walk goes on.
void Sievescan::start_counting() {
    if (total_ >= 0 || counting_.valid()) return;
    try {
        counting_ = std::async(std::launch::async, [] { return Stock::index.count_records(); });
    } catch (const std::system_error&) {
        total_ = Stock::num_records(); // no thread to spare: counted here
    }
}

int Sievescan::progress_total() {
    if (total_ < 0) total_ = counting_.valid() ? counting_.get() : Stock::num_records();
    return total_;
}

void Sievescan::add_instrument(StockIndexRec* rec) {
    if (steps_.empty() || steps_.back().kind != WalkStep::Kind::instruments)
        steps_.emplace_back(WalkStep::Kind::instruments);
    ++steps_.back().count;
    instruments_.push_back(rec);
}

void Sievescan::market_walk() {
    const Date d1 = Stock::date(options_.first);
    const Date d2 = Stock::date(options_.end - 1);
    int count = 0;
    Stock& s = *walk_;
    for (s.select_first(); s; s.select_next(options_.skip)) {
        count += options_.skip;
        if (count % 100 == 0 && !options_.quiet) {
            start_counting();
            steps_.push_back(WalkStep::share_report(count));
        }
        if (s.first() > d2) continue;
        if (s.last() && s.last() < d1) continue;
        const unsigned char m = s.market();
        const bool listed = !s.delivery();
        bool accepted = true;
        switch (options_.market) {
        case all:
            break;
        case japan:
            accepted = listed && m && std::strchr("tojq", m);
            break;
        case japan_ex_jq:
            accepted = listed && m && std::strchr("toj", m);
            break;
        case tse:
            accepted = listed && m == 't';
            break;
        case us: {
            const char c = s.code().c_str()[0];
            accepted = listed && c >= 'A' && c <= 'Z';
            break;
        }
        case china:
            accepted = listed && m && std::strchr("szh", m);
            break;
        case hk:
            accepted = listed && m == 'h';
            break;
        }
        if (!accepted) continue;
        add_instrument(s.index_rec());
    }
    steps_.emplace_back(WalkStep::Kind::report, 100);
}

int Sievescan::list_walk() {
    std::ifstream file;
    std::istream* list = &in_;
    if (options_.list_path[0] != '-') {
        int error = EISDIR;
        if (!is_directory(options_.list_path)) {
            file.open(options_.list_path);
            error = errno;
        }
        if (!file.is_open()) {
            err_ << options_.list_path << ": " << std::strerror(error) << '\n';
            return -1;
        }
        list = &file;
    }
    int line_number = 0;
    std::string line;
    while (std::getline(*list, line)) {
        ++line_number;
        if (line_number % 100 == 0 && !options_.quiet) {
            start_counting();
            steps_.push_back(WalkStep::share_report(line_number));
        }
        StockProperty property;
        const ListLineKind kind = parse_list_line(line, property);
        if (kind == ListLineKind::skipped) continue;
        StockIndexRec* rec = kind == ListLineKind::instrument ? Stock::select_static(property, false) : nullptr;
        if (!rec) {
            std::ostringstream message;
            message << "line " << line_number << ": can't select " << property.code << '\n';
            steps_.emplace_back(WalkStep::Kind::message, 0, message.str());
            continue;
        }
        add_instrument(rec);
    }
    // The end is shown even under -q: without a mapping it goes to standard error.
    steps_.emplace_back(WalkStep::Kind::report_always, 100);
    return 0;
}

// The online processors this process may run on.
int usable_processors() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 1 ? static_cast<int>(online) : 1;
}

// The threads of a walk: one per online processor (or as many as the caller asked for), but no
// more than the instruments give work for: each thread first evaluates the program once more.
int Sievescan::threads_for_walk() const {
    const int instruments = static_cast<int>(instruments_.size());
    if (threads_ > 0) return std::min(threads_, std::max(instruments, 1));
    constexpr int InstrumentsPerThread = 64;
    return std::max(1, std::min(usable_processors(), instruments / InstrumentsPerThread));
}

// Whether each instrument's evaluation depends on that instrument alone, so that another network
// of the same program evaluates it the same. Totals inside the program add up over the instruments
// a network has seen, a plug-in is bound to the thread that made it, and nodes the totals read
// only through the holdings or the sweep would keep a result from an earlier instrument.
bool Sievescan::network_may_be_copied() const {
    TotalPositionProfit* accumulator = accumulators_.empty() ? nullptr : accumulators_[0];
    const bool stateful = interpreter_->any_node([&](const SequenceNetworkNode& node) {
        if (dynamic_cast<const ActiveXIndicator*>(&node)) return true;
        const bool totals =
            dynamic_cast<const TotalPositionProfit*>(&node) || dynamic_cast<const TotalNumPositions*>(&node);
        if (!totals || &node == accumulator) return false;
        const auto* made = static_cast<const SequenceNetworkNode*>(&node);
        return std::find(accumulators_.begin(), accumulators_.end(), made) == accumulators_.end() &&
               std::find(counters_.begin(), counters_.end(), made) == counters_.end();
    });
    if (stateful) return false;
    if (!options_.inspection) return true;
    if (!counters_.empty() && !accumulator->reads(*condition_)) return false;
    return !sweep_node_ || accumulator->reads(*sweep_node_);
}

void Sievescan::walk() {
    const int threads = threads_for_walk();
    if (threads > 1 && network_may_be_copied())
        walk_on_threads(threads);
    else
        walk_on_one_thread();
    write_waiting_hits();
}

void Sievescan::go_through_steps(const std::function<void(std::size_t item)>& instrument) {
    std::size_t item = 0;
    for (const WalkStep& step : steps_) {
        switch (step.kind) {
        case WalkStep::Kind::report:
            report(step.percent);
            break;
        case WalkStep::Kind::report_share:
            if (const int total = progress_total(); total > 0)
                report(static_cast<int>(static_cast<long long>(step.count) * 100 / total));
            break;
        case WalkStep::Kind::report_always:
            report_progress(step.percent);
            break;
        case WalkStep::Kind::message:
            write_waiting_hits();
            err_ << step.message;
            break;
        case WalkStep::Kind::instruments:
            for (std::size_t k = 0; k < step.count; ++k)
                instrument(item++);
            break;
        }
    }
}

void Sievescan::walk_on_one_thread() {
    go_through_steps([this](std::size_t item) {
        walk_->select(instruments_[item]);
        evaluate_instrument();
    });
}

// The totals of an inspection, one lane per variant: each variant's totals take the instruments in
// the walk's order, apart from the other variants' totals, which may be on another thread.
class VariantTotals : public LaneTaker {
public:
    // named: the instrument the trade log names, as the run's own network sees it. Only the first
    // variant's totals, the program's own, may write the log (the copies for the other variants
    // take none); when it names the walk's instrument they name a copy of their own, as the walk's
    // instrument itself may be on another thread.
    VariantTotals(int first, int end, const std::vector<TotalPositionProfit*>& accumulators,
                  const std::vector<TotalNumPositions*>& counters, const Outcomes& outcomes,
                  const Instruments& instruments, const Stock* named, const Stock* walk)
        : first_(first), end_(end), accumulators_(accumulators), counters_(counters), outcomes_(outcomes),
          instruments_(instruments), named_(named) {
        if (named == walk) namer_ = std::make_unique<Stock>(0, Stock::Days);
    }

    // A single variant's profits and holdings are added up apart, each in the walk's order:
    // lane 0 the profits, lane 1 the holdings. Neither reads what the other adds to, so the two
    // take the walk's time on two threads instead of one after the other on one.
    static bool splits(int variants, const std::vector<TotalNumPositions*>& counters) {
        return variants == 1 && !counters.empty();
    }
    int lanes(int variants) const {
        if (variants > 1) return variants;
        return splits(variants, counters_) ? 2 : 0;
    }

    void take(int lane, std::size_t item, std::size_t place) override {
        const InstrumentOutcome& outcome = outcomes_[place];
        const bool split = splits(static_cast<int>(accumulators_.size()), counters_);
        const int variant = split ? 0 : lane;
        if (variant >= outcome.variants_done) return;
        const InstrumentOutcome::Variant& v = outcome.variants[variant];
        if (!split || lane == 0) {
            const Stock* instrument = nullptr;
            if (variant == 0) instrument = namer_ ? &namer_->select(instruments_[item]) : named_;
            accumulators_[variant]->add_profits(first_, end_, v.profit, v.positioning,
                                                v.has_reference ? &v.reference : nullptr, instrument);
        }
        if ((!split || lane == 1) && v.has_held) counters_[variant]->add_holdings(v.holdings());
    }

private:
    int first_, end_;
    const std::vector<TotalPositionProfit*>& accumulators_;
    const std::vector<TotalNumPositions*>& counters_;
    const Outcomes& outcomes_;
    const Instruments& instruments_;
    const Stock* named_;
    std::unique_ptr<Stock> namer_;
};

void Sievescan::walk_on_threads(int threads) {
    NetworkNodes nodes;
    nodes.instrument = walk_;
    nodes.interpreter = interpreter_.get();
    nodes.condition = condition_;
    nodes.sort_node = sort_node_;
    nodes.accumulator = accumulators_.empty() ? nullptr : accumulators_[0];
    nodes.held = counters_.empty() ? nullptr : condition_;
    nodes.sweep_node = sweep_node_;
    nodes.sweep = sweep_.get();
    nodes.variants = static_cast<int>(accumulators_.size());
    // A search step is small: the threads take runs of instruments, so they meet seldom, but
    // short enough that the last runs end close together. An inspection step is large, and its
    // outcome holds series of every variant: a few instruments at a time while there are few
    // variants, one at a time with many. Taken one by one, a single rule's instruments (some tens
    // of microseconds each) had the threads meet on the lock and wake one another for each.
    constexpr int InspectionChunkVariants = 4;
    const std::size_t count = instruments_.size();
    const std::size_t chunk =
        options_.inspection
            ? static_cast<std::size_t>(std::max(1, InspectionChunkVariants / std::max(1, nodes.variants)))
            : std::clamp<std::size_t>(count / (16 * static_cast<std::size_t>(threads)), 1, 32);
    const std::size_t chunks_in_flight = 3 * static_cast<std::size_t>(threads);
    // Declared before the pool: the workers write into them until the pool has stopped.
    Outcomes outcomes(chunk * chunks_in_flight);
    std::optional<VariantStore> variants;
    if (options_.inspection) variants.emplace(outcomes, nodes.variants);
    InstrumentEvaluation own(nodes, options_, instruments_, outcomes);
    // A sweep adds its variants' totals on whichever thread is free, each variant's in the walk's
    // order, and the walk itself only reports its progress as the instruments come; so do a
    // single variant's profits and holdings, each apart. A single total alone gains nothing from
    // that: the walk adds it, on a thread that keeps it in its cache.
    std::unique_ptr<VariantTotals> totals;
    if (options_.inspection)
        totals =
            std::make_unique<VariantTotals>(options_.first, options_.end, accumulators_, counters_, outcomes,
                                            instruments_, accumulators_[0]->profit_input()->base_stock(), walk_.get());
    const int lanes = totals ? totals->lanes(nodes.variants) : 0;
    OrderedPool pool(
        count, chunk, chunks_in_flight, threads - 1, own,
        [&] { return replica_evaluation(program_text_, nodes, options_, instruments_, outcomes); }, lanes,
        totals.get());
    go_through_steps([&](std::size_t item) {
        const std::size_t place = pool.acquire(item);
        if (!totals)
            take_hit(outcomes[place]);
        else if (lanes == 0)
            totals->take(0, item, place);
        pool.release(item);
    });
    pool.finish();
}

// What the search step does with its result, for an instrument evaluated elsewhere.
void Sievescan::take_hit(const InstrumentOutcome& outcome) {
    if (!outcome.hit) return;
    if (options_.sort == 0)
        write_hit_line(outcome.line);
    else if (!sort_node_)
        by_instrument_.insert(outcome.property);
    else
        by_value_.emplace(outcome.value, outcome.property);
}

void Sievescan::evaluate_instrument() {
    if (options_.inspection)
        inspection_step();
    else
        search_step();
}

bool Sievescan::write_line(const std::string& line) {
    out_.clear();
    out_ << line;
    out_.flush();
    if (out_) return true;
    output_failed_ = true;
    return false;
}

void Sievescan::search_step() {
    const int f = options_.first;
    if (condition_->set(f, options_.end) < 0) return;
    if (!condition_->is_inbound(f) || !condition_->is_valid(f) || condition_->get(f) == 0) return;
    if (options_.sort == 0) {
        hit_line_.format(*walk_, options_.with_names, hit_text_);
        write_hit_line(hit_text_);
        return;
    }
    StockProperty property;
    walk_->set_property(property);
    if (!sort_node_) {
        by_instrument_.insert(property);
        return;
    }
    const float value = sort_node_->is_inbound(f) && sort_node_->is_valid(f) ? sort_node_->get(f) : 0.0f;
    by_value_.emplace(value, property);
}

// A hit's line. Lines wait and are written some kilobytes at a time: written one by one, each hit
// took a system call of its own on the walking thread. A failed write is reported once for each
// line it held, as for lines written one by one, and the walk goes on (the run then ends with
// exit_output). Whatever goes to standard error during the walk waits for the lines before it.
void Sievescan::write_hit_line(const std::string& line) {
    waiting_hits_ += line;
    ++waiting_hit_count_;
    if (waiting_hits_.size() >= WaitingHitBytes) write_waiting_hits();
}

void Sievescan::write_waiting_hits() {
    if (waiting_hit_count_ == 0) return;
    if (!write_line(waiting_hits_))
        for (int i = 0; i < waiting_hit_count_; ++i)
            err_ << "Can't write search result.\n";
    waiting_hits_.clear();
    waiting_hit_count_ = 0;
}

void Sievescan::write_sorted_results() {
    auto name_stock = std::make_unique<Stock>(0, Stock::Days);
    // The lines go out some kilobytes at a time, as the hit lines of a walk do. A failed write is
    // marked in output_failed_, which the run's exit code reports.
    std::ostringstream lines;
    auto write = [&](const StockProperty& property, const float* value) {
        restore_line_format(lines);
        lines << property;
        if (value) lines << '\t' << *value;
        if (options_.with_names) {
            name_stock->select(property);
            if (*name_stock) lines << '\t' << name_stock->name();
        }
        lines << '\n';
        if (static_cast<std::size_t>(lines.tellp()) < WaitingHitBytes) return;
        (void)write_line(lines.str());
        lines.str(std::string());
    };
    if (!by_value_.empty()) {
        if (options_.sort > 0)
            for (auto it = by_value_.begin(); it != by_value_.end(); ++it)
                write(it->second, &it->first);
        else
            for (auto it = by_value_.rbegin(); it != by_value_.rend(); ++it)
                write(it->second, &it->first);
    } else if (options_.sort > 0) {
        for (auto it = by_instrument_.begin(); it != by_instrument_.end(); ++it)
            write(*it, nullptr);
    } else {
        for (auto it = by_instrument_.rbegin(); it != by_instrument_.rend(); ++it)
            write(*it, nullptr);
    }
    if (lines.tellp() > 0) (void)write_line(lines.str());
}

void Sievescan::inspection_step() {
    const int f = options_.first, e = options_.end;
    const int variants = static_cast<int>(accumulators_.size());
    if (sweep_node_) interpreter_->clear_every_filled();
    accumulators_[0]->clear_filled_recursively();
    if (sweep_) sweep_->next_instrument();
    int used = 0;
    for (int i = 0; i < variants; ++i) {
        if (i > 0) accumulators_[i]->replace_from(*accumulators_[i - 1]);
        used = i;
        // A later value the node cannot take fails this variant only.
        if (sweep_ && sweep_->set(i, f, e) < 0) break;
        if (accumulators_[i]->set_recursively(f, e) < 0) break;
        if (!counters_.empty()) {
            counters_[i]->clear_filled();
            if (counters_[i]->set_recursively(f, e) < 0) break;
        }
    }
    if (variants > 1 && used > 0) accumulators_[0]->replace_from(*accumulators_[used]);
}

int Sievescan::write_profit_report() {
    std::ofstream file;
    std::ostream* log = &out_;
    const bool to_file = options_.profit_log_path[0] != '-';
    if (to_file) {
        file.open(options_.profit_log_path, std::ios::out | std::ios::trunc);
        if (!file) {
            write_failed(options_.profit_log_path);
            return -1;
        }
        log = &file;
    }
    const int variants = static_cast<int>(accumulators_.size());
    const bool sweep = sweep_node_ != nullptr;
    if (sweep) {
        int best = TotalPositionProfit::max_profit_elem(accumulators_.data(), variants);
        // With every total undefined no variant is best: name the first.
        if (best < 0 || best >= variants) best = 0;
        out_ << "Best variable value: " << options_.sweep_values[best] << "\n\n";
    }
    for (int i = 0; i < variants; ++i) {
        accumulators_[i]->unlock();
        const float* variable = sweep ? &options_.sweep_values[i] : nullptr;
        const bool last = i + 1 == variants;
        if (to_file) {
            accumulators_[i]->show_statistics(out_, variable);
            if (!last) out_ << '\n';
        }
        accumulators_[i]->show(*log, counters_.empty() ? nullptr : counters_[i], variable);
        if (!last) *log << '\n';
    }
    out_.flush();
    if (to_file) {
        file.close();
        if (file.fail()) {
            write_failed(options_.profit_log_path);
            return -1;
        }
    }
    if (!out_) {
        write_failed("-");
        return -1;
    }
    return 0;
}

} // namespace

int run_sievescan(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err, int threads) {
    const char* argv0 = argc > 0 && argv[0] ? argv[0] : "sievescan";
    SievescanOptions options;
    if (!parse_command_line(argc, argv, options)) {
        write_usage(err, argv0);
        return exit_command_line;
    }
    int code;
    {
        Sievescan scan(argv0, options, threads, in, out, err);
        code = scan.run();
    }
    return code;
}

} // namespace sievescan
