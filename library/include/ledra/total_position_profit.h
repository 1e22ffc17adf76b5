#pragma once
// TotalPositionProfit: the result of a verification run. Computed once per instrument, it adds the
// instrument's equity curve (realised profit, plus the value of the open position on the days the
// profit sequence gives one) to what it holds, counts the winning and losing trades, and can log
// every trade. Its performance text (a few statistic lines, then one line per position) is how the
// search tool hands a result to the charting program, which reads it back with read.
// TotalDaytradeProfit does the same for day trades whose profit is known per day.
#include <ledra/position_profit.h>
#include <ledra/sequence.h>
#include <ledra/total_num_positions.h>

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

namespace ledra {

class TotalPositionProfit : public RealSequence {
public:
    // An empty result without a log: the target of read.
    TotalPositionProfit();
    // log: write every trade to "position_log.lqn" in the current directory (created or
    // truncated). ref, when given, adds its value at each trade's entry to the log lines.
    TotalPositionProfit(PositionProfit& pp, Positioning& p, bool log, RealSequence* ref = nullptr);
    // The copy takes the totals but not the log.
    TotalPositionProfit(const TotalPositionProfit& other);
    ~TotalPositionProfit() override;

    // Returns the number of trades so far.
    int set_node(int begin, int end) override;

    // The series an instrument's profits are taken from (the reference may be null).
    RealSequence* profit_input() const { return profit_; }
    Positioning* positioning_input() const { return p_; }
    RealSequence* reference_input() const { return ref_; }
    // Adds one instrument's profits from the given series, as set_node adds them from the inputs;
    // instrument is the one the log names. A run over several threads computes the inputs of each
    // instrument apart and adds them here in its own order, so the sums come out the same.
    virtual int add_profits(int begin, int end, const RealSequence& profit, const Positioning& p,
                            const RealSequence* ref, const Stock* instrument);

    int num_trades() const { return wins_ + losses_; }
    int wins() const { return wins_; }
    int losses() const { return losses_; }
    float win_sum() const { return win_sum_; }
    float loss_sum() const { return loss_sum_; }
    float net_profit() const { return win_sum_ + loss_sum_; }
    int holding_days() const { return holding_days_; }

    // The largest drop of the equity curve (peak and trough positions) and the longest stretch
    // from a peak to a later position that has not exceeded it; -1 where there is none.
    void get_drawdowns(int& peak, int& trough, int& flat_start, int& flat_end) const;

    // The value part of statistic line k (0 to 6).
    std::ostream& show_statistics(std::ostream& os, int k) const;
    // The statistic lines, after a "Variable value" line when a variable is given.
    std::ostream& show_statistics(std::ostream& os, const float* variable) const;
    using RealSequence::show;
    // The whole text; the holdings, when given, make a third column. Returns -1 when the stream
    // failed, 0 without trades, else the number of position lines.
    int show(std::ostream& os, const TotalNumPositions* positions, const float* variable) const;
    // Rebuilds a result from its text. Returns -1 when the header cannot be read (or gives a trade
    // count without the percent line that splits it), else the number of position lines read;
    // reading stops quietly at the first malformed position line.
    int read(std::istream& is, TotalNumPositions& positions, float* variable);

    // Adds the counters and sums, and the equity curves over the intersection of the ranges.
    TotalPositionProfit& operator+=(const TotalPositionProfit& other);

    // Index of the element with the largest net profit, the first on ties; -1 when count <= 0.
    static int max_profit_elem(const TotalPositionProfit* array, int count);
    static int max_profit_elem(const TotalPositionProfit* const* array, int count);

    // Marks the node filled so that later computations of the network keep its totals.
    void unlock() { set_filled(); }

protected:
    // For the day-trade form: net is the daily net profit.
    TotalPositionProfit(RealSequence& profit, Positioning& p, bool log, RealSequence* ref, int);

    // Empty range (start 8192, end 0), every value 0 and invalid, counters 0; opens the log.
    void init(bool log);

    void count_trade(float profit);
    // The range grows to take in [begin, end) (held to the window); the exponent is the profit's.
    void take_range(int begin, int end, const RealSequence& profit);
    // The instrument the profits belong to, as the log shows it.
    void write_instrument(const Stock* instrument);
    void write_reference(const RealSequence* ref, int pos);

    std::unique_ptr<std::ofstream> log_;
    int wins_ = 0;
    int losses_ = 0;
    float win_sum_ = 0;
    float loss_sum_ = 0;
    int holding_days_ = 0;

    RealSequence* profit_ = nullptr;
    Positioning* p_ = nullptr;
    RealSequence* ref_ = nullptr;

private:
    // 1 after "No trade.", which ends the header; -1 when the line cannot be read.
    int read_header(std::istream& is, float* variable);
    int read_elem(std::istream& is, TotalNumPositions& positions);
    // line: the value part of the "Avg. win / loss" line.
    void split_net(bool have_ratio, float ratio, const std::string& line);
    // Takes the sums from the averages in parentheses; false when they cannot be read.
    bool split_by_averages(const std::string& line, bool have_net, float net);

    // The value part of the "Net profits" line while a text is read.
    std::string written_net_;
};

class TotalDaytradeProfit : public TotalPositionProfit {
public:
    TotalDaytradeProfit(RealSequence& net, Positioning& p, bool log, RealSequence* ref = nullptr);
    TotalDaytradeProfit(const TotalDaytradeProfit&) = default;
    ~TotalDaytradeProfit() override = default;

    // Each valid day with a non-zero trade counts one trade with that day's net profit.
    int add_profits(int begin, int end, const RealSequence& net, const Positioning& p, const RealSequence* ref,
                    const Stock* instrument) override;
};

} // namespace ledra
