/*
 * Fills a list with the contract months of one code in one of three ways: straight from the loaded
 * tables, by the contracts whose traded span covers a date, or as the chain of farthest contracts
 * over a range of positions. Each setter stores the code and clears the months before its checks,
 * so a rejected request leaves an empty list. The date and range paths read the contracts
 * themselves and cut them to their first and last traded day.
 */
#include "delivery_time_list.h"

#include "code_tables.h"
#include "stock_hiashi_data.h"

#include <ledra/stock.h>

#include <algorithm>
#include <memory>

namespace morvid {

namespace {

// Reads the contract of the code delivering in the month; invalid when there is none.
StockHolder ReadContract(std::int32_t code, ledra::Date month) {
    StockHolder stock;
    stock->ReadDays(MakeStockProperty(ContractOpenValue(code, month)), 0, ledra::Stock::Days);
    return stock;
}

} // namespace

void PDeliveryTimeList::SetCode(std::int32_t code) {
    code_ = code;
    months_.clear();
    const auto& table = code_tables().contract_months();
    auto it = table.find(static_cast<std::uint16_t>(code));
    // The lookup key is cut to 16 bits, so 65537 would find the months of code 1; comparing the
    // code with its low half rejects that.
    if (code == OpenValueCode(code) && it != table.end()) months_ = it->second;
}

void PDeliveryTimeList::SetCodeForDate(std::int32_t code, ledra::Date date) {
    code_ = code;
    months_.clear();
    if (!IsFuturesCode(code)) return;
    ledra::Date deliveries[12];
    ledra::Date latest_first, next_first;
    const int n = ledra::Stock::collect_delivery_dates(deliveries, 12, latest_first, next_first,
                                                       OpenValueToStockCode(code), 0, date);
    for (int i = 0; i < std::min(n, 12); ++i) {
        if (!deliveries[i]) continue; // the listing without delivery
        const ledra::Date month(deliveries[i].year(), deliveries[i].month(), 1);
        const StockHolder stock = ReadContract(code, month);
        if (*stock && stock->view().begin() >= 0 && stock->view().end() >= 0) months_.push_back(month);
    }
    std::sort(months_.begin(), months_.end());
    // Runs backwards because GetTradedDates(i) looks into months_ itself: erasing at i moves only
    // entries already tested. It also needs code_, set above.
    for (int i = static_cast<int>(months_.size()) - 1; i >= 0; --i) {
        ledra::Date first, last;
        // A month without traded days has no term in which the date could lie.
        if (!GetTradedDates(i, first, last) || date < first || date > last) months_.erase(months_.begin() + i);
    }
}

void PDeliveryTimeList::SetCodeForRange(std::int32_t code, int first, int last) {
    code_ = code;
    months_.clear();
    if (first > last) return;
    first = std::max(first, 0);
    last = std::min(last, ledra::Stock::Days - 1);
    const auto& table = code_tables().contract_months();
    auto it = table.find(static_cast<std::uint16_t>(code));
    if (!IsFuturesCode(code) || it == table.end()) return;
    const std::vector<ledra::Date>& months = it->second;
    // Terms start out empty (1..0), so a contract skipped below keeps its place beside its month
    // and counts as trading nowhere.
    std::vector<ContractTerm> terms(months.size());
    for (std::size_t m = 0; m < months.size(); ++m) {
        const StockHolder stock = ReadContract(code, months[m]);
        if (!*stock) continue;
        int begin = stock->view().begin(), end = stock->view().end();
        if (!TrimToTradedDays(stock->view(), begin, end)) continue;
        // Clipping can leave begin > end: a contract traded on 10..40 with the range 50..90
        // becomes 50..40, which ChainOfTerms passes over.
        terms[m] = {std::max(begin, first), std::min(end, last)};
    }
    months_ = ChainOfTerms(months, terms);
}

std::vector<ledra::Date> ChainOfTerms(const std::vector<ledra::Date>& months, const std::vector<ContractTerm>& terms) {
    // The latest month trading at a position can only rise where a month's term starts, so only
    // those positions are looked at.
    std::vector<ledra::Date> chain;
    std::vector<int> starts;
    for (const ContractTerm& term : terms)
        if (term.begin <= term.end) starts.push_back(term.begin);
    std::sort(starts.begin(), starts.end());
    int highest = -1;
    // With June on 0..50, September on 10..80 and December on 5..100, the starts are 0, 5 and 10.
    // June enters at 0 and December at 5; September is left out because December already trades at
    // 10.
    for (int p : starts) {
        int latest = -1;
        for (std::size_t m = 0; m < terms.size(); ++m)
            if (terms[m].begin <= p && p <= terms[m].end) latest = static_cast<int>(m);
        if (latest > highest) {
            highest = latest;
            chain.push_back(months[static_cast<std::size_t>(latest)]);
        }
    }
    return chain;
}

bool PDeliveryTimeList::GetTradedDates(int index, ledra::Date& first, ledra::Date& last) {
    // Reads the contract again on each call; first and last are written only on success.
    if (index < 0 || index >= static_cast<int>(months_.size()) || code_ == 0) return false;
    const StockHolder stock = ReadContract(code_, months_[index]);
    if (!*stock) return false;
    int begin = stock->view().begin(), end = stock->view().end();
    if (!TrimToTradedDays(stock->view(), begin, end)) return false;
    first = ledra::Stock::date(begin);
    last = ledra::Stock::date(end);
    return true;
}

} // namespace morvid
