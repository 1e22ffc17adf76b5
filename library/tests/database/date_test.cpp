/*
 * Checks the packed Date and Month values: building them from numbers and text, stepping them by
 * days, months and years, and writing them out. Tables of cases go through expect_date, where a
 * year of 0 stands for the empty date that bad input or an unreachable result must give. Results
 * that are not dates, such as day numbers and names, are compared directly.
 */
#include <ledra/date.h>

#include <gtest/gtest.h>

#include <sstream>

using ledra::Date;
using ledra::Month;

namespace {

// Plain numbers rather than a Date, so that a table can also hold input that Date refuses.
struct Ymd {
    int y, m, d;
};

Date make(Ymd v) { return Date(v.y, v.m, v.d); }

void expect_date(Date got, Ymd want, const std::string& what)
{
    // An expected year of 0 asks only that the result be empty; month and day are then not looked
    // at.
    if (want.y == 0) {
        EXPECT_FALSE(got) << what << " gave " << got;
        return;
    }
    EXPECT_EQ(got, Date(want.y, want.m, want.d)) << what;
    EXPECT_EQ(got.year(), want.y) << what;
}

TEST(DateTest, PackingValidatesAndMapsShortYears)
{
    // Years below 1944 are taken as short: 99 and 105 count from 1900, while 5 becomes 2005. Day 0
    // means the last day of the month, but a day that does not exist, such as 2001-02-29, is
    // refused and not clipped.
    struct Case {
        Ymd in, want;
    } cases[] = {
        {{99, 12, 31}, {1999, 12, 31}}, {{5, 1, 0}, {2005, 1, 31}},     {{105, 1, 5}, {2005, 1, 5}},
        {{2000, 2, 29}, {2000, 2, 29}}, {{1944, 1, 1}, {1944, 1, 1}},   {{2071, 12, 31}, {2071, 12, 31}},
        {{2072, 1, 1}, {0, 0, 0}},      {{1943, 12, 31}, {0, 0, 0}},    {{2001, 2, 29}, {0, 0, 0}},
        {{2000, 13, 1}, {0, 0, 0}},     {{2000, 0, 1}, {0, 0, 0}},      {{2000, 1, -1}, {0, 0, 0}},
    };
    for (const auto& c : cases) expect_date(make(c.in), c.want, std::to_string(c.in.y) + "-" + std::to_string(c.in.m));
    // The day takes the low 5 bits, the month the next 4 and the years since 1944 the rest, here
    // 61 * 512 + 96 + 11 = 31339. The 128 years up to 2071 fill 7 bits. As months start at 1, no
    // real date packs to the 0 of the empty one.
    EXPECT_EQ(Date(2005, 3, 11).value(), ((2005 - 1944) << 9) | (3 << 5) | 11);
    EXPECT_EQ(Date().value(), 0);
}

TEST(DateTest, DayArithmeticRollsAtMostOneMonth)
{
    // A step may cross one month end. From 2001-01-31, 28 days reach February 28, but 29 would
    // reach March and give the empty date, as does leaving the years the type can hold.
    struct Case {
        Ymd from;
        int n;
        bool add;
        Ymd want;
    } cases[] = {
        {{2000, 1, 31}, 1, true, {2000, 2, 1}},   {{1999, 12, 31}, 1, true, {2000, 1, 1}},
        {{2001, 1, 31}, 28, true, {2001, 2, 28}}, {{2001, 1, 31}, 29, true, {0, 0, 0}},
        {{2001, 3, 5}, 5, false, {2001, 2, 28}},  {{2001, 1, 3}, 3, false, {2000, 12, 31}},
        {{2001, 3, 5}, 33, false, {0, 0, 0}},     {{2071, 12, 31}, 1, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Date d = make(c.from);
        expect_date(c.add ? d + c.n : d - c.n, c.want, (c.add ? '+' : '-') + std::to_string(c.n));
    }
    Date d(2000, 2, 28);
    EXPECT_EQ(++d, Date(2000, 2, 29));
    EXPECT_EQ(d += 1, Date(2000, 3, 1));
    EXPECT_EQ(--d, Date(2000, 2, 29));
}

TEST(DateTest, MonthAndYearStepsClipTheDay)
{
    // When the target month is shorter, the day becomes that month's last: January 31 gives
    // February 28. Unlike day steps, month steps may cross several months and a year end.
    expect_date(Date(2001, 1, 31).forward_month(1), {2001, 2, 28}, "forward_month");
    expect_date(Date(2001, 11, 30).forward_month(3), {2002, 2, 28}, "forward_month over year");
    expect_date(Date(2001, 1, 15).backward_month(13), {1999, 12, 15}, "backward_month 13");
    expect_date(Date(2001, 3, 31).backward_month(1), {2001, 2, 28}, "backward_month clip");
    expect_date(Date(2001, 3, 15).backward_month(3), {2000, 12, 15}, "backward_month 3");
    expect_date(Date(2000, 2, 29).forward_year(1), {2001, 2, 28}, "forward_year");
    expect_date(Date(2000, 2, 29).backward_year(4), {1996, 2, 29}, "backward_year");
}

TEST(DateTest, DayNumbers)
{
    // Sunday is 0, so Friday is 5. Day_in_year counts from 1: March 1, 2000 is 31 + 29 + 1 = 61.
    EXPECT_EQ(Date(2000, 1, 2).day_of_week(), 0);
    EXPECT_EQ(Date(2005, 3, 11).day_of_week(), 5);
    EXPECT_EQ(Date(2000, 12, 31) - Date(2000, 1, 1), 365);
    EXPECT_EQ(Date(2001, 3, 1) - Date(2001, 2, 28), 1);
    EXPECT_EQ(Date(2000, 3, 1).day_in_year(), 61);
    EXPECT_EQ(Date(2001, 12, 31).day_in_year(), 365);
    EXPECT_STREQ(Date(2005, 5, 1).month_name3(), "May");
    EXPECT_STREQ(Date().month_name3(), "???");
    EXPECT_EQ(Date(1999, 12, 25).english(), "Dec. 25, 1999");
    EXPECT_EQ(Date(2000, 3, 1).english(), "Mar. 1, 2000");
    EXPECT_EQ(Date().english(), "?");
}

TEST(DateTest, ReaderAcceptsCompactAndSeparatedForms)
{
    // Four digits hold month and day, and the year comes out as 2000. Separated text needs three
    // parts with the same separator, with spaces allowed around it. The last case has a year of
    // 2^32 - 1, which must not wrap into a valid one.
    struct Case {
        const char* text;
        Ymd want;
    } cases[] = {
        {"991231", {1999, 12, 31}},      {"19991231", {1999, 12, 31}}, {"99/12/31", {1999, 12, 31}},
        {"1999-12-31", {1999, 12, 31}},  {"99 / 12 / 31", {1999, 12, 31}}, {"0105", {2000, 1, 5}},
        {"12/31", {0, 0, 0}},            {"abc", {0, 0, 0}},           {"", {0, 0, 0}},
        {"99/12.31", {0, 0, 0}},         {"050230", {0, 0, 0}},        {"4294967295/1/1", {0, 0, 0}},
    };
    for (const auto& c : cases) expect_date(Date(c.text), c.want, c.text);
    // The cast gives the null pointer the type of the texts above, so it goes to the same
    // constructor.
    expect_date(Date(static_cast<const char*>(nullptr)), {0, 0, 0}, "null");
}

TEST(DateTest, MonthReaderAndArithmetic)
{
    struct Case {
        const char* text;
        // Compact months need all six digits: 0512 is refused, while 05/12 is read with a short
        // year.
        int y, m;
    } cases[] = {{"200512", 2005, 12}, {"0512", 0, 0}, {"05/12", 2005, 12}, {"2005-03", 2005, 3}, {"x", 0, 0}};
    for (const auto& c : cases) {
        Month m(c.text);
        if (c.y == 0) {
            EXPECT_FALSE(m) << c.text;
        } else {
            EXPECT_EQ(m, Month(c.y, c.m)) << c.text;
        }
    }
    EXPECT_EQ(Month(2005, 11) + 3, Month(2006, 2));
    EXPECT_EQ(Month(2005, 2) - 3, Month(2004, 11));
    // A negative count steps back, here over two year ends: 14 months before 2005-02 is 2003-12.
    EXPECT_EQ(Month(2005, 2) + -14, Month(2003, 12));
    EXPECT_EQ(Month(2006, 2) - Month(2005, 11), 3);
    EXPECT_EQ(Month(2004, 2).last_day(), Date(2004, 2, 29));
    // A month made from a date keeps its day bits but compares by month only.
    EXPECT_EQ(Month(Date(2005, 3, 11)), Month(2005, 3));
    EXPECT_TRUE(Month(2005, 3) < Month(2005, 4));
}

TEST(DateTest, Writers)
{
    std::ostringstream os;
    // An unusual fill character shows that the writers pad with zeros of their own and leave the
    // stream's fill as it was.
    os.fill('#');
    os << Date(2005, 1, 5) << ' ' << Month(2005, 1) << ' ' << Date() << ' ' << Month();
    EXPECT_EQ(os.str(), "05/01/05 05/01 00/00/00 00/00");
    EXPECT_EQ(os.fill(), '#');
}

} // namespace
