/*
 * Gathers price records in the order met and numbers the names that have no code.
 */
#include "price_list.h"

namespace vantrel {

void PriceList::add(std::string_view name, std::int32_t code, const Prices& prices) {
    if (code <= 0) {
        // Taken before the count rises: 0, then -1, then -2.
        code = -unknown_count_;
        unknown_names_.append(name);
        unknown_names_ += ',';
        ++unknown_count_;
    }
    records_.push_back(PriceRecord{code, prices});
}

} // namespace vantrel
