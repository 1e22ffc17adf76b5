// The bucket of a name is part of how the table is laid out; lookups must not depend on it.
#include "name_index.h"

#include <gtest/gtest.h>

namespace {

TEST(NameIndex, BucketHashOfTheNameBytes) {
    struct Case {
        std::string_view name;
        std::size_t bucket;
    };
    const Case cases[] = {
        {"AB", 120},
        {"\x83\x4b\x83\x89\x83\x58", 2256}, // ga ra su: high bytes
        {"0123456789abcdefghij", 72},       // the shifted sum overflows 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(vantrel::NameIndex::bucket_of(c.name), c.bucket) << c.name;
}

TEST(NameIndex, TableEntriesAndTheirCodes) {
    const vantrel::NameIndex index("junk,1301=A:B,0=C,12345=D,-5=E,x=F,9999=G,1302=A,=H,1303=:I:,99999999999999=J");
    struct Case {
        std::string_view name;
        std::int32_t code;
    };
    const Case cases[] = {{"A", 1301}, {"B", 1301}, {"C", 0},    {"D", 0}, {"E", 0}, {"F", 0},
                          {"G", 9999}, {"H", 0},    {"I", 1303}, {"J", 0}, {"", 0},  {"junk", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(index.find(c.name), c.code) << c.name;
}

} // namespace
