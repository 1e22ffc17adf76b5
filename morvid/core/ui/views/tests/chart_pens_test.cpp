// The Chart pens and the six line pens as the profile stores them.
#include "core/docs/tests/docs_fixture.h"
#include "core/ui/views/chart_pens.h"
#include "core/ui/views/display_font.h"
#include "core/ui/views/line_pens.h"
#include "core/ui/views/profile_hooks.h"

namespace {

using namespace morvid;
using namespace morvid::test;

class PensTest : public DocsTest {
protected:
    // The fallback text marks a missing entry, so a pen that was never written back cannot pass
    // for an empty one.
    std::string Stored(const char* name) const { return profile_->profile().get_string("Chart", name, "(none)"); }
};

TEST_F(PensTest, ChartPensReadAndRewritten) {
    struct Case {
        int index;
        const char* stored; // nullptr: missing
        ChartPenPair pen;
        const char* written; // nullptr: left as it was
    };
    // An entry holds two pens, each as style, width and colour. A missing or unreadable entry is
    // replaced as a whole by the defaults: three fields instead of six, a negative style or a
    // colour of zz all count as unreadable. A readable entry stays as it was written, even with
    // lower-case digits or 0X. Each case has its own index, so none meets what another wrote back.
    const std::vector<Case> cases = {
        {1, nullptr, {{0, 1, 0x000080}, {2, 2, 0x000080}}, "0 1 0x000080 2 2 0x000080"},
        {0, "abc", {{0, 1, 0}, {0, 2, 0}}, "0 1 0x000000 0 2 0x000000"},
        {CURSOR_PEN, nullptr, {{0, 1, 0x601010}, {5, 1, 0x601010}}, "0 1 0x601010 5 1 0x601010"},
        {SCALE_PEN, nullptr, {{2, 1, 0x800000}, {2, 1, 0x800000}}, "2 1 0x800000 2 1 0x800000"},
        {2, "0 1 0x0000e0 1 3 0X00ff00", {{0, 1, 0x0000E0}, {1, 3, 0x00FF00}}, nullptr},
        {3, "1 2 0x123456", {{0, 1, 0x0060FF}, {0, 2, 0x0060FF}}, "0 1 0x0060FF 0 2 0x0060FF"},
        {4, "-1 1 0x0 0 1 0x0", {{0, 1, 0x00E0E0}, {0, 2, 0x00E0E0}}, "0 1 0x00E0E0 0 2 0x00E0E0"},
        {9, "0 1 zz 0 1 0x0", {{0, 1, 0xC0C0C0}, {0, 2, 0xC0C0C0}}, "0 1 0xC0C0C0 0 2 0xC0C0C0"},
    };
    for (const Case& c : cases) {
        const char* name = ChartPenName(c.index);
        if (c.stored) profile_->profile().write_string("Chart", name, c.stored);
        EXPECT_EQ(ReadChartPen(profile_->profile(), c.index), c.pen) << name;
        EXPECT_EQ(Stored(name), c.written ? c.written : c.stored) << name;
    }
}

TEST_F(PensTest, SeriesBeyondTheTenthTakeTheirPlaceModuloTen) {
    EXPECT_STREQ(ChartPenName(-4), "CursorPen");
    EXPECT_STREQ(ChartPenName(-1), "AxisPen");
    EXPECT_STREQ(ChartPenName(9), "Series10Pen");
    // 12 modulo 10 is 2, and the names count from 1 where the indexes count from 0.
    EXPECT_STREQ(ChartPenName(12), "Series3Pen");
}

TEST_F(PensTest, LinePensFromTheLinesValues) {
    LoadLineStyles(*profile_);
    using platform::ui::PenStyle;
    EXPECT_EQ(*GetLinePen(*profile_, 0, false), (LinePen{PenStyle::Solid, 1, 0xFFFF00}));
    EXPECT_EQ(*GetLinePen(*profile_, 1, false), (LinePen{PenStyle::Solid, 1, 0x0000FF}));
    EXPECT_EQ(*GetLinePen(*profile_, 2, false), (LinePen{PenStyle::Solid, 1, 0x000000}));
    EXPECT_FALSE(GetLinePen(*profile_, 3, false));
    EXPECT_FALSE(GetLinePen(*profile_, -1, true));

    // The print pen of kind 1 is setting 4 ("inPrint").
    std::uint32_t style = 3, colour = 0x00A000;
    // The pens in memory do not follow this change by themselves, so they are loaded again before
    // they are read. The other pen of the same kind has to stay as it was.
    ASSERT_TRUE(profile_->ProfileLineStyle(4, style, colour, true));
    LoadLineStyles(*profile_);
    EXPECT_EQ(*GetLinePen(*profile_, 1, true), (LinePen{PenStyle::DashDot, 1, 0x00A000}));
    EXPECT_EQ(*GetLinePen(*profile_, 1, false), (LinePen{PenStyle::Solid, 1, 0x0000FF}));
    DeleteLinePens(*profile_);
    EXPECT_FALSE(profile_->line_pens);
}

TEST_F(PensTest, StyleIndexes) {
    using platform::ui::PenStyle;
    const std::vector<LinePen> styles = {{PenStyle::Solid, 1},   {PenStyle::Dash, 1},  {PenStyle::Dot, 1},
                                         {PenStyle::DashDot, 1}, {PenStyle::Solid, 2}, {PenStyle::Solid, 3}};
    for (std::uint32_t i = 0; i < styles.size(); ++i)
        EXPECT_EQ(LineStyleOf(i), styles[i]) << i;
    EXPECT_EQ(LineStyleOf(77), (LinePen{PenStyle::Solid, 1}));
}

TEST_F(PensTest, TheSettingsObjectHoldsTheFontAndThePens) {
    profile_->profile().write_int("Font", "PointSize", -105);
    profile_->profile().write_string("Font", "FaceName", "ＭＳ ゴシック");
    // Built after the two writes above, because its hooks read the font and the pens at
    // construction.
    PAppProfile profile(ViewProfileHooks());
    ASSERT_TRUE(profile.font);
    ASSERT_TRUE(profile.line_pens);
    const DisplayFont& font = GetDisplayFont(profile);
    EXPECT_EQ(font.point_size, 105) << "stored as an absolute value";
    // 10.5 points at 96 dots an inch are 105 * 96 / 720 = 14 pixels; the minus sign marks a
    // character height, as in a Windows font height.
    EXPECT_EQ(font.height, -14);
    EXPECT_EQ(font.char_set, 1);
    EXPECT_EQ(font.face, "ＭＳ ゴシック");
    EXPECT_EQ(GetLinePens(profile).pen(0).colour, 0xFFFF00u);
}

TEST_F(PensTest, TheDefaultDisplayFont) {
    const DisplayFont font = ReadDisplayFont(profile_->profile());
    EXPECT_EQ(font.point_size, 90);
    EXPECT_EQ(font.height, -12);
    EXPECT_EQ(font.face, "ＭＳ Ｐゴシック");
    // The same 9 points at 600 dots an inch give 90 * 600 / 720 = 75, where the screen has 12.
    EXPECT_EQ(ReadDisplayFont(profile_->profile(), 600).height, -75);
}

} // namespace
