#include <platform/ui/drawn_labels.h>
#include <platform/ui/recording_canvas.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ui::DrawnLabels;
using platform::ui::RecordingCanvas;
using platform::ui::Rect;

std::vector<std::string> texts_of(const RecordingCanvas& canvas) {
    std::vector<std::string> texts;
    for (const auto& call : canvas.texts())
        texts.push_back(call.text);
    return texts;
}

// The default measure: 7 pixels a byte, so a blank is 7 wide.
struct RowCase {
    const char* name;
    std::vector<int> centres; // of labels "05/04"-like, 5 bytes: 35 wide
    std::vector<std::string> drawn;
};

TEST(DrawnLabels, LabelOfARowIsLeftOutUnlessItKeepsABlankFromTheOneBefore) {
    const std::vector<RowCase> cases = {
        {"apart", {20, 70, 120}, {"a0", "a1", "a2"}},
        // 35 wide + 7 blank: centres 42 apart is the least; 41 is too close.
        {"a blank apart", {20, 62}, {"a0", "a1"}},
        {"short of a blank", {20, 61}, {"a0"}},
        // The one left out does not block the next that keeps its room from the one drawn.
        {"next that can is drawn", {20, 40, 62, 80}, {"a0", "a2"}},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        DrawnLabels row(canvas);
        for (size_t i = 0; i < c.centres.size(); ++i)
            row.draw({c.centres[i] - 10, 0, c.centres[i] + 10, 13}, 'a' + std::to_string(i) + "bcd",
                     platform::ui::DtCenter);
        std::vector<std::string> want;
        for (const auto& d : c.drawn)
            want.push_back(d + "bcd");
        EXPECT_EQ(texts_of(canvas), want) << c.name;
    }
}

TEST(DrawnLabels, RoomIsMeasuredOnTheTrimmedTextAndTheTrimmedTextIsDrawn) {
    RecordingCanvas canvas;
    DrawnLabels row(canvas);
    // "24000" right-aligned at 100 with a leading blank: its room is 35 wide, not 42.
    EXPECT_TRUE(row.draw({0, 0, 100, 13}, " 24000", platform::ui::DtRight));
    ASSERT_EQ(canvas.texts().size(), 1u);
    EXPECT_EQ(canvas.texts()[0].text, "24000");
    EXPECT_EQ(canvas.texts()[0].rect, (Rect{65, 0, 100, 13}));
    // A caption at 107..: one blank (7) from the label keeps both.
    EXPECT_TRUE(row.draw({107, 0, 200, 13}, "\x8a\x94  ", platform::ui::DtLeft)); // "株" and blanks
    EXPECT_EQ(canvas.texts()[1].rect, (Rect{107, 0, 121, 13}));
    EXPECT_FALSE(row.draw({0, 0, 200, 13}, "   ", platform::ui::DtLeft));
    EXPECT_EQ(platform::ui::trimmed_label("\x81\x40 9 \x81\x40"), "9");
    // A "@" after the lead byte of a two-byte character is not a blank.
    EXPECT_EQ(platform::ui::trimmed_label("\x81\x81\x40"), "\x81\x81\x40");
}

TEST(DrawnLabels, LabelsKeepClearOfTheMarksOfTheirStripAndStayInside) {
    RecordingCanvas canvas;
    DrawnLabels row(canvas, Rect{0, 100, 300, 113});
    row.add_mark({50, 100, 60, 110});                                           // a signal triangle in the date row
    EXPECT_FALSE(row.draw({20, 100, 60, 113}, "05/3", platform::ui::DtCenter)); // 26..54 on it
    EXPECT_FALSE(row.draw({63, 100, 90, 113}, "05/4", platform::ui::DtLeft));   // 3 px from it
    EXPECT_TRUE(row.draw({67, 100, 100, 113}, "05/4", platform::ui::DtLeft));   // a blank from it
    EXPECT_FALSE(row.draw({280, 100, 320, 113}, "05/5", platform::ui::DtLeft)); // cut by the strip
    EXPECT_FALSE(row.draw({-10, 100, 20, 113}, "05/1", platform::ui::DtLeft));
    EXPECT_EQ(texts_of(canvas), std::vector<std::string>{"05/4"});
}

TEST(DrawnLabels, ValueScaleLabelsStackedInAColumnNeedOnlyNotTouch) {
    RecordingCanvas canvas;
    DrawnLabels scale(canvas);
    EXPECT_TRUE(scale.draw({0, 0, 50, 13}, "-120", platform::ui::DtRight));
    EXPECT_TRUE(scale.draw({0, 13, 50, 26}, "-110", platform::ui::DtRight));
    EXPECT_FALSE(scale.draw({0, 20, 50, 33}, "-100", platform::ui::DtRight));
    EXPECT_TRUE(scale.draw({0, 26, 50, 39}, "-100", platform::ui::DtRight));
}

TEST(DrawnLabels, ALabelOutsideTheRepaintedAreaStillTakesItsRoom) {
    // Repainting only the right half must not draw there a label the whole window leaves out.
    RecordingCanvas canvas;
    canvas.paint_area = Rect{50, 0, 200, 13};
    DrawnLabels row(canvas);
    EXPECT_TRUE(row.draw({0, 0, 40, 13}, "05/04", platform::ui::DtCenter));   // 2..37, not repainted
    EXPECT_FALSE(row.draw({30, 0, 70, 13}, "05/05", platform::ui::DtCenter)); // 32..67: too close
    EXPECT_TRUE(row.draw({80, 0, 120, 13}, "05/06", platform::ui::DtCenter));
    EXPECT_EQ(texts_of(canvas), std::vector<std::string>{"05/06"});
}

} // namespace
