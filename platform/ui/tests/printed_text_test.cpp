// A text printed through the views' print path: its lines page by page below the program's page
// header, inside the page's margins, a line wider than the page carried on to the next printed
// line without splitting a character.
#include <platform/text_encoding.h>
#include <platform/ui/printed_text.h>
#include <platform/ui/recording_canvas.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::ui;

// A page of 1600 by 1000 dots; text 10 dots a byte, 40 high: 100 dots' margins at each side, 21
// lines below a header band of two lines.
struct PrintedTextFixture : ::testing::Test {
    PrintedText text;
    RecordingCanvas printer;
    PrintInfo info;
    std::vector<int> headerPages;
    PageHeaderPrinter previousHeader;

    void SetUp() override {
        printer.measure = [](std::string_view s, const Font*) { return Size{static_cast<int>(s.size()) * 10, 40}; };
        info.page_pixels = {1600, 1000};
        previousHeader = set_page_header_printer([this](Canvas& canvas, const PrintInfo& i) {
            headerPages.push_back(i.current_page);
            canvas.draw_text({100, 0, 1600, 40}, "header", DtRight | DtSingleLine);
        });
    }
    void TearDown() override { set_page_header_printer(previousHeader); }

    // The body's lines of one page, in order.
    std::vector<RecordingCanvas::Call> print_page(int page) {
        printer.calls.clear();
        info.current_page = page;
        text.OnBeginPrinting(printer, info);
        text.OnPrint(printer, info);
        text.OnEndPrinting(info);
        std::vector<RecordingCanvas::Call> lines;
        for (const auto& call : printer.texts())
            if (call.text != "header") lines.push_back(call);
        return lines;
    }
};

TEST_F(PrintedTextFixture, LinesGoPageByPageBelowTheHeader) {
    struct {
        int lines;
        int pages;
    } cases[] = {{0, 1}, {1, 1}, {21, 1}, {22, 2}, {43, 3}};
    for (const auto& c : cases) {
        std::string body;
        for (int i = 0; i < c.lines; ++i)
            body += "line " + std::to_string(i) + "\r\n";
        text.set_text(body);
        ASSERT_TRUE(text.OnPreparePrinting(printer, info));
        EXPECT_EQ(info.max_page, c.pages) << c.lines << " lines";
    }
    // 43 lines: 21, 21 and 1.
    headerPages.clear();
    int next = 0;
    for (int page = 1; page <= 3; ++page) {
        const auto lines = print_page(page);
        int top = 80;
        for (const auto& line : lines) {
            EXPECT_EQ(line.text, "line " + std::to_string(next++)) << "no CR left, nothing lost or repeated";
            EXPECT_EQ(line.rect, (Rect{100, top, 1500, top + 40}));
            EXPECT_LE(line.rect.bottom, 1000);
            top += 40;
        }
    }
    EXPECT_EQ(next, 43);
    EXPECT_EQ(headerPages, (std::vector<int>{1, 2, 3}));
}

TEST_F(PrintedTextFixture, ALineWiderThanThePageGoesOnToTheNextLine) {
    // 1400 dots of room: 140 bytes a printed line.
    const std::string ascii(300, 'a');
    // Two-byte characters from an odd start: a printed line ends before a character it cannot hold.
    std::string japanese = "x";
    for (int i = 0; i < 100; ++i)
        japanese += "正";
    text.set_text(ascii + "\n" + japanese + "\n\tend");
    ASSERT_TRUE(text.OnPreparePrinting(printer, info));
    const auto lines = print_page(1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text.size(), 140u);
    EXPECT_EQ(lines[0].text + lines[1].text + lines[2].text, ascii);
    EXPECT_EQ(lines[3].text.size(), 139u);
    EXPECT_EQ(lines[3].text + lines[4].text, japanese);
    for (const auto& line : lines) {
        EXPECT_TRUE(platform::text::is_cp932(line.text)) << line.text;
        EXPECT_LE(line.extent.cx, line.rect.width()) << line.text;
    }
    // A tab takes the blanks to the next stop of eight.
    EXPECT_EQ(lines[5].text, "        end");
}

TEST_F(PrintedTextFixture, PrintsInTheFontItWasGiven) {
    text.set_font(Font{"ＭＳ ゴシック", -12});
    text.set_text("a\nb\n");
    ASSERT_TRUE(text.OnPreparePrinting(printer, info));
    print_page(1);
    // The header's font may differ: the body's lines are drawn after the view's font is set again.
    int font = 0;
    for (const auto& call : printer.calls) {
        if (call.op == RecordingCanvas::Op::Font) font = call.width;
        if (call.op == RecordingCanvas::Op::Text && call.text != "header") {
            EXPECT_EQ(font, -12) << call.text;
        }
    }
}

} // namespace
