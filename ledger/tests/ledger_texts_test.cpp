// The ledger's messages, the total line's number form and the date edit's characters.
#include "engine/date_edit_keys.h"
#include "engine/format_thousands.h"
#include "engine/ledger_commands.h"
#include "engine/ledger_messages.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <vector>

namespace tallybook {
namespace {

// Checks the small text helpers of the ledger engine against literal results: the numbered
// messages, the grouping of thousands, the characters a date edit takes and the texts of the
// commands. Messages are compared first as plain strings and then as boxes, where a recorder
// answers for the user and a sound hook collects the sounds. The hook outlives the call that sets
// it, so the test that installs one clears it again. No ledger document is opened here.
TEST(LedgerMessages, EndWithTheirNumber) {
    EXPECT_EQ(GetLedgerMessageText(2), "日付は必ず入力してください。(2)\n");
    EXPECT_EQ(GetLedgerMessageText(16), "メッセージなし(16)\n");
    EXPECT_EQ(GetLedgerMessageText(0), "メッセージなし(0)\n");
    EXPECT_EQ(GetLedgerMessageText(-3), "メッセージなし(-3)\n");
    EXPECT_EQ(GetLedgerMessageText(15), "ファイルの形式（件数）が異なっています。(15)\n");
}

TEST(LedgerMessages, QuestionsAskYesOrNoAndWarningsSayOk) {
    testing_support::MessageBoxRecorder boxes;
    std::vector<unsigned> sounds;
    // The hook holds a reference to the local vector, so it must be replaced before the vector
    // goes out of scope.
    SetLedgerSound([&sounds](unsigned type) { sounds.push_back(type); });
    // Only two answers are scripted for four boxes. Messages 11 and 13 use them up in order; 3 and
    // 16 have just an OK button and count as consent without one.
    boxes.script({platform::MbAnswer::No, platform::MbAnswer::Yes});
    EXPECT_FALSE(Consents(ShowLedgerMessage(11)));
    EXPECT_TRUE(Consents(ShowLedgerMessage(13)));
    EXPECT_TRUE(Consents(ShowLedgerMessage(3)));
    EXPECT_TRUE(Consents(ShowLedgerMessage(16)));
    SetLedgerSound({});
    // An assertion that stops the test, because the loops below index boxes 0 to 3.
    ASSERT_EQ(boxes.boxes().size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(boxes.boxes()[i].buttons, platform::MbButtons::YesNo);
        EXPECT_EQ(boxes.boxes()[i].icon, platform::MbIcon::Question);
    }
    for (int i : {2, 3}) {
        EXPECT_EQ(boxes.boxes()[i].buttons, platform::MbButtons::Ok);
        EXPECT_EQ(boxes.boxes()[i].icon, platform::MbIcon::Warning);
    }
    EXPECT_EQ(boxes.boxes()[3].text, "メッセージなし(16)\n");
    for (const auto& box : boxes.boxes())
        EXPECT_EQ(box.caption, "tallybook");
    // One sound per box, in the order shown: the two questions give 0x20 and the two warnings
    // 0x30.
    EXPECT_EQ(sounds, (std::vector<unsigned>{0x20, 0x20, 0x30, 0x30}));
}

TEST(FormatThousands, GroupsAsTheLocaleSays) {
    struct Case {
        std::int64_t value;
        const char* grouping;
        const char* separator;
        const char* text;
    };
    // The last group size repeats: with "\3\2", 12345678 splits into 678, 45, 23 and 1. After
    // "\x7f" no further group is cut, so 1234567 gives 1234,567. The smallest 64-bit value has no
    // positive counterpart in its type, so a plain negation would overflow.
    const Case cases[] = {
        {-1234567, "\3", ",", "-1,234,567"},
        {-1234567, "\3", ".", "-1.234.567"},
        {9810, "\3\3", ",", "9,810"},
        {0, "\3", ",", "0"},
        {999, "\3", ",", "999"},
        {1000, "\3", ",", "1,000"},
        {12345678, "\3\2", ",", "1,23,45,678"},
        {1234567, "", ",", "1234567"},
        {1234567, "\3\x7f", ",", "1234,567"},
        {100000000, "\3", "", "100000000"},
        {std::numeric_limits<std::int64_t>::min(), "\3", ",", "-9,223,372,036,854,775,808"},
        {3000000000, "\3", " ", "3 000 000 000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatThousands(c.value, c.grouping, c.separator), c.text) << c.value;
}

TEST(FormatThousands, UsesCommasEveryThreeDigitsWithoutALocaleSeparator) {
    // The test runs in the C locale, which has no separator.
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(FormatThousands(-1234567), "-1,234,567");
    EXPECT_EQ(FormatThousands(9810), "9,810");
}

TEST(DateEdit, TakesDigitsSlashAndBackspaceOnly) {
    for (int c : {'0', '5', '9', '/', '\b'})
        EXPECT_TRUE(IsDateEditCharacter(c)) << c;
    // The int{} wrappers give the list one element type, since 0x3042 is an int and does not fit a
    // char. That value checks that a code beyond one byte is not cut down to an accepted one.
    for (int c : {int{'a'}, int{'Z'}, int{'-'}, int{'.'}, int{' '}, int{':'}, 0x3042})
        EXPECT_FALSE(IsDateEditCharacter(c)) << c;
}

TEST(LedgerCommands, CarryTheirPromptsAndTips) {
    EXPECT_EQ(CommandPrompt(CmdNewDeal), "仕掛けた取引の登録を行います");
    EXPECT_EQ(CommandTip(CmdNewDeal), "仕掛け");
    EXPECT_EQ(CommandTip(CmdShowAll), "全件表示");
    EXPECT_EQ(CommandPrompt(CmdExportText), "玉帳をテキストファイルへ保存");
    EXPECT_EQ(CommandTip(CmdExportText), "");
    std::vector<int> edit;
    // Entries with command 0 are skipped, so the comparison covers the runnable commands in menu
    // order.
    for (const MenuItemText& item : EditMenu())
        if (item.command) edit.push_back(item.command);
    EXPECT_EQ(edit, (std::vector<int>{32772, 32777, 32775, 32776, 32773, 32778, 32780, 32781, 57634}));
}

} // namespace
} // namespace tallybook
