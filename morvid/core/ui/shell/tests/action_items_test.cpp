// The action bar's items from the string resources.
#include "rules/action_items.h"

#include "core/data/string_table.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using morvid::ActionItem;

// The first item is a hint, not an action, which is why its command is 0. Prompts are only checked
// to be present, so their wording may change freely.
TEST(ActionItems, TheEditionsStringsGiveEightItems) {
    const std::vector<ActionItem> items = morvid::ReadActionItems(morvid::LoadString);
    struct Expected {
        const char* caption;
        int command;
    } expected[] = {
        {"実行する機能をここから選べます。", 0},
        {"Morvidウィンドウを開く", 57601},
        {"お気に入り場帳を開く", 34100},
        {"場帳を開く", 32779},
        {"バッチ処理", 32805},
        {"チャート表示・印刷設定", 34200},
        {"オンラインヘルプ表示", 57671},
        {"終了する", 57665},
    };
    // This must stop the test on a mismatch, because the loop below indexes the expected rows by
    // the number of items read.
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].caption, expected[i].caption) << i;
        EXPECT_EQ(items[i].command, expected[i].command) << i;
        EXPECT_FALSE(items[i].prompt.empty()) << i;
    }
}

// Strings are read from 33100 upwards, each holding up to three lines, the last one the command
// number. In the first case 33101 starts with a line break and in the second it is absent; both
// times 33102 is not reached.
TEST(ActionItems, ReadingStopsAtAnEmptyStringOrALineBreak) {
    struct Case {
        std::map<int, std::string> strings;
        std::vector<ActionItem> items;
    } cases[] = {
        {{{33100, "p\nc\n5"}, {33101, "\nnot read"}, {33102, "q\nd\n6"}}, {{"p", "c", 5}}},
        {{{33100, "p\nc\n5"}, {33102, "q\nd\n6"}}, {{"p", "c", 5}}},
        // A command that is empty or no number is none.
        {{{33100, "p\nc\n"}, {33101, "p\nc"}, {33102, "p\nc\nx1"}, {33103, "only"}},
         {{"p", "c", 0}, {"p", "c", 0}, {"p", "c", 0}, {"only", "", 0}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // A missing id gives an empty view, which ends the reading. The other views point into the
        // case's own map, which outlives the call.
        const auto load = [&c](int id) -> std::string_view {
            auto found = c.strings.find(id);
            return found == c.strings.end() ? std::string_view() : found->second;
        };
        EXPECT_EQ(morvid::ReadActionItems(load), c.items);
    }
}

} // namespace
