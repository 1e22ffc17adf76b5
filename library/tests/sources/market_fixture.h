#pragma once
// The market every test of this folder reads (market.desc, built by `ledra-dbtool build`): a full
// ring of 8192 weekdays ending on Friday 2005-12-30 (position 8191; position 8187 is Monday
// 2005-12-26), spot instruments laid out for the price sources, and the futures code 9901 with
// three overlapping contracts:
//
//   March (05/03/11)      first 8000  last 8100  close 100
//   June (05/06/10)       first 8050  last 8150  close 103 (no trade at 8130)
//   September (05/09/09)  first 8090  last 8191  close 110
//
// Code 9902 has one contract whose first day is position 0; 1005 trades every day from 8000
// except 8150 to 8169; 1010 to 1017 each have one ex-rights day in a run of eight traded days.
// Switching to another database (an empty index) is possible for a test and undone at its end.
#include <ledra/date.h>
#include <ledra/sequence.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace srctest {

inline constexpr int march_first = 8000, march_last = 8100;
inline constexpr int june_first = 8050, june_last = 8150, june_untraded = 8130;
inline constexpr int september_first = 8090;

ledra::Date march();
ledra::Date june();
ledra::Date september();

// Makes a database with the same calendar and no instruments the library's database while it
// lives.
class EmptyIndex {
public:
    EmptyIndex();
    ~EmptyIndex();
    EmptyIndex(const EmptyIndex&) = delete;
    EmptyIndex& operator=(const EmptyIndex&) = delete;
};

// An input series with fixed values: `gap` marks an invalid position.
inline constexpr float gap = -1e30f;

class Series : public ledra::RealSequence {
public:
    Series(int first, const std::vector<float>& values) {
        begin_ = first;
        end_ = first + static_cast<int>(values.size());
        exp_ = -1;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == gap) continue;
            values_[first + i] = values[i];
            invalid_[first + i] = 0;
        }
    }
    int set_node(int, int) override { return 0; }
};

// A sequence's values over [from, from + n), gap where invalid or outside its range.
std::vector<float> values(const ledra::RealSequence& s, int from, int n);

} // namespace srctest
