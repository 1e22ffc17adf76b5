#pragma once
// The generated test market (futures_market_description.cpp) as the tests see it.
#include <ledra/date.h>
#include <ledra/stock.h>

#include <memory>

namespace market {

// Day t of the market (t = 0 on Monday 2025-01-06).
int day(ledra::Date date);
int pos(ledra::Date date);
// The "512" contract of delivery month k from 2025-01: close 1000 + 10k + t.
int month_index(int year, int month);
double close512(int year, int month, ledra::Date date);
// A date in the delivery month, which selects the contract of that month.
inline ledra::Date delivery(int year, int month) {
    return ledra::Date(year, month, 1);
}
// The contract read over the whole window; null when it cannot be selected or read.
std::unique_ptr<ledra::Stock> contract(const char* code, ledra::Date delivery);

// X: contract 2026-01 closes 50 lower from X to X + 4 (X + 5 is Monday 2025-06-23).
inline const ledra::Date X(2025, 6, 16);
inline const ledra::Date X5(2025, 6, 23);

} // namespace market
