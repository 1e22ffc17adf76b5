/*
 * Turns the dates of positions into calendar numbers, and counts trading days from the start of a
 * term or back from its end. The set_node methods walk the positions and call elem, which the
 * concrete classes define, to get the number of one date. Plain date numbers depend only on the
 * position, so they are kept between calls, while the counts are rebuilt from the input's range
 * each time.
 */
#include <ledra/calendar_indicators.h>
#include <ledra/stock.h>

namespace ledra {

namespace {

// The month-indexed tables read 0 for month 0, the month of a position without a date.
int day_of_month(Date d)
{
    return d.month() == 0 ? 0 : d.day();
}

int day_of_year(Date d)
{
    return d.month() == 0 ? 0 : d.day_in_year();
}

// Size itself is allowed, because the result also serves as an exclusive end.
int clamp_position(int p)
{
    if (p < 0) return 0;
    return p > RealSequence::Size ? RealSequence::Size : p;
}

} // namespace

// DayOfTerm

DayOfTerm::DayOfTerm()
{
    begin_ = -1;
    end_ = -1;
    exp_ = 0;
}

// Computes only what earlier calls have not covered, keeping [begin_, end_) in one piece. After
// 100 to 200, a request for 300 to 400 fills 200 to 400, gap included.
int DayOfTerm::set_node(int begin, int end)
{
    begin = clamp_position(begin);
    end = clamp_position(end);
    if (begin_ < 0) begin_ = end_ = end;
    if (begin < begin_) {
        fill(begin, begin_);
        begin_ = begin;
    }
    if (end_ < end) {
        fill(end_, end);
        end_ = end;
    }
    exp_ = 0;
    return 0;
}

void DayOfTerm::fill(int from, int to)
{
    for (int i = from; i < to; ++i) {
        values_[i] = static_cast<float>(elem(Stock::date(i)));
        invalid_[i] = 0;
    }
}

int DayOfWeek::elem(Date d)
{
    return d.day_of_week();
}

int DayOfMonth::elem(Date d)
{
    return day_of_month(d);
}

int DayOfYear::elem(Date d)
{
    return day_of_year(d);
}

int MonthOfYear::elem(Date d)
{
    return d.month();
}

int MoonAge::elem(Date d)
{
    // Indexed by the four month bits; month 0 (no date) and the unused values 13 to 15 add 0.
    static const int month_offset[16] = {0, 0, 2, 0, 2, 2, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0};
    // The age moves on 210/19, about 11 days, a year and repeats every 19 years, since 210 is a
    // multiple of 30. For 1 January 2000: 54600 / 19 = 2873, plus 0 and 1, modulo 30 gives 24.
    return ((d.year() - 1740) * 210 / 19 + month_offset[d.month()] + d.day()) % 30;
}

// TradingDayOfTerm

TradingDayOfTerm::TradingDayOfTerm(RealSequence& x, int n) : x_(x)
{
    depends_on(x, n);
}

int TradingDayOfTerm::set_node(int, int)
{
    begin_ = x_.begin();
    end_ = x_.end();
    exp_ = 0;
    copy_invalid_flags(x_);
    const int from = begin_;
    const int to = end_;
    bool started = false;
    int count = 0;
    int previous = from < to ? elem(Stock::date(from)) : 0;
    for (int i = from + 1; i < to; ++i) {
        const int current = elem(Stock::date(i));
        // A number that fails to rise marks a new term; equality counts too, as when one Wednesday
        // follows another. Days before the first such change are cut off, since their term's start
        // is not in the range. Weekdays 3, 4, 5, 1, 2 give 1, 2 for the last two.
        if (current <= previous) {
            count = 0;
            if (!started) {
                started = true;
                begin_ = i;
            }
        }
        previous = current;
        if (started && x_.is_valid(i)) values_[i] = static_cast<float>(++count);
    }
    if (!started) begin_ = end_;
    return 0;
}

int TradingDayOfWeek::elem(Date d)
{
    return d.day_of_week();
}

int TradingDayOfMonth::elem(Date d)
{
    return day_of_month(d);
}

int TradingDayOfYear::elem(Date d)
{
    return day_of_year(d);
}

// TradingDaysLeftInTerm

TradingDaysLeftInTerm::TradingDaysLeftInTerm(RealSequence& x, int) : x_(x)
{
    depends_on(x, 0);
}

int TradingDaysLeftInTerm::set_node(int, int)
{
    begin_ = x_.begin();
    end_ = x_.end();
    exp_ = 0;
    copy_invalid_flags(x_);
    // The last position only serves to compare with the one before it, so fewer than two positions
    // give no result.
    --end_;
    if (begin_ >= end_) return -1;
    const int from = begin_;
    bool ended = false;
    int count = 0;
    int next = elem(Stock::date(end_));
    for (int i = end_ - 1; i >= from; --i) {
        const int current = elem(Stock::date(i));
        // Walking backwards, a number not below the next day's marks the last day of a term, which
        // counts as 1. The unfinished term at the end is cut off: weekdays 3, 4, 5, 1, 2 give 3,
        // 2, 1 for the first three.
        if (current >= next) {
            count = 0;
            if (!ended) {
                ended = true;
                end_ = i + 1;
            }
        }
        next = current;
        if (ended && x_.is_valid(i)) values_[i] = static_cast<float>(++count);
    }
    if (!ended) end_ = begin_;
    return 0;
}

int TradingDaysLeftInWeek::elem(Date d)
{
    return d.day_of_week();
}

int TradingDaysLeftInMonth::elem(Date d)
{
    return day_of_month(d);
}

int TradingDaysLeftInYear::elem(Date d)
{
    return day_of_year(d);
}

} // namespace ledra
