#pragma once
// The two broadcasters lay their price pages out differently: one parser for each.
#include "price_list.h"
#include "screen_text.h"

#include <cstdint>
#include <memory>

namespace vantrel {

struct PageDate {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
};

class PageParser {
public:
    virtual ~PageParser() = default;
    // Sets the parts of the date the screen prints (non-zero values only).
    virtual void read_date(const ScreenText& screen, PageDate& date) const = 0;
    virtual void read_prices(const ScreenText& screen, PriceList& prices) = 0;

    // The parser of a station, or null for a station without one.
    static std::unique_ptr<PageParser> for_station(int station);
};

} // namespace vantrel
