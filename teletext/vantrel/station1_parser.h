#pragma once
// Broadcaster 1: records of one or two lines from row 4 on, and index lines.
#include "page_parser.h"

namespace vantrel {

class Station1Parser : public PageParser {
public:
    void read_date(const ScreenText& screen, PageDate& date) const override;
    void read_prices(const ScreenText& screen, PriceList& prices) override;

private:
    void add(std::string_view name, const Prices& values, PriceList& prices) const;

    // The index is taken once per call, from the first of its lines with a value.
    std::int32_t index_value_ = 0;
};

} // namespace vantrel
