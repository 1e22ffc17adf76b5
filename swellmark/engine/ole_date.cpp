/*
 * Converts between OLE day numbers and calendar dates with integer arithmetic on days counted from
 * 1970-01-01, shifted by the OLE epoch. Date numbers are floored before use, so a time of day is
 * dropped.
 */
#include "engine/ole_date.h"

#include <cmath>
#include <cstdio>

namespace swellmark {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
long long days_from_civil(long long y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Taking 399 off a negative year makes the truncating division round down: year −1 falls in
    // era −1.
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civil_from_days(long long z) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula above: day 31 of the March-based year gives mp 1, so April 1.
    long long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// 1899-12-30, day 0 of the OLE dates, counted from 1970-01-01.
const long long OleEpoch = days_from_civil(1899, 12, 30);

long long whole_days(double ole_date) {
    return static_cast<long long>(std::floor(ole_date));
}

} // namespace

double DateSerial(int year, int month, int day) {
    // Month 0 of 2000 gives year 1999 here and month 12 below.
    long long y = year + static_cast<long long>(std::floor((month - 1) / 12.0));
    int m = ((month - 1) % 12 + 12) % 12 + 1;
    return static_cast<double>(days_from_civil(y, m, 1) - OleEpoch + (day - 1));
}

CivilDate civil_date(double ole_date) {
    return civil_from_days(whole_days(ole_date) + OleEpoch);
}

// The second modulo keeps days before the epoch in range: day −7 gives −1, then 6, Saturday.
int weekday(double ole_date) {
    // Day 0 was a Saturday.
    return static_cast<int>(((whole_days(ole_date) + 6) % 7 + 7) % 7);
}

std::string date_text_yymmdd(double ole_date) {
    CivilDate d = civil_date(ole_date);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", ((d.year % 100) + 100) % 100, d.month, d.day);
    return text;
}

std::string short_date_text(double ole_date) {
    CivilDate d = civil_date(ole_date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", d.year, d.month, d.day);
    return text;
}

} // namespace swellmark
