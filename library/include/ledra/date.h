/*
 * Packs a calendar day or a contract month into 16 bits, so that values can be ordered by
 * comparing integers and stored as they are. Date compares the whole word; Month holds the same
 * word but compares only its year and month bits. Steps by a number of days or months go through
 * operator+ and operator-, on which the compound and prefix operators are built. Distances between
 * two days are taken through absday, since packed words are not evenly spaced.
 */
#pragma once
// Dates and contract months as one packed 16-bit word, the on-disk form as well:
// bits 15-9 year - 1944, bits 8-5 month, bits 4-0 day. 0 means "no date".
#include <cstdint>
#include <iosfwd>
#include <string>

namespace ledra {

class Date {
public:
    constexpr Date() = default;
    Date(int year, int month, int day);
    explicit Date(const std::int64_t& time);
    explicit Date(const char* text);

    // Takes the word as it is, with no check that month and day form a real date.
    static constexpr Date from_value(std::uint16_t v)
    {
        Date d;
        d.value_ = v;
        return d;
    }
    static Date today();

    constexpr std::uint16_t value() const { return value_; }
    explicit constexpr operator bool() const { return value_ != 0; }
    constexpr bool operator!() const { return value_ == 0; }
    Date invalidate()
    {
        value_ = 0;
        return *this;
    }

    // Seven bits of year reach from 1944 to 2071. No date gives year 1944, month 0 and day 0, so
    // test for it first.
    constexpr int year() const { return (value_ >> 9) + 1944; }
    constexpr int month() const { return (value_ >> 5) & 15; }
    constexpr int day() const { return value_ & 31; }

    friend constexpr bool operator==(Date a, Date b) { return a.value_ == b.value_; }
    friend constexpr bool operator!=(Date a, Date b) { return a.value_ != b.value_; }
    // The year sits in the highest bits and the day in the lowest, so integer order is calendar
    // order: 2000-03-01 is 56 * 512 + 3 * 32 + 1 = 28769. No date sorts before every real one.
    friend constexpr bool operator<(Date a, Date b) { return a.value_ < b.value_; }
    friend constexpr bool operator<=(Date a, Date b) { return a.value_ <= b.value_; }
    friend constexpr bool operator>(Date a, Date b) { return a.value_ > b.value_; }
    friend constexpr bool operator>=(Date a, Date b) { return a.value_ >= b.value_; }

    Date operator+(int n) const;
    Date operator-(int n) const;
    int operator-(const Date& other) const { return absday() - other.absday(); }
    // The result is a copy, not a reference: a further change chained onto it leaves this object
    // alone.
    Date operator+=(int n) { return *this = *this + n; }
    Date operator-=(int n) { return *this = *this - n; }
    Date operator++() { return *this += 1; }
    Date operator--() { return *this -= 1; }

    Date forward_year(int n) const;
    // Relies on forward_year taking negative counts.
    Date backward_year(int n) const { return forward_year(-n); }
    Date forward_month(int n) const;
    Date backward_month(int n) const;

    int absday() const;
    int day_of_week() const;
    int day_in_year() const;
    const char* month_name3() const;
    // "Mar. 1, 2000"; "?" for no date. A fresh string per call.
    std::string english() const;

    static const int lastday_table[13];

protected:
    static int last_day(int year, int month);

private:
    std::uint16_t value_ = 0;
};

class Month {
public:
    constexpr Month() = default;
    Month(int year, int month) : value_(Date(year, month, 1).value()) {}
    // Keeps the day bits of the date, so date() gives that same day back, not the 1st.
    Month(const Date& date) : value_(date.value()) {}
    explicit Month(const char* text);

    constexpr std::uint16_t value() const { return value_; }
    Date date() const { return Date::from_value(value_); }
    explicit constexpr operator bool() const { return value_ != 0; }
    constexpr bool operator!() const { return value_ == 0; }
    constexpr int year() const { return (value_ >> 9) + 1944; }
    constexpr int month() const { return (value_ >> 5) & 15; }

    // The shift drops the day: 2000-03-01 (28769) and 2000-03-15 (28783) both give 899 and are
    // equal months, though their value() differs.
    friend bool operator==(Month a, Month b) { return (a.value_ >> 5) == (b.value_ >> 5); }
    friend bool operator!=(Month a, Month b) { return !(a == b); }
    friend bool operator<(Month a, Month b) { return (a.value_ >> 5) < (b.value_ >> 5); }
    friend bool operator<=(Month a, Month b) { return (a.value_ >> 5) <= (b.value_ >> 5); }
    friend bool operator>(Month a, Month b) { return (a.value_ >> 5) > (b.value_ >> 5); }
    friend bool operator>=(Month a, Month b) { return (a.value_ >> 5) >= (b.value_ >> 5); }

    Month operator+(int n) const;
    Month operator-(int n) const;
    // Whole months, days ignored: February 2001 less November 2000 is 12 * 1 + (2 - 11) = 3.
    int operator-(const Month& other) const { return 12 * (year() - other.year()) + (month() - other.month()); }
    Month operator+=(int n) { return *this = *this + n; }
    Month operator-=(int n) { return *this = *this - n; }
    Month operator++() { return *this += 1; }
    Month operator--() { return *this -= 1; }

    Date last_day() const;

private:
    std::uint16_t value_ = 0;
};

std::ostream& operator<<(std::ostream& os, Date d);
std::ostream& operator<<(std::ostream& os, Month m);
std::istream& operator>>(std::istream& is, Date& d);
std::istream& operator>>(std::istream& is, Month& m);

} // namespace ledra
