#pragma once
// Whole-day OLE dates (days since 1899-12-30, as the market-data server hands them out) and the
// date texts of the windows.
#include <string>

namespace swellmark {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const CivilDate&) const = default;
};

// The date of year, month and day with rollover: month 13 is January of the next year, month 0
// December of the year before, day 0 the last day of the month before (DateSerial(2000, 3, 0)
// is 2000-02-29).
double DateSerial(int year, int month, int day);
CivilDate civil_date(double ole_date);
// 0 for Sunday to 6 for Saturday.
int weekday(double ole_date);

// "yy/mm/dd" (the read-outs) and the short date "yyyy/mm/dd".
std::string date_text_yymmdd(double ole_date);
std::string short_date_text(double ole_date);

} // namespace swellmark
