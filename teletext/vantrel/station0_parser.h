#pragma once
// Broadcaster 0: nine columns of names, each with open, high, low, close and the volume below.
#include "page_parser.h"

namespace vantrel {

class Station0Parser : public PageParser {
public:
    void read_date(const ScreenText& screen, PageDate& date) const override;
    void read_prices(const ScreenText& screen, PriceList& prices) override;
};

} // namespace vantrel
