#include <platform/ui/command_ids.h>

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <set>

namespace {

using platform::ui::command_id;
using platform::ui::wx_id;

TEST(CommandIds, ProgramIdsCrossIntoWxAndBack) {
    struct Case {
        int command;
        int wx; // 0: any id wx accepts that no other command has
    } cases[] = {
        {1, wxID_OK},        {2, wxID_CANCEL}, {57665, wxID_EXIT}, {57670, wxID_HELP},
        {0xE122, wxID_COPY}, {1107, 1107},     {16, 16},           {32766, 32766},
        {0xF020, 0},         {0xF060, 0},      {33001, 0},         {57664, wxID_ABOUT},
        {5100, 0},           {-5, 0},
    };
    std::set<int> seen;
    for (const auto& c : cases) {
        int id = wx_id(c.command);
        if (c.wx != 0) {
            EXPECT_EQ(id, c.wx) << c.command;
        } else {
            // What wx accepts for menus and windows: below 32767 or its own automatic range.
            EXPECT_TRUE((id >= wxID_AUTO_LOWEST && id <= wxID_AUTO_HIGHEST)) << c.command;
        }
        EXPECT_TRUE(seen.insert(id).second) << "two commands share wx id " << id;
        EXPECT_EQ(wx_id(c.command), id) << "stable";
        EXPECT_EQ(command_id(id), c.command);
    }
    EXPECT_EQ(command_id(wxID_NONE), wxID_NONE);
}

} // namespace
