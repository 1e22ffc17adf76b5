// The name list's kind rules and the delivery and strike lists over the described market.
#include "common/instrument/control_model.h"
#include "common/instrument/delivery_month_combo_box.h"
#include "common/instrument/instrument_table.h"
#include "common/instrument/stock_name_combo_box.h"
#include "common/instrument/strike_price_combo_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace common::instrument;

// Control ids of the test dialog. The radios follow the field order of KindRadios: spot 1059,
// futures 1060, front 1061, back 1062, call 1064, put 1065.
constexpr int Code = 1000, Names = 1041, Delivery = 1057, DeliveryLabel = 1011, Strike = 1058, StrikeLabel = 1084;
constexpr KindRadios Radios{1059, 1060, 1061, 1062, 1064, 1065};
constexpr ContractControls Contract{Delivery, DeliveryLabel, Strike, StrikeLabel};
const std::vector<int> RadioIds = {1059, 1060, 1061, 1062, 1064, 1065};

// The three lists hold a reference to the model, so controls has to be declared before them.
// Filling with AllKinds lists each table entry, and builds the table if it is empty.
struct Dialog {
    ControlModel controls;
    StockNameComboBox names{controls, Names};
    DeliveryMonthComboBox deliveries{controls, Delivery};
    StrikePriceComboBox strikes{controls, Strike};

    Dialog() {
        controls.radio_group(RadioIds);
        names.Fill(AllKinds);
    }
    // Writes each radio of the group, so the starting check of a case does not depend on what was
    // checked before.
    void check(int radio) {
        for (int id : RadioIds)
            controls.set_checked(id, id == radio);
    }
    // Gives 0 when no radio is checked, so a rule that leaves the group without a check fails the
    // comparison.
    int checked() const {
        for (int id : RadioIds)
            if (controls.checked(id)) return id;
        return 0;
    }
    std::vector<std::string> items(int id) const {
        std::vector<std::string> out;
        for (int i = 0; i < controls.item_count(id); ++i)
            out.push_back(controls.item_text(id, i));
        return out;
    }
};

// Builds the table when needed, because a test may ask for an index before its first Dialog has
// filled a list.
int index_of(const char* code) {
    InstrumentTable::Ensure();
    for (int i = 0; i < InstrumentTable::count(); ++i)
        if (InstrumentTable::entry(i).code == ledra::StockCode(code)) return i;
    return -1;
}

// Bits 1 (spot only), 6 (futures and options), 4 (options only) and 7 (all kinds). The table has
// no codes of the last two, so the entry's bits are set for the case.
TEST(EnableKindButtons, FollowTheCodesKinds) {
    // In the row for kinds 2 the front radio stays checked, since futures exist, and the delivery
    // list is off because a continuous radio is checked and there are no options. In the row for
    // kinds 3 the check moves from put to spot, and the delivery list stays on for the futures.
    struct Case {
        unsigned char bits;
        int checkedBefore;
        int checkedAfter;
        std::vector<int> enabledRadios;
        bool delivery, strike;
    } cases[] = {
        {1, 1060, 1059, {1059}, false, false},
        {6, 1059, 1060, {1060, 1061, 1062, 1064, 1065}, true, true},
        {4, 1059, 1064, {1064, 1065}, true, true},
        {7, 1059, 1059, {1059, 1060, 1061, 1062, 1064, 1065}, true, true},
        {2, 1061, 1061, {1060, 1061, 1062}, false, false},
        {3, 1065, 1059, {1059, 1060, 1061, 1062}, true, false},
    };
    int index = index_of("F01");
    ASSERT_GE(index, 0);
    // The table hands out constant entries, so setting the bits of a case takes a cast. The change
    // is seen by every user of the table in this process.
    auto& entry = const_cast<InstrumentEntry&>(InstrumentTable::entry(index));
    const unsigned char kept = entry.kinds;
    for (const Case& c : cases) {
        entry.kinds = c.bits;
        for (bool ledgerForm : {false, true}) {
            // The mask of this fill is 255, so F01 is listed whichever bits the case has given it.
            Dialog d;
            d.check(c.checkedBefore);
            if (ledgerForm) {
                // F01 is the last entry but one in code order, just before idx. With nine entries
                // that is position 7, and the list holds the whole table, so the position equals
                // the index.
                d.controls.select(Names, d.controls.item_count(Names) - 2); // F01
                ASSERT_EQ(d.names.ApplyListChoice(Code, Radios, Contract), index);
            } else {
                d.names.EnableKindButtons(index, Radios, Contract);
            }
            SCOPED_TRACE(testing::Message() << "bits " << int(c.bits) << (ledgerForm ? " ledger form" : ""));
            EXPECT_EQ(d.checked(), c.checkedAfter);
            for (int id : RadioIds) {
                bool expected = std::find(c.enabledRadios.begin(), c.enabledRadios.end(), id) != c.enabledRadios.end();
                EXPECT_EQ(d.controls.enabled(id), expected) << id;
            }
            EXPECT_EQ(d.controls.enabled(Delivery), c.delivery);
            EXPECT_EQ(d.controls.enabled(DeliveryLabel), c.delivery);
            EXPECT_EQ(d.controls.enabled(Strike), c.strike);
            EXPECT_EQ(d.controls.enabled(StrikeLabel), c.strike);
        }
    }
    // The table outlives this test, and later ones rely on F01 having its futures and option bits.
    entry.kinds = kept;
}

