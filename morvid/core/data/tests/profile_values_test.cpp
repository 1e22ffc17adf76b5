// The stored forms of the settings, byte for byte.
#include "core/data/profile_values.h"

#include "core/engine/tick_code.h"

#include <gtest/gtest.h>

namespace {

using namespace morvid;

PKizami Record(int mode, int kind, int value, std::vector<std::int32_t> steps) {
    PKizami r;
    r.mode = mode;
    r.kind = kind;
    r.value = value;
    r.steps = std::move(steps);
    return r;
}

TEST(ProfileValues, KizamiForms) {
    EXPECT_EQ(EncodeKizami(Record(1, 2, 120, {1})), (Bytes{0x12, 0x78, 0, 0, 0, 1, 0, 0, 0, 1}));
    const PKizami seven = Record(0, 1, 1, {1, 5, 10, 50, 100, 1000, 10000});
    const Bytes stored = EncodeKizami(seven);
    EXPECT_EQ(stored.size(), 34u);
    PKizami back;
    ASSERT_TRUE(DecodeKizami(stored, back));
    EXPECT_EQ(back.steps, seven.steps);
    EXPECT_TRUE(EncodeKizami(Record(0, 1, 1, {})).empty());
    EXPECT_TRUE(EncodeKizami(Record(0, 1, 1, std::vector<std::int32_t>(256, 1))).empty());

    // The older form: kind 0, reference price 2000, steps 10 and 5, value 7.
    PKizami old;
    ASSERT_TRUE(DecodeKizami(Bytes{0, 0xD0, 0x07, 0, 0, 10, 0, 5, 0, 7, 0}, old));
    EXPECT_EQ(old.kind, 0);
    EXPECT_EQ(old.value, 7);
    EXPECT_EQ(old.mode, 0);
    EXPECT_EQ(old.steps, (std::vector<std::int32_t>{5, 7, 10, 50, 100, 1000, 10000}));
    EXPECT_EQ(EncodeKizami(old).size(), 34u);

    // The length decides the step count; bad values give the default record.
    PKizami r;
    ASSERT_TRUE(DecodeKizami(Bytes{0x12, 0x78, 0, 0, 0, 1, 0, 0, 0, 9, 2, 0, 0, 0}, r));
    EXPECT_EQ(r.steps, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(EncodeKizami(r)[9], 2);
    const Bytes refused[] = {Bytes(13, 0),
                             Bytes(),
                             Bytes(9, 0),
                             Bytes{0x13, 0, 0, 0, 0, 1, 0, 0, 0, 1},
                             Bytes{0x42, 0, 0, 0, 0, 1, 0, 0, 0, 1},
                             Bytes(10 + 4 * 255, 0)};
    for (const Bytes& bytes : refused) {
        r = Record(3, 2, 50, {4, 4});
        EXPECT_FALSE(DecodeKizami(bytes, r)) << bytes.size();
        EXPECT_EQ(r.kind, 1);
        EXPECT_EQ(r.value, 1);
        EXPECT_EQ(r.mode, 0);
        EXPECT_EQ(r.steps, std::vector<std::int32_t>{1});
    }
}

TEST(ProfileValues, DefaultStepEntries) {
    PKizami r;
    ASSERT_TRUE(ParseDefaultKizami("1,2,120,5", r));
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.value, 120);
    EXPECT_EQ(r.steps, std::vector<std::int32_t>{5});
    ASSERT_TRUE(ParseDefaultKizami("0, 0, 1,2,3,4,5,6,7", r));
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.steps, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    ASSERT_TRUE(ParseDefaultKizami("19,7,1,1", r));
    EXPECT_EQ(r.mode, 3);
    EXPECT_EQ(r.kind, 0) << "kind 7 is no kind";
    for (const char* bad : {"1,2,3,4,5", "1,2,3", "", "1,2,x,4", "1,2,99999999999,4", "1,,3,4"}) {
        r = Record(2, 2, 9, {9});
        EXPECT_FALSE(ParseDefaultKizami(bad, r)) << bad;
        EXPECT_EQ(r.value, 9);
    }
}

TEST(ProfileValues, BinaryDefaultsAndForms) {
    EXPECT_EQ(EncodeOptimizeOptions({}), (Bytes{0x32, 0, 0, 0, 0x10, 0x27, 0, 0, 0x0A, 0, 3, 0}));
    OptimizeOptions options;
    options.years = 9;
    EXPECT_FALSE(DecodeOptimizeOptions(Bytes(11, 1), options));
    EXPECT_EQ(options.years, 9);
    EXPECT_EQ(EncodeLineStyle(DefaultLineStyle(0)), (Bytes{0, 0, 0, 0, 0, 0xFF, 0xFF, 0}));
    EXPECT_EQ(DefaultLineStyle(1).colour, 0x0000FFu);
    EXPECT_EQ(DefaultLineStyle(5).colour, 0u);
    LineStyle line;
    EXPECT_FALSE(DecodeLineStyle(Bytes(7, 1), line));
    EXPECT_EQ(EncodeFavourites({635, 101}), (Bytes{0x7B, 0x02, 0x65, 0x00}));
    EXPECT_EQ(DecodeFavourites(Bytes{0x7B, 0x02, 0x65}), std::vector<std::uint16_t>{635});
}

TEST(ProfileValues, FuturesParameters) {
    PFuturesParam p;
    p.code = 101;
    p.tick = FractionTick(1, 2);
    p.multiplier = 1000;
    p.fee = 500;
    p.priceLimit = 32767;
    p.monthInterval = 1;
    p.overlapChoice = 2;
    p.overlapDay = 15;
    EXPECT_EQ(FormatFuturesParam(p), "0.5,1000,500,32767,1,2,15");
    p.tick = 0;
    EXPECT_EQ(FormatFuturesParam(p).substr(0, 2), "0,");

    struct Case {
        const char* entry;
        bool ok;
        std::int32_t tick, multiplier, fee, limit;
        int interval, choice, day;
    } cases[] = {
        {"0.5,1000,500,32767,1,2,15", true, FractionTick(1, 2), 1000, 500, 32767, 1, 2, 15},
        {"5,10,0,100,0,1,20", true, 5, 10, 0, 100, 0, 1, 20},
        {"5,10,0,100,1,2", false, 1, 1, 0, 32767, 0, 1, 15},
        {"5,10,0,100,7,2,0", true, 5, 10, 0, 100, 1, 2, 15},
        {"5,10,0,100,1,300,32", true, 5, 10, 0, 100, 1, 1, 15},
        {"5,x,0,100,1,2,15", false, 1, 1, 0, 32767, 0, 1, 15},
        {"5,10,0,100,1,2,15,", true, 5, 10, 0, 100, 1, 2, 15},
    };
    for (const auto& c : cases) {
        PFuturesParam q;
        q.code = 101;
        EXPECT_EQ(ParseFuturesParam(c.entry, q), c.ok) << c.entry;
        EXPECT_EQ(q.code, 101);
        EXPECT_EQ(q.tick, c.tick) << c.entry;
        EXPECT_EQ(q.multiplier, c.multiplier) << c.entry;
        EXPECT_EQ(q.fee, c.fee) << c.entry;
        EXPECT_EQ(q.priceLimit, c.limit) << c.entry;
        EXPECT_EQ(q.monthInterval, c.interval) << c.entry;
        EXPECT_EQ(q.overlapChoice, c.choice) << c.entry;
        EXPECT_EQ(q.overlapDay, c.day) << c.entry;
    }
}

// The parse of a parameter line splits it as SplitString does: a line is taken when it splits
// into seven fields and the last six are numbers, the tick read from the first.
TEST(ProfileValues, FuturesParamFieldsAsSplit) {
    const char* entries[] = {
        "0.5,1000,500,32767,1,2,15",
        " 5 ,10,0,100,0,1,20",
        ",5,10,0,100,1,2",
        "5,10,0,100,1,2,15,,",
        "5,10,0,100,1,2,15,1",
        "5,10,0,100,1,2,",
        ",,,,,,",
        "5,10,0,100,1,2,15,",
        "",
        ",",
        "5,+10,-3,100,\t1,2,15",
        "5,10,0,100,1,2,15 ,",
        "1/2,1,1,1,1,1,1,1,1",
        "x,1,1,1,1,1,1",
        "5,10,0,100,1,2,1 5",
    };
    for (const char* entry : entries) {
        std::vector<std::string> fields;
        SplitString(fields, entry, ',');
        std::int32_t n[6] = {};
        bool ok = fields.size() == 7;
        for (int i = 0; ok && i < 6; ++i)
            ok = ParseInt(fields[static_cast<std::size_t>(i) + 1], n[i]);
        PFuturesParam parsed;
        parsed.code = 101;
        EXPECT_EQ(ParseFuturesParam(entry, parsed), ok) << entry;
        if (!ok) continue;
        // The same numbers in a line whose tick field is the first field alone.
        PFuturesParam plain;
        ASSERT_TRUE(ParseFuturesParam(fields[0] + ",0,0,0,0,0,0", plain)) << entry;
        EXPECT_EQ(parsed.tick, plain.tick) << entry;
        EXPECT_EQ(parsed.multiplier, n[0]) << entry;
        EXPECT_EQ(parsed.fee, n[1]) << entry;
        EXPECT_EQ(parsed.priceLimit, n[2]) << entry;
    }
}

TEST(ProfileValues, SplitString) {
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {"a,", {"a"}}, {",a", {"", "a"}}, {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> fields{"kept"};
        SplitString(fields, c.text, ',');
        fields.erase(fields.begin());
        EXPECT_EQ(fields, c.fields) << c.text;
    }
    EXPECT_EQ(StepKindCode(2), 2);
    EXPECT_EQ(StepKindCode(3), 0);
    const std::uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(ReadU32(bytes), 0x12345678u);
}

} // namespace
