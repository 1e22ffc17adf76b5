#pragma once
// The price records found on the screens of one call, and the names the table lacks.
#include "name_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct Prices {
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0;
    std::int32_t volume = 0; // thousandths of the printed number

    bool any() const { return open || high || low || close || volume; }
};

struct PriceRecord {
    // Positive for a known name; for an unknown name its position in the unknown list,
    // negated (so the first unknown name has 0).
    std::int32_t code = 0;
    Prices prices;
};

class PriceList {
public:
    explicit PriceList(const NameIndex& names) : names_(names) {}

    std::int32_t code_of(std::string_view name) const { return names_.find(name); }
    // Adds a record under the name's code; a name without one joins the unknown list, again
    // each time it is met.
    void add(std::string_view name, std::int32_t code, const Prices& prices);

    const std::vector<PriceRecord>& records() const { return records_; }
    // The unknown names, each followed by ",".
    const std::string& unknown_names() const { return unknown_names_; }
    std::int32_t unknown_count() const { return unknown_count_; }

private:
    const NameIndex& names_;
    std::vector<PriceRecord> records_;
    std::string unknown_names_;
    std::int32_t unknown_count_ = 0;
};

} // namespace vantrel