TEST(StockNameComboBox, TypedCodeSelectsItsEntryOfTheListsKinds) {
    Dialog d;
    // The suffix and its lower case do not keep the text from matching code 7203.
    d.controls.set_text(Code, "7203.t");
    EXPECT_EQ(d.names.ApplyTypedCode(Code), index_of("7203"));
    EXPECT_EQ(d.controls.text(Names), "丙自動車");
    // The item selected for 7203 must go when the new code is unknown, both as selection and as
    // text.
    d.controls.set_text(Code, "9999");
    EXPECT_EQ(d.names.ApplyTypedCode(Code), -1);
    EXPECT_EQ(d.controls.text(Names), "");
    EXPECT_EQ(d.controls.selection(Names), -1);

    // The constructor has listed all kinds, so the items are cleared before the fill with mask 2.
    // Code 1001 is in the table, but its kinds are 1 and 1 & 2 = 0: it is neither listed nor
    // matched.
    Dialog futuresOnly;
    futuresOnly.controls.clear_items(Names);
    futuresOnly.names.Fill(FuturesBit);
    futuresOnly.controls.set_text(Code, "1001");
    EXPECT_EQ(futuresOnly.names.ApplyTypedCode(Code), -1);
    futuresOnly.controls.set_text(Code, "f01");
    EXPECT_EQ(futuresOnly.names.ApplyTypedCode(Code), index_of("F01"));
}

TEST(StockNameComboBox, ListChoiceWritesTheUpperCasedCodeWithTheLookupSkipped) {
    Dialog d;
    std::vector<int> lookups;
    // Connects the edit to the lookup as a dialog would, so the write inside ApplyListChoice comes
    // back into ApplyTypedCode while the flag is up.
    d.controls.on_text = [&](int id) {
        if (id == Code) lookups.push_back(d.names.ApplyTypedCode(Code));
    };
    d.controls.select(Names, d.controls.item_count(Names) - 1); // idx
    EXPECT_EQ(d.names.ApplyListChoice(Code), index_of("idx"));
    EXPECT_EQ(d.controls.text(Code), "IDX");
    EXPECT_EQ(lookups, std::vector<int>{-1}); // the reaction ran, its lookup did not
    EXPECT_FALSE(d.names.setting_code());
    // With nothing selected the choice returns -1 before it writes to the edit.
    d.controls.select(Names, -1);
    EXPECT_EQ(d.names.ApplyListChoice(Code), -1);
}

TEST(ContractLists, FollowTheKindRadio) {
    // F01 has three futures deliveries and two option deliveries. The date form adds the day to
    // the same months, so 09/03 becomes 09/03/13. Call and put expect equal lists, because the
    // fills are given just the spot and futures radios to look at.
    struct Case {
        int radio;
        bool dateForm;
        std::vector<std::string> deliveries;
        std::vector<std::string> strikes;
    } cases[] = {
        {1059, false, {}, {}},
        {1060, false, {"09/03", "09/06", "09/09"}, {}},
        {1060, true, {"09/03/13", "09/06/12", "09/09/11"}, {}},
        {1064, true, {"09/03/13", "09/06/12"}, {"8000", "8500"}},
        {1065, false, {"09/03", "09/06"}, {"8000", "8500"}},
    };
    for (const Case& c : cases) {
        Dialog d;
        d.controls.set_text(Code, "F01");
        // Text typed into the delivery combo box has to survive the clearing and refilling of its
        // items.
        d.controls.set_text(Delivery, "kept");
        d.check(c.radio);
        d.deliveries.Fill(Code, 1059, 1060, c.dateForm);
        d.strikes.Fill(Code, 1059, 1060);
        EXPECT_EQ(d.items(Delivery), c.deliveries) << c.radio;
        EXPECT_EQ(d.items(Strike), c.strikes) << c.radio;
        EXPECT_EQ(d.controls.text(Delivery), "kept");
    }
}

TEST(ContractLists, WithoutRadiosListOptionDeliveriesAndUnknownCodesNothing) {
    Dialog d;
    d.controls.set_text(Code, "F01");
    // With 0 for both radios nothing blocks the list and futures does not count as checked, so the
    // two option dates appear and the futures date 09/09/11 does not.
    d.deliveries.Fill(Code, 0, 0, true);
    EXPECT_EQ(d.items(Delivery), (std::vector<std::string>{"09/03/13", "09/06/12"}));
    // Three ways to an empty list: a code the database lacks, no code, and a code with spot
    // records alone. The first fill also has to remove the two deliveries listed above.
    for (const char* code : {"9999", "", "1001"}) {
        d.controls.set_text(Code, code);
        d.deliveries.Fill(Code, 0, 0, true);
        d.strikes.Fill(Code, 0, 0);
        EXPECT_TRUE(d.items(Delivery).empty()) << code;
        EXPECT_TRUE(d.items(Strike).empty()) << code;
    }
}

} // namespace
