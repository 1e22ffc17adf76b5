// Writes the description of the test market of the spread engine (`ledra-dbtool build` input):
// 300 weekdays from Monday 2025-01-06 to Friday 2026-02-27 (day t = 0 ... 299).
// - "512": one contract per delivery month 2025-01 ... 2026-10 (contract k delivers in month k
//   from 2025-01), listed on the first weekday eight months before its delivery month (or on the
//   first day), delivering and last traded on the 10th (or the weekday before). Open and
//   close 1000 + 10k + t, high close + 2, low close - 2, volume 100 + k.
//   Contract Q (2025-07) has no trade on 2025-03-04 and no record on 2025-03-11; contract J
//   (2026-01) closes 50 lower from X = 2025-06-16 to 2025-06-20.
// - "513": contracts of the even months 2025-06 ... 2025-12, close 2000.5 + 10k + t.
// - "514": one contract (2025-12) whose close on 2025-06-02 is 1234.1.
// - spot "1001": close 500 on the first five days.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

std::string text(sys_days d) {
    year_month_day ymd(d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buffer;
}

bool weekday_of(sys_days d) {
    unsigned wd = weekday(d).c_encoding();
    return wd != 0 && wd != 6;
}

sys_days first_weekday(year_month ym) {
    sys_days d(ym / 1);
    while (!weekday_of(d))
        d += days(1);
    return d;
}

sys_days tenth(year_month ym) {
    sys_days d(ym / 10);
    while (!weekday_of(d))
        d -= days(1);
    return d;
}

struct Contract {
    std::string id;
    std::string code;
    year_month month;
    double base;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: futures_market_description OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    const sys_days start(2025y / January / 6), last(2026y / February / 27);
    std::vector<sys_days> calendar;
    for (sys_days d = start; d <= last; d += days(1))
        if (weekday_of(d)) calendar.push_back(d);

    out << "# Generated test market of the spread engine.\n";
    out << "days " << text(start) << ' ' << text(last) << '\n';
    out << "name 512 Tesbel\nname 513 Orvane\nname 514 Kessia\nname 1001 Maruko Index\n";

    std::vector<Contract> contracts;
    for (int k = 0; k < 22; ++k)
        contracts.push_back({'F' + std::to_string(k), "512", year_month(2025y / January) + months(k), 1000.0 + 10 * k});
    for (int k = 5; k < 12; k += 2)
        contracts.push_back({'G' + std::to_string(k), "513", year_month(2025y / January) + months(k), 2000.5 + 10 * k});
    contracts.push_back({"H", "514", 2025y / December, 1200});

    const sys_days x(2025y / June / 16);
    for (const Contract& c : contracts) {
        sys_days first = std::max(first_weekday(c.month - months(8)), start);
        sys_days delivery = tenth(c.month);
        out << "instrument " << c.id << ' ' << c.code << ' ' << text(delivery) << " 0 " << text(first) << ' '
            << text(delivery) << '\n';
        for (int t = 0; t < int(calendar.size()); ++t) {
            sys_days d = calendar[t];
            if (d < first || d > delivery) continue;
            if (c.id == "F6" && d == sys_days(2025y / March / 4)) {
                out << "notrade F6 " << text(d) << '\n';
                continue;
            }
            if (c.id == "F6" && d == sys_days(2025y / March / 11)) {
                out << "norecord F6 " << text(d) << '\n';
                continue;
            }
            double close = c.base + t;
            if (c.id == "F12" && d >= x && d < x + days(5)) close -= 50;
            if (c.id == "H" && d == sys_days(2025y / June / 2)) close = 1234.1;
            out << "price " << c.id << ' ' << text(d) << ' ' << close << ' ' << close + 2 << ' ' << close - 2 << ' '
                << close << ' ' << 100 + (&c - contracts.data()) << '\n';
        }
    }
    out << "instrument S 1001 0 0 " << text(start) << " 0\n";
    for (int t = 0; t < 5; ++t)
        out << "price S " << text(calendar[t]) << " 500 501 499 500 10\n";
    return out ? 0 : 1;
}
