// The instrument finder against the library's own search, over listings that differ only in
// market, term, delivery day or strike.
#include "core/data/stock_hiashi_data.h"

#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace morvid;

TEST(InstrumentFinder, FindsWhatTheLibrarySelects) {
    const InstrumentFinder finder;
    // Every listing of the market, asked for as it is listed and in the other forms a property
    // takes: another day of its delivery month, a day before or after, no market, the market
    // in the other case or another one, another strike; and codes that are not listed.
    std::vector<ledra::StockProperty> asked;
    for (const ledra::StockIndexRec* r = ledra::Stock::index.begin(); r->slot != 0xFFFF; ++r) {
        ledra::StockProperty property;
        property.code = ledra::Stock::names.get(r->namepos).code;
        property.market = r->market;
        property.delivery = r->delivery;
        property.strike = r->strike;
        for (int day_shift : {0, 1, -1, 40}) {
            for (int market : {-1, 0, int{'t'}, int{'T'}, int{'o'}, int{'z'}}) {
                for (float strike : {r->strike, r->strike + 1.0f}) {
                    ledra::StockProperty variant = property;
                    if (r->delivery)
                        variant.delivery =
                            ledra::Date::from_value(static_cast<std::uint16_t>(r->delivery.value() + day_shift));
                    if (market >= 0) variant.market = static_cast<unsigned char>(market);
                    variant.strike = strike;
                    asked.push_back(variant);
                }
            }
        }
    }
    for (const char* code : {"0", "9999", "581", "7203", "8001", "101", "7203.t", "8001.z", "101.o"}) {
        ledra::StockProperty property;
        property.set_code(code);
        asked.push_back(property);
    }
    ASSERT_GT(asked.size(), 100u);
    int differing = 0, found = 0;
    for (const ledra::StockProperty& property : asked) {
        ledra::StockIndexRec* expected = ledra::Stock::select_static(property, false);
        if (finder.Find(property) != expected) ++differing;
        if (expected) ++found;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(found, 100);
}

} // namespace
