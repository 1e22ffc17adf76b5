#include <platform/ui/line_breaks.h>

#include <gtest/gtest.h>

namespace {

using platform::ui::break_lines;

// Every byte one unit wide: a double-byte character is two.
int bytes(std::string_view text) {
    return static_cast<int>(text.size());
}

TEST(LineBreaks, JapaneseBreaksBetweenPhrasesOnly) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        // Never inside "ください" or "入力": the phrase moves to the next line whole.
        {"取り込むデータの取引日を入力してください。", 20, {"取り込むデータの", "取引日を", "入力してください。"}},
        // Katakana words keep their prolonged sound and sound marks.
        {"ﾃﾞｰﾀ管理ﾃﾞｰﾀ", 4, {"ﾃﾞｰﾀ", "管理", "ﾃﾞｰﾀ"}},
        {"表示したい日付を入力してください。", 20, {"表示したい日付を", "入力してください。"}},
        // Closing punctuation stays with what it closes; opening with what it opens.
        {"銘柄「東洋電機」を選びます。", 12, {"銘柄", "「東洋電機」", "を選びます。"}},
        // Blank space breaks and is dropped at the break.
        {"code 1301 is here", 10, {"code 1301", "is here"}},
        {"short", 40, {"short"}},
        {"", 10, {""}},
        {"a\nb", 10, {"a", "b"}},
        // A phrase wider than a line breaks between its characters, never inside one.
        {"ああああああああ", 6, {"あああ", "あああ", "ああ"}},
        {"入力してください。", 8, {"入力して", "くださ", "い。"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(break_lines(c.text, c.width, bytes), c.lines) << c.text;
}

TEST(LineBreaks, EveryLineFitsWhereAPhraseCan) {
    std::string remark;
    for (int i = 0; i < 30; ++i)
        remark += "長い備考です、";
    for (int width : {14, 20, 33, 60}) {
        const auto lines = break_lines(remark, width, bytes);
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(bytes(line), width) << line;
            joined += line;
        }
        EXPECT_EQ(joined, remark) << "nothing lost at width " << width;
    }
}

} // namespace
