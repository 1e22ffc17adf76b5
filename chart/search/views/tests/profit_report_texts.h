#pragma once
// Performance texts as the search tool writes them, and a silent document host, for the report
// tests.
#include "search/profit_curve_doc.h"

#include <map>
#include <sstream>
#include <string>

namespace chart::test {

// One curve: the statistic header of `trades` trades (wins of +win, losses of -loss) and one
// line per position; the value, or "*" where the map has none between first and last.
inline std::string CurveText(int wins, float win, int losses, float loss, const std::map<int, float>& values,
                             const char* variable = nullptr) {
    std::ostringstream os;
    if (variable) os << "Variable value      " << variable << '\n';
    const int trades = wins + losses;
    if (trades == 0) {
        os << "No trade.\n";
        return os.str();
    }
    const float net = wins * win - losses * loss;
    os << "Total trades        " << trades << '\n'
       << "Net profits         " << net << " (" << net / trades << "/trade)\n"
       << "Percent winners     " << 100 * wins / trades << "%\n"
       << "Avg. win / loss     " << (losses ? win / loss : 0) << " (" << win << "/" << -loss << ")\n"
       << "Maximum drawdown    0\n"
       << "Flat days           0\n"
       << "Avg. trading days   1\n";
    for (const auto& [position, value] : values)
        os << position << '\t' << value << "\t1\n";
    return os.str();
}

// Answers OK and chooses nothing.
struct NullReportHost : ProfitCurveHost {
    platform::MbAnswer Ask(const std::string&, platform::MbButtons, platform::MbIcon, int) override {
        return platform::MbAnswer::Ok;
    }
    std::optional<std::vector<std::string>> ChooseReports() override { return std::nullopt; }
    void DocumentChanged() override {}
};

inline std::map<int, float> Line(int first, int last, float from, float to) {
    std::map<int, float> values;
    for (int p = first; p <= last; ++p)
        values[p] = last == first ? from : from + (to - from) * (p - first) / (last - first);
    return values;
}

} // namespace chart::test
