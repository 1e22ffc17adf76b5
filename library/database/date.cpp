/*
 * Validates, calculates, parses and prints calendar days held as one packed 16-bit number, along
 * with year-month values. Text constructors hand their input to the stream readers, which split it
 * into numbers and pass these to the numeric constructors, where range checks happen. Arithmetic
 * unpacks year, month and day, adjusts them and builds a new value through the same checks, so a
 * result out of range comes out empty. Errors travel as empty values rather than exceptions, so
 * callers test the result.
 */
#include <ledra/date.h>

#include <algorithm>
#include <ctime>
#include <istream>
#include <ostream>
#include <sstream>

namespace ledra {

const int Date::lastday_table[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

constexpr std::uint16_t pack(int year, int month, int day)
{
    // Seven bits of year offset, four of month and five of day: 2024-03-15 gives 80<<9 | 3<<5 | 15
    // = 41071. The year sits highest, so packed values sort by date, and no valid date packs to
    // zero.
    return static_cast<std::uint16_t>(((year - 1944) << 9) | (month << 5) | day);
}

const char* const month_names[13] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

int Date::last_day(int year, int month)
{
    if (month < 1 || month > 12) return 0;
    // Dividing by 4 is enough because 2000 is a leap year and Date accepts only 1944 to 2071.
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    return lastday_table[month];
}

Date::Date(int year, int month, int day)
{
    // Short years: 24 becomes 2024, 50 becomes 1950, and 124 becomes 2024.
    if (year < 50)
        year += 2000;
    else if (year < 200)
        year += 1900;
    if (year < 1944 || year > 2071 || month < 1 || month > 12 || day < 0) return;
    int last = last_day(year, month);
    // Day 0 asks for the month's last day; Month::last_day() relies on this.
    if (day == 0) day = last;
    if (day > last) return;
    value_ = pack(year, month, day);
}

Date::Date(const std::int64_t& time)
{
    std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    // The day depends on the process's local time zone.
    if (localtime_r(&t, &tm)) *this = Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

Date::Date(const char* text)
{
    if (!text || !*text) return;
    std::istringstream is(text);
    is >> *this;
}

Date Date::today() { return Date(static_cast<std::int64_t>(std::time(nullptr))); }

Date Date::operator+(int n) const
{
    if (!value_) return Date();
    int y = year(), m = month(), s = day() + n;
    int len = last_day(y, m);
    if (s <= len) return Date(y, m, s);
    s -= len;
    if (++m > 12) {
        m = 1;
        ++y;
    }
    // Only one month boundary is crossed: 2024-01-31 plus 29 gives February 29, but plus 30 gives
    // an empty date.
    if (s > last_day(y, m)) return Date();
    return Date(y, m, s);
}

Date Date::operator-(int n) const
{
    if (!value_) return Date();
    int y = year(), m = month(), s = day() - n;
    if (s >= 1) return Date(y, m, s);
    if (--m < 1) {
        m = 12;
        --y;
    }
    s += last_day(y, m);
    if (s < 1) return Date();
    return Date(y, m, s);
}

Date Date::forward_year(int n) const
{
    if (!value_) return Date();
    int y = year() + n;
    // Clamping keeps February 29 valid in a common year, where it becomes February 28.
    int d = std::min(day(), last_day(y, month()));
    return Date(y, month(), d);
}

Date Date::forward_month(int n) const
{
    if (!value_) return Date();
    int k = month() - 1 + n;
    int y = year() + k / 12, m = k % 12 + 1;
    return Date(y, m, std::min(day(), last_day(y, m)));
}

Date Date::backward_month(int n) const
{
    if (!value_) return Date();
    int y = year(), m = month() - n;
    if (m < 1) {
        // Rounds up the years to borrow: January 2024 less 13 months has m = -12, so two years go
        // and m becomes 12, December 2022.
        y -= (1 - m + 11) / 12;
        m = 12 - ((-m) % 12);
    }
    return Date(y, m, std::min(day(), last_day(y, m)));
}

int Date::absday() const
{
    int y = year(), m = month();
    int Y, M;
    // January and February count as months of the previous year, putting the leap day last. The
    // result serves for differences between dates, not as a day count from a known epoch.
    if (m <= 2) {
        Y = y - 1;
        M = m + 13;
    } else {
        Y = y;
        M = m + 1;
    }
    return static_cast<int>(Y * 365.25) + static_cast<int>(M * 30.6) + day();
}

int Date::day_of_week() const
{
    int y = year(), m = month();
    int Y, M;
    if (m <= 2) {
        Y = y - 1;
        M = m + 12;
    } else {
        Y = y;
        M = m;
    }
    // Sunday is 0: 2024-03-15 sums to 2539, and 2539 % 7 = 5, Friday.
    return (day() + (13 * M + 8) / 5 + Y + Y / 4 - Y / 100 + Y / 400) % 7;
}

int Date::day_in_year() const
{
    static const int before[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int m = month();
    if (m < 1 || m > 12) return day();
    int n = day() + before[m];
    if (m >= 3 && year() % 4 == 0) ++n;
    return n;
}

const char* Date::month_name3() const
{
    int m = month();
    return m >= 1 && m <= 12 ? month_names[m] : month_names[0];
}

std::string Date::english() const
{
    if (!value_) return "?";
    std::ostringstream os;
    os << month_name3() << ". " << day() << ", " << year();
    return os.str();
}

Month::Month(const char* text)
{
    if (!text || !*text) return;
    std::istringstream is(text);
    is >> *this;
}

Month Month::operator+(int n) const
{
    // Negative counts go to the opposite operator, so the division below doesn't see a negative
    // count.
    if (n < 0) return *this - (-n);
    int k = month() - 1 + n;
    return Month(year() + k / 12, k % 12 + 1);
}

Month Month::operator-(int n) const
{
    if (n < 0) return *this + (-n);
    int y = year(), m = month() - n;
    if (m < 1) {
        y -= (1 - m + 11) / 12;
        m = 12 - ((-m) % 12);
    }
    return Month(y, m);
}

Date Month::last_day() const { return Date(year(), month(), 0); }

namespace {

void write2(std::ostream& os, int v)
{
    // Width resets after each number written, so it is set every time; the zero fill comes from
    // the caller, which restores it.
    os.width(2);
    os << v;
}

} // namespace

std::ostream& operator<<(std::ostream& os, Date d)
{
    char fill = os.fill('0');
    if (!d) {
        os << "00/00/00";
    } else {
        write2(os, d.year() % 100);
        os << '/';
        write2(os, d.month());
        os << '/';
        write2(os, d.day());
    }
    os.fill(fill);
    return os;
}

std::ostream& operator<<(std::ostream& os, Month m)
{
    char fill = os.fill('0');
    if (!m) {
        os << "00/00";
    } else {
        write2(os, m.year() % 100);
        os << '/';
        write2(os, m.month());
    }
    os.fill(fill);
    return os;
}

std::istream& operator>>(std::istream& is, Date& d)
{
    d = Date();
    unsigned a = 0;
    if (!(is >> std::dec >> a)) return is;
    unsigned y = a;
    // Undelimited input: 20240315 and 240315 both split from the right. Values 100 to 1299 are
    // year 00 without its leading zeros, so 315 is 2000-03-15.
    if (a > 9999 || (a >= 100 && a <= 1299)) {
        unsigned day = a % 100, month = (a / 100) % 100;
        y = a / 10000;
        // A compact day of 0 is not taken as month end, though the separated form 2024/2/0 does
        // yield February 29.
        if (day != 0) {
            Date compact(static_cast<int>(y), static_cast<int>(month), static_cast<int>(day));
            if (compact) {
                d = compact;
                return is;
            }
        }
    }
    char c1 = 0, c2 = 0;
    unsigned month = 0, day = 0;
    is >> c1 >> month >> c2 >> day;
    // A wrong separator leaves d empty without setting the stream's fail state, so success needs
    // both checked.
    if (!is || (c1 != '/' && c1 != '-') || (c2 != '/' && c2 != '-')) return is;
    if (y > 9999 || month > 99 || day > 99) return is;
    d = Date(static_cast<int>(y), static_cast<int>(month), static_cast<int>(day));
    return is;
}

std::istream& operator>>(std::istream& is, Month& m)
{
    m = Month();
    unsigned a = 0;
    if (!(is >> std::dec >> a)) return is;
    unsigned y = a;
    // Only values from 9000 up are split, as 202403 into 2024 and 3; smaller ones are a year
    // awaiting a separator.
    if (a > 8999) {
        y = a / 100;
        Month compact(static_cast<int>(y), static_cast<int>(a % 100));
        if (compact) {
            m = compact;
            return is;
        }
    }
    char c = 0;
    unsigned month = 0;
    is >> c >> month;
    if (!is || (c != '/' && c != '-')) return is;
    if (y > 9999 || month > 99) return is;
    m = Month(static_cast<int>(y), static_cast<int>(month));
    return is;
}

} // namespace ledra
