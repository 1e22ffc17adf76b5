// Code tables, open values and their texts over the described market.
#include "market.h"

#include "core/data/code_tables.h"
#include "core/data/stock_list.h"

#include <gtest/gtest.h>

namespace {

using namespace morvid;
using morvid::test::SharedProfile;

// A list that records what it is given.
class RecordingList : public PStockList {
public:
    int AddItem(std::int32_t code) override {
        codes.push_back(code);
        return static_cast<int>(codes.size()) - 1;
    }
    void ResetItems() override { codes.clear(); }
    std::vector<std::int32_t> codes;
};

TEST(CodeTables, ListFuturesCodesWithKindsAndMonths) {
    const CodeTables& tables = *SharedProfile().code_tables();
    EXPECT_EQ(tables.CollectCodes(CODE_KIND_CONTRACTS), (std::vector<std::uint16_t>{101, 581, 635}));
    EXPECT_EQ(tables.CollectCodes(0xFF), (std::vector<std::uint16_t>{101, 102, 581, 635}));
    std::string name = "untouched";
    EXPECT_EQ(tables.LookupCodeName(102, name, 0xFF), CODE_KIND_SPOT);
    EXPECT_EQ(name, "乙現物");
    name = "untouched";
    EXPECT_EQ(tables.LookupCodeName(102, name, CODE_KIND_CONTRACTS), 0);
    EXPECT_EQ(tables.LookupCodeName(1, name, 0xFF), 0) << "65537 is no code 1";
    EXPECT_EQ(name, "untouched");
    const auto& months = tables.contract_months().at(101);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[0], ledra::Date(2005, 4, 1));
    EXPECT_EQ(months[1], ledra::Date(2005, 5, 1));
    EXPECT_EQ(tables.contract_months().count(102), 0u);

    // Loading again gives the same tables; an empty one knows no code.
    EXPECT_EQ(CodeTables::Load({})->CollectCodes(0xFF), tables.CollectCodes(0xFF));
    EXPECT_TRUE(CodeTables::Empty().CollectCodes(0xFFFF).empty());
    EXPECT_EQ(CodeTables::Empty().FormatOpenValueLabel(101, 0), "101  ");
}

TEST(CodeTables, LabelsAndContractMonths) {
    const CodeTables& tables = *SharedProfile().code_tables();
    const std::int32_t june = 101 | 1 << 28 | 105 << 20 | 6 << 16;
    EXPECT_EQ(tables.FormatOpenValueLabel(june, 3), "101  甲先物 限月別モード 5年 6月限");
    EXPECT_EQ(tables.FormatOpenValueLabel(june, 1), "101  甲先物 5年 6月限");
    EXPECT_EQ(tables.FormatOpenValueLabel(999, 0), "999  ");
    EXPECT_EQ(tables.FormatOpenValueLabel(101, 2), "101  甲先物 標準モード");
    EXPECT_EQ(FormatContractMonth(ledra::Date(2002, 3, 1)), "2年 3月限");
    EXPECT_EQ(FormatContractMonth(ledra::Date(2005, 12, 1)), "5年12月限");

    struct Case {
        const char* text;
        ledra::Date month;
    } cases[] = {
        {"5年 6月限", ledra::Date(2005, 6, 1)},
        {"5年12月限", ledra::Date(2005, 12, 1)},
        {"2005年6月", ledra::Date(2005, 6, 1)},
        {"5年13月限", ledra::Date()},
        {"5年", ledra::Date()},
        {"", ledra::Date()},
        {"99999999999年1月", ledra::Date()},
        {"5 6", ledra::Date()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseContractMonth(c.text), c.month) << c.text;

    const ledra::StockProperty prop = MakeStockProperty(june);
    EXPECT_STREQ(prop.code.c_str(), "101");
    EXPECT_EQ(prop.delivery, ledra::Date(2005, 6, 1));
    EXPECT_EQ(MakeStockProperty(7203 | 105 << 20 | 6 << 16).delivery, ledra::Date()) << "not a futures code";
    EXPECT_EQ(MakeStockProperty(101).delivery, ledra::Date());
}

TEST(CodeTables, FillFromCodes) {
    struct Case {
        std::uint32_t flags;
        std::vector<std::uint16_t> given;
        std::vector<std::int32_t> added;
    } cases[] = {
        {0x302, {581}, {101, 635}}, {0x102, {635, 999, 101}, {635, 101}},
        {0x102, {102}, {}},         {0x302, {}, {}},
        {0x2, {}, {101, 581, 635}}, {0x10001, {}, {102}},
    };
    RecordingList list;
    list.SetCodeTables(SharedProfile().code_tables());
    for (const auto& c : cases) {
        list.codes = {-1};
        list.FillFromCodes(c.given, c.flags);
        EXPECT_EQ(list.codes, c.added) << std::hex << c.flags;
    }
}

} // namespace
