// Writes the description of the signal search's test market (`ledra-dbtool build` input), the
// shape of the benchmark's market on a smaller scale: 1,040 weekdays from Monday 2021-01-04, one
// commodity "512" whose contract of every month trades from twelve months before its delivery
// month to its delivery on the 10th (or the weekday before). The closes share one random walk;
// each contract adds a walk of its own that keeps returning to its level, so that the spreads of
// its pairs cross their averages now and then. A contract now and then has a day without trade or
// without record.
#include <chrono>
#include <cmath>
#include <cstdint>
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
    const unsigned wd = weekday(d).c_encoding();
    return wd != 0 && wd != 6;
}

// A fixed sequence, the same on every machine.
struct Random {
    std::uint32_t state = 20210104;
    double uniform() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pair_search_market_description OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    constexpr int Days = 1040;
    std::vector<sys_days> calendar;
    for (sys_days d = sys_days(2021y / January / 4); static_cast<int>(calendar.size()) < Days; d += days(1))
        if (weekday_of(d)) calendar.push_back(d);
    Random random;
    std::vector<double> common(calendar.size());
    double level = 2000;
    for (double& c : common) {
        level += std::round((random.uniform() - 0.5) * 20);
        c = level;
    }

    out << "# Generated test market of the signal search.\n";
    out << "days " << text(calendar.front()) << ' ' << text(calendar.back()) << "\nname 512 Tesbel\n";
    int id = 0;
    for (year_month month = 2021y / January; sys_days(month / 10) <= calendar.back() + months(12);
         month += months(1), ++id) {
        const sys_days first = std::max(sys_days((month - months(12)) / 1), calendar.front());
        sys_days delivery = sys_days(month / 10);
        while (!weekday_of(delivery))
            delivery -= days(1);
        const std::string name = 'C' + std::to_string(id);
        out << "instrument " << name << " 512 " << text(delivery) << " 0 " << text(first) << ' ' << text(delivery)
            << '\n';
        double own = 0;
        for (std::size_t t = 0; t < calendar.size(); ++t) {
            if (calendar[t] < first || calendar[t] > delivery) continue;
            own += (random.uniform() - 0.5) * 16 - own / 8;
            const double u = random.uniform();
            if (u < 0.01) {
                out << "notrade " << name << ' ' << text(calendar[t]) << '\n';
                continue;
            }
            if (u < 0.015) {
                out << "norecord " << name << ' ' << text(calendar[t]) << '\n';
                continue;
            }
            const double close = common[t] + 5 * id + std::round(own);
            out << "price " << name << ' ' << text(calendar[t]) << ' ' << close << ' ' << close + 3 << ' ' << close - 3
                << ' ' << close << ' ' << 100 + id << '\n';
        }
    }
    return out ? 0 : 1;
}
