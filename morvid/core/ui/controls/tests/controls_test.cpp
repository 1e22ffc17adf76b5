// The controls' rules and drawing without a display: month texts and typed months, code items,
// and the line-style pickers' settings.
#include "core/docs/tests/docs_fixture.h"
#include "core/ui/controls/line_picker.h"
#include "core/ui/controls/month_text.h"
#include "core/ui/controls/stock_list_window.h"
#include "core/ui/views/line_pens.h"

#include "core/data/code_tables.h"
#include "core/docs/text_sink.h"

#include <platform/ui/recording_canvas.h>

#include <memory>

namespace {

using namespace morvid;
using namespace morvid::test;
using platform::ui::RecordingCanvas;
using Op = RecordingCanvas::Op;

using ControlsTest = DocsTest;

TEST_F(ControlsTest, MonthTextsAndTypedMonths) {
    // The year is shortened and the month padded to two places: 2002 and 3 become "2" and " 3",
    // while 12 fills its places without a space.
    EXPECT_EQ(MonthText(ledra::Date(2002, 3, 1)), "2年 3月限");
    EXPECT_EQ(MonthText(ledra::Date(2005, 12, 1)), "5年12月限");
    // A contract's open value carries its month beside the code, so the month can be read back; a
    // bare code such as 101 has none and gives the default date.
    EXPECT_EQ(ContractDate(ContractOpenValue(101, ledra::Date(2005, 6, 1))), ledra::Date(2005, 6, 1));
    EXPECT_EQ(ContractDate(101), ledra::Date());
    struct Case {
        const char* typed;
        ledra::Date month;
    };
    // A typed day is kept (02/03/15 gives the 15th), a missing one becomes the 1st, and text that
    // is no month gives the default date. The first and fourth cases read back what MonthText
    // writes.
    const std::vector<Case> cases = {
        {"2年 3月限", ledra::Date(2002, 3, 1)}, {"02/03/15", ledra::Date(2002, 3, 15)},
        {"02/03", ledra::Date(2002, 3, 1)},     {"5年12月限", ledra::Date(2005, 12, 1)},
        {"abc", ledra::Date()},                 {"", ledra::Date()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTypedMonth(c.typed), c.month) << c.typed;
    // This check and the next can hold together only if the compiler stores the literal as the two
    // bytes 87 45, so the pair also pins the encoding of string literals in this build.
    EXPECT_EQ(MonthMark(6), "⑥");
    EXPECT_EQ(MonthMark(6), "\x87\x45");
    // 13 and 0 lie just outside the months and give an empty mark.
    EXPECT_EQ(MonthMark(13), "");
    EXPECT_EQ(MonthMark(0), "");
}

// Supplies the list's items from a plain vector, so the drawing can be tested without a control. A
// bad index throws from at() instead of reading past the end.
class TestList : public PStockListWindowsImplement {
public:
    std::vector<std::int32_t> codes;
    std::int32_t GetItemCode(int index) override { return codes.at(index); }
    int GetItemCount() override { return static_cast<int>(codes.size()); }
};

TEST_F(ControlsTest, CodeItemsDrawTheirCodeAndName) {
    TestList list;
    list.SetCodeTables(profile_->code_tables());
    list.codes = {101, 0};
    // Must run before the drawing below, since it also sets the name offset that the expected
    // position of the second text relies on.
    EXPECT_EQ(list.ItemHeight(13), 15);
    EXPECT_EQ(list.name_offset(), 39);
    struct Case {
        int index;
        bool selected, focused;
        ListItemDraw::Action action;
        // No value means that the background must be left alone.
        std::optional<platform::ui::Colorref> fill;
        std::size_t texts;
        bool focus_rect;
    };
    const std::vector<Case> cases = {
        {0, false, false, ListItemDraw::DRAW_ENTIRE, 0xFFFFFF, 2, false},
        {0, true, true, ListItemDraw::DRAW_ENTIRE, platform::ui::rgb(0, 120, 215), 2, true},
        {0, false, false, ListItemDraw::FOCUS_CHANGE, std::nullopt, 2, false},
        {1, false, false, ListItemDraw::DRAW_ENTIRE, 0xFFFFFF, 0, false}, // code 0: background only
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        // A colour that none of the expected fills or texts uses, so the final check can tell a
        // restored colour from one left behind by the drawing.
        canvas.set_text_color(0x123456);
        ListItemDraw item;
        item.rect = {0, 30, 200, 45};
        item.index = c.index;
        item.selected = c.selected;
        item.focused = c.focused;
        item.action = c.action;
        list.DrawListItem(canvas, item);
        const auto fills = canvas.of(Op::FillRect);
        if (c.fill) {
            ASSERT_EQ(fills.size(), 1u);
            EXPECT_EQ(fills[0].color, *c.fill);
            EXPECT_EQ(fills[0].rect, item.rect);
        } else {
            EXPECT_TRUE(fills.empty());
        }
        const auto texts = canvas.texts();
        // Stops the test on a wrong count, because the checks below index both texts.
        ASSERT_EQ(texts.size(), c.texts) << c.index;
        if (c.texts == 2) {
            EXPECT_EQ(texts[0].text, "101");
            EXPECT_EQ(texts[0].rect.left, 1);
            // The item's top of 30 plus the one-pixel inset; the left edge is 0 + 1 in the same
            // way, and the name starts 39 further right at 40.
            EXPECT_EQ(texts[0].rect.top, 31);
            EXPECT_EQ(texts[1].text, "甲先物");
            EXPECT_EQ(texts[1].rect.left, 1 + 39);
            // White on the highlight, black when drawn whole, and the canvas's own colour for a
            // mere focus change, which sets none.
            EXPECT_EQ(texts[0].color, c.selected ? 0xFFFFFFu : c.action == ListItemDraw::DRAW_ENTIRE ? 0u : 0x123456u);
        }
        EXPECT_EQ(canvas.of(Op::Rectangle).size(), c.focus_rect ? 1u : 0u);
        EXPECT_EQ(canvas.text_color(), 0x123456u) << "the colours restored";
    }
}

TEST_F(ControlsTest, OnePickerASetting) {
    // Held by pointer so that it can be destroyed in the middle of the test while the second
    // picker lives on.
    auto first = std::make_unique<LinePicker>(*profile_);
    LinePicker second(*profile_);
    EXPECT_TRUE(first->Attach(2));
    EXPECT_FALSE(second.Attach(2)) << "setting 2 has its picker";
    // 6 and -1 are refused even though no picker holds them.
    EXPECT_FALSE(second.Attach(6));
    EXPECT_FALSE(second.Attach(-1));
    EXPECT_TRUE(LinePicker::IsEdited(2));
    EXPECT_EQ(first->style_index(), 0u);
    EXPECT_EQ(first->colour(), 0u) << "setting 2's default: black";
    // Destroying the picker gives its setting back, after which the second picker can take it.
    first.reset();
    EXPECT_FALSE(LinePicker::IsEdited(2));
    EXPECT_TRUE(second.Attach(2)) << "released with the first picker";
}

TEST_F(ControlsTest, ApplyStoresTheSettingAndRemakesItsPen) {
    LinePicker picker(*profile_);
    ASSERT_TRUE(picker.Attach(4));
    // The colour is only set on the picker here; Apply then stores it together with the style
    // index passed in.
    picker.SetColour(0x00A000);
    ASSERT_TRUE(picker.Apply(5));
    std::uint32_t style = 0, colour = 0;
    ASSERT_TRUE(profile_->ProfileLineStyle(4, style, colour, false));
    EXPECT_EQ(style, 5u);
    EXPECT_EQ(colour, 0x00A000u);
    EXPECT_EQ(*GetLinePen(*profile_, 1, true), (LinePen{platform::ui::PenStyle::Solid, 3, 0x00A000}));
}

TEST_F(ControlsTest, LineStyleItems) {
    struct Case {
        int style;
        bool selected;
        platform::ui::PenStyle pen;
        int width;
    };
    for (const Case& c : std::vector<Case>{{1, false, platform::ui::PenStyle::Dash, 1},
                                           {5, true, platform::ui::PenStyle::Solid, 3}}) {
        RecordingCanvas canvas;
        DrawLineStyleItem(canvas, {10, 20, 110, 36}, c.style, 0x0000FF, c.selected, true);
        ASSERT_EQ(canvas.of(Op::FillRect).size(), 1u);
        EXPECT_EQ(canvas.of(Op::Rectangle).size(), c.selected ? 1u : 0u);
        const auto lines = canvas.of(Op::Line);
        ASSERT_EQ(lines.size(), 1u);
        // The line is inset by 3 at both ends, 10 + 3 = 13 and 110 - 3 = 107, and runs at half
        // height, (20 + 36) / 2 = 28.
        EXPECT_EQ(lines[0].points[0], (platform::ui::Point{13, 28}));
        EXPECT_EQ(lines[0].points[1], (platform::ui::Point{107, 28}));
        EXPECT_EQ(lines[0].color, 0x0000FFu);
        const auto pens = canvas.of(Op::Pen);
        // Only the last pen set is compared, so pens chosen earlier in the drawing do not matter.
        EXPECT_EQ(pens.back().style, c.pen);
        EXPECT_EQ(pens.back().width, c.width);
    }
}

} // namespace
