#pragma once
// DualFuturesIterator: walks every ordered pair of index records whose terms overlap within a
// window, asks the filters of a derived class whether a record and a pair are wanted, reads both
// over their common term and hands them to foreach. DualFuturesSearcher prints the days on which
// the positioning a derived class builds for a pair holds a position.
#include <ledra/date.h>
#include <ledra/sequence.h>
#include <ledra/stock.h>

namespace ledra {

class PriceSequence;

class DualFuturesIterator {
public:
    DualFuturesIterator() : DualFuturesIterator(0, Stock::Days) {}
    DualFuturesIterator(int from, int to);
    DualFuturesIterator(const DualFuturesIterator&) = default;
    DualFuturesIterator& operator=(const DualFuturesIterator&) = default;

    // Non-zero when the pair is wanted.
    virtual int is_matching(const Stock& first, const Stock& second) = 0;
    // Non-zero when the record may be a first leg at all.
    virtual int is_matching(const Stock& first) = 0;
    // Both contracts read over [from, to): a negative result stops the walk, a positive one is
    // added to the total.
    virtual int foreach (Stock& first, Stock & second, int from, int to) = 0;
    virtual void end_of_iteration(int total);
    // Declared after the operations above so that they keep the first places of the table of
    // virtual functions, which derived programs rely on.
    virtual ~DualFuturesIterator() = default;

    int begin() const { return begin_; }
    int end() const { return end_; }
    // The total of the foreach results, or -1 when one of them failed.
    int doall();

private:
    int begin_;
    int end_;
    Date first_date_;
    Date last_date_;
};

class DualFuturesSearcher : public DualFuturesIterator {
public:
    DualFuturesSearcher() : DualFuturesSearcher(0, Stock::Days) {}
    DualFuturesSearcher(int from, int to) : DualFuturesIterator(from, to) {}
    DualFuturesSearcher(const DualFuturesSearcher&) = default;
    DualFuturesSearcher& operator=(const DualFuturesSearcher&) = default;

    int foreach (Stock& first, Stock & second, int from, int to) override;
    void end_of_iteration(int total) override;

    // The positions for a pair, owned by the caller; null when there is nothing to show.
    virtual Positioning* set_positioning(Stock& first, Stock& second, int from, int to) = 0;
    // Writes the days with a position to standard output; -1 when the output failed.
    virtual int show_positioning(const Positioning& positioning, const Stock& first, const Stock& second);
    // -1: no trading cost known.
    virtual int set_trading_cost(PriceSequence& prices, float& cost, const Stock& first, const Stock& second);
};

} // namespace ledra
