// The instrument table over the described market: order, kinds, names, one walk per run.
#include "common/instrument/control_model.h"
#include "common/instrument/instrument_table.h"
#include "common/instrument/stock_name_combo_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace common::instrument;

// Unlike Ensure, this never builds the table: on an empty one it returns -1.
int find(const std::string& code) {
    for (int i = 0; i < InstrumentTable::count(); ++i)
        if (InstrumentTable::entry(i).code == ledra::StockCode(code.c_str())) return i;
    return -1;
}

TEST(InstrumentTable, CodesAscendWithKindsAndNames) {
    // Build walks even when the table is already filled, so this test starts from fresh entries
    // whatever ran before it.
    ASSERT_GT(InstrumentTable::Build(), 0);
    // Strictly less between neighbours proves both the order and that no code appears twice.
    for (int i = 1; i < InstrumentTable::count(); ++i)
        EXPECT_LT(InstrumentTable::entry(i - 1).code, InstrumentTable::entry(i).code) << i;
    struct Case {
        const char* code;
        int kinds;
        const char* name;
    } cases[] = {
        {"1001", 1, "甲社"}, {"1002", 1, "乙社"}, {"7203", 1, "丙自動車"}, {"idx", 1, "総合指数"}, {"F01", 6, "先物甲"},
    };
    for (const Case& c : cases) {
        int i = find(c.code);
        ASSERT_GE(i, 0) << c.code;
        EXPECT_EQ(InstrumentTable::entry(i).kinds, c.kinds) << c.code;
        EXPECT_EQ(InstrumentTable::entry(i).name, c.name) << c.code;
    }
    EXPECT_EQ(InstrumentTable::count(), 9); // one entry per code, whatever its records
}

TEST(InstrumentTable, FillWalksOncePerRunUntilFreed) {
    // Emptying the table first makes the next Fill walk, whichever tests have run.
    StockNameComboBox::FreeNameTable();
    EXPECT_EQ(InstrumentTable::count(), 0);
    ControlModel dialog;
    StockNameComboBox names(dialog, 1041);
    // The counter covers the whole run, so the checks compare against its value here.
    int walks = InstrumentTable::builds();
    EXPECT_EQ(names.Fill(AllKinds), 9);
    // The result is again the table's count of 9, although this fill appends to the items of the
    // first.
    EXPECT_EQ(names.Fill(AllKinds), 9);
    EXPECT_EQ(InstrumentTable::builds(), walks + 1);
    // Fill shows the wait cursor on each call, so two fills give two waits but one walk.
    EXPECT_EQ(dialog.waits(), 2);
    StockNameComboBox::FreeNameTable();
    names.Fill(AllKinds);
    EXPECT_EQ(InstrumentTable::builds(), walks + 2);
}

TEST(InstrumentTable, FillTakesTheKindsOfTheMask) {
    // The names are expected in code order, not name order. The eight spot names and F01's make up
    // the nine entries.
    struct Case {
        int mask;
        std::vector<std::string> names;
    } cases[] = {
        {FuturesBit, {"先物甲"}},
        {OptionBit, {"先物甲"}},
        {SpotBit, {"甲社", "乙社", "ABC電機", "xAbY", "zzz", "アイ", "丙自動車", "総合指数"}},
    };
    for (const Case& c : cases) {
        ControlModel dialog;
        StockNameComboBox names(dialog, 1041);
        names.Fill(c.mask);
        std::vector<std::string> got;
        for (int i = 0; i < dialog.item_count(1041); ++i) {
            got.push_back(dialog.item_text(1041, i));
            // Item data must be the table index, not the position: under the futures mask the
            // single item stands at position 0 but names F01's entry.
            EXPECT_EQ(InstrumentTable::entry(dialog.item_data(1041, i)).name, got.back());
        }
        EXPECT_EQ(got, c.names) << c.mask;
        EXPECT_EQ(names.mask(), c.mask);
    }
}

} // namespace
