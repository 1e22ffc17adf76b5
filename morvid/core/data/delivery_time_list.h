#pragma once
// PDeliveryTimeList: the contract months of one code (first days of the months, ascending).
#include "stock_list.h"

#include <ledra/date.h>

#include <cstdint>
#include <vector>

namespace morvid {

// A contract's traded positions within a range; begin > end when it has none there.
struct ContractTerm {
    int begin = 1;
    int end = 0;
};

// The chain of farthest contracts over the terms of a code's months (terms[m] that of months[m],
// months ascending): position by position the latest month trading there, each month once when
// it first goes beyond the months before.
std::vector<ledra::Date> ChainOfTerms(const std::vector<ledra::Date>& months, const std::vector<ContractTerm>& terms);

class PDeliveryTimeList : public PStockList {
public:
    using PStockList::PStockList;

    // The code's months from the contract-month table.
    virtual void SetCode(std::int32_t code);
    // The code's contracts traded on the date.
    virtual void SetCodeForDate(std::int32_t code, ledra::Date date);
    // The chain of farthest contracts over the positions first..last, each month once.
    virtual void SetCodeForRange(std::int32_t code, int first, int last);

    // The dates of the first and the last traded day of the index-th month; false when there
    // is none.
    bool GetTradedDates(int index, ledra::Date& first, ledra::Date& last);

    std::int32_t code() const { return code_; }
    const std::vector<ledra::Date>& months() const { return months_; }

private:
    std::vector<ledra::Date> months_;
    std::int32_t code_ = 0;
};

} // namespace morvid
