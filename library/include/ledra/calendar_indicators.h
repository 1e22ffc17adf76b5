#pragma once
// Calendar indicators: sequences whose value at a trading-day position is a property of that
// position's date in the library's calendar (the weekday, the day of the month or year, the
// month, the age of the moon), and the number of an instrument's trading day within its week,
// month or year, or of the trading days left in it. Values are whole numbers, exponent 0.
//
// A position without a date (Date 0, before the calendar's first day) is a valid position: the
// day, month and day of the year read 0 there.
#include <ledra/date.h>
#include <ledra/sequence.h>

namespace ledra {

// Fills lazily and keeps what it filled: the values depend on the calendar alone.
class DayOfTerm : public RealSequence {
public:
    DayOfTerm();
    DayOfTerm(const DayOfTerm&) = default;
    ~DayOfTerm() override = default;

    int set_node(int begin, int end) override;

protected:
    virtual int elem(Date d) = 0;

private:
    void fill(int from, int to);
};

class DayOfWeek : public DayOfTerm {
public:
    DayOfWeek() = default;
    DayOfWeek(const DayOfWeek&) = default;

protected:
    int elem(Date d) override;
};

class DayOfMonth : public DayOfTerm {
public:
    DayOfMonth() = default;
    DayOfMonth(const DayOfMonth&) = default;

protected:
    int elem(Date d) override;
};

// 1 on the first of January.
class DayOfYear : public DayOfTerm {
public:
    DayOfYear() = default;
    DayOfYear(const DayOfYear&) = default;

protected:
    int elem(Date d) override;
};

class MonthOfYear : public DayOfTerm {
public:
    MonthOfYear() = default;
    MonthOfYear(const MonthOfYear&) = default;

protected:
    int elem(Date d) override;
};

// The age of the moon in days, 0 to 29, by the traditional almanac approximation.
class MoonAge : public DayOfTerm {
public:
    MoonAge() = default;
    MoonAge(const MoonAge&) = default;

protected:
    int elem(Date d) override;
};

// 1 on the first trading day of x in each term (a term starts where elem does not grow from
// one calendar position to the next); positions before the first term start in x's range lie
// outside the output.
class TradingDayOfTerm : public RealSequence {
public:
    TradingDayOfTerm(RealSequence& x, int n);
    TradingDayOfTerm(const TradingDayOfTerm&) = default;
    ~TradingDayOfTerm() override = default;

    int set_node(int begin, int end) override;

protected:
    virtual int elem(Date d) = 0;

private:
    RealSequence& x_;
};

class TradingDayOfWeek : public TradingDayOfTerm {
public:
    explicit TradingDayOfWeek(RealSequence& x) : TradingDayOfTerm(x, 5) {}
    TradingDayOfWeek(const TradingDayOfWeek&) = default;

protected:
    int elem(Date d) override;
};

class TradingDayOfMonth : public TradingDayOfTerm {
public:
    explicit TradingDayOfMonth(RealSequence& x) : TradingDayOfTerm(x, 23) {}
    TradingDayOfMonth(const TradingDayOfMonth&) = default;

protected:
    int elem(Date d) override;
};

class TradingDayOfYear : public TradingDayOfTerm {
public:
    explicit TradingDayOfYear(RealSequence& x) : TradingDayOfTerm(x, 261) {}
    TradingDayOfYear(const TradingDayOfYear&) = default;

protected:
    int elem(Date d) override;
};

// 1 on the last trading day of x in each term. The last position of x's range only tells
// whether the one before it ends a term, and the last term, which may not be finished, lies
// outside the output.
class TradingDaysLeftInTerm : public RealSequence {
public:
    // n is the length of the term in trading days; the count needs no history, so it is unused.
    TradingDaysLeftInTerm(RealSequence& x, int n);
    TradingDaysLeftInTerm(const TradingDaysLeftInTerm&) = default;
    ~TradingDaysLeftInTerm() override = default;

    int set_node(int begin, int end) override;

protected:
    virtual int elem(Date d) = 0;

private:
    RealSequence& x_;
};

class TradingDaysLeftInWeek : public TradingDaysLeftInTerm {
public:
    explicit TradingDaysLeftInWeek(RealSequence& x) : TradingDaysLeftInTerm(x, 5) {}
    TradingDaysLeftInWeek(const TradingDaysLeftInWeek&) = default;

protected:
    int elem(Date d) override;
};

class TradingDaysLeftInMonth : public TradingDaysLeftInTerm {
public:
    explicit TradingDaysLeftInMonth(RealSequence& x) : TradingDaysLeftInTerm(x, 23) {}
    TradingDaysLeftInMonth(const TradingDaysLeftInMonth&) = default;

protected:
    int elem(Date d) override;
};

class TradingDaysLeftInYear : public TradingDaysLeftInTerm {
public:
    explicit TradingDaysLeftInYear(RealSequence& x) : TradingDaysLeftInTerm(x, 261) {}
    TradingDaysLeftInYear(const TradingDaysLeftInYear&) = default;

protected:
    int elem(Date d) override;
};

} // namespace ledra
