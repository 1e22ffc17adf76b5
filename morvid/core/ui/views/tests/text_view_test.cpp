// The text and sheet views in a fake window: cell sizes, bands and scrolling, keys and the
// mouse, the document's hooks, the clipboard, saving, drawing and printing.
#include "views_fixture.h"

#include "core/docs/base_document.h"
#include "core/docs/tests/docs_fixture.h"
#include "core/ui/views/printing_helper.h"
#include "core/ui/views/sheet_text_view.h"

#include <testing/drawn_text.h>

#include <ctime>
#include <fstream>
#include <iterator>

namespace {

using namespace morvid;
using namespace morvid::test;
using platform::ui::Point;
using platform::ui::RecordingCanvas;
using platform::ui::Rect;
using platform::ui::Size;
using platform::ui::ScrollBar;
using Op = RecordingCanvas::Op;

// A document that fills its view with numbered lines and records what the view asks of it.
class TestDocument : public CBaseDocument {
public:
    using CBaseDocument::CBaseDocument;

    std::vector<std::string> fill;
    std::string header;
    std::vector<int> widths, alignments; // a sheet's columns, when given
    // Matched to the lines by index; a line beyond the end of this list gets 0.
    std::vector<std::uint32_t> values;
    // A line index, or a negative number counted back from the end of the text; 0 means no
    // request.
    int pending = 0;
    std::vector<int> actions;
    int fills = 0;

    // Clearing first makes a refill replace the lines instead of adding to them. A setting left
    // empty or 0 is not passed on, so a sheet keeps its own default columns and alignments.
    // Changes to these fields reach an open view at its next update.
    void FillView(TextSink* view) override {
        ++fills;
        view->Clear();
        for (std::size_t i = 0; i < fill.size(); ++i)
            view->AppendText(fill[i], i < values.size() ? values[i] : 0);
        if (!header.empty()) view->SetHeaderText(header);
        if (!widths.empty()) view->SetColumnWidths(widths);
        if (!alignments.empty()) view->SetBodyAlignments(alignments);
        if (pending) view->SetPendingLine(pending);
    }
    // Keeps the lines in the order of the calls, so tests can check both which lines were opened
    // and in what order.
    void OnLineAction(TextSink*, int line) override { actions.push_back(line); }
    std::string GetLineStatus(TextSink*, int line) override { return "S" + std::to_string(line); }
    std::string GetDefaultFileName() override { return "C0101"; }

    // Replaces the text only; the header, columns, values and pending line set earlier stay in
    // force for the next fill.
    void Lines(int n) {
        fill.clear();
        for (int i = 0; i < n; ++i)
            fill.push_back("line " + std::to_string(i));
    }
};

// A face exactly as wide and tall as the cells the font's height counts: half its line a byte.
platform::ui::Size CellFace(std::string_view text, const platform::ui::Font* font) {
    // The 12-pixel font gives lines of 12 + 1 = 13 and cells of 13 / 2 = 6 pixels a byte, the
    // sizes behind most pixel positions in these tests. A missing font gives the same 13.
    const int line = font ? std::abs(font->height) + 1 : 13;
    return {static_cast<int>(text.size()) * (line / 2), line};
}

// A face wider and taller than those cells, as the Japanese faces a machine has may be: a
// digit or sign 8 pixels, a full-width character 17, a line 19 at the 12-pixel font.
platform::ui::Size WideFace(std::string_view text, const platform::ui::Font*) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, in which case bytes from 0x80 up would be negative and miss
        // the ranges below.
        const auto byte = static_cast<unsigned char>(text[i]);
        // The two ranges in which a byte opens a double-byte character in code page 932. Other
        // bytes, half-width katakana among them, stand for one character each.
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        width += lead ? 17 : 8;
        // Skips the second byte, whose width is already in the 17; it can fall in the lead range
        // itself and would then be counted again.
        i += lead ? 1 : 0;
    }
    return {width, 19};
}

// Holds the fake frame and window and the document that a view is opened on. They belong to the
// fixture and so outlive the views, which are locals of the test bodies.
class TextViewTest : public DocsTest {
protected:
    // The base set-up runs first because the document is built on its host_. The measure is set
    // before a view opens, since the cell sizes come from it.
    void SetUp() override {
        DocsTest::SetUp();
        window_.measure = CellFace;
        document_ = std::make_unique<TestDocument>(*host_);
        document_->SetTitle("題名");
    }
    // A view opened on `lines` numbered lines, or on the document's lines as they are (-1).
    template <typename View> std::unique_ptr<View> Open(int lines) {
        // Any count from 0 up overwrites the document's lines, so a test that fills them itself
        // must pass -1.
        if (lines >= 0) document_->Lines(lines);
        auto view = std::make_unique<View>(*profile_, frame_, document_.get());
        // The window has to be attached before the initial update, which fills the view from the
        // document and needs the window to measure the text.
        view->attach(&window_);
        view->initial_update();
        return view;
    }
    RecordingCanvas Draw(CTextView& view) {
        RecordingCanvas canvas;
        // The canvas measures as the window does at this moment, so drawn extents agree with the
        // cells. A test that changes the face must do so before opening its view.
        canvas.measure = window_.measure;
        view.OnDraw(canvas);
        return canvas;
    }

    FakeFrame frame_;
    FakeWindow window_;
    std::unique_ptr<TestDocument> document_;
};

TEST_F(TextViewTest, CellSizeFromTheDisplayFont) {
    auto view = Open<CTextView>(3);
    EXPECT_EQ(view->line_height(), 13);
    EXPECT_EQ(view->cell_width(), 6);
    profile_->profile().write_int("Font", "PointSize", 120);
    // Drops the font already made, so that the update measures with one made from the new point
    // size. The 17-pixel line that follows means a 16-pixel font: 16 + 1 = 17, and 17 / 2 = 8 for
    // the cell.
    profile_->font.reset();
    view->update(nullptr, 0);
    EXPECT_EQ(view->line_height(), 17);
    EXPECT_EQ(view->cell_width(), 8);
    // What the document knows as its view is the line model inside the window's view, not the
    // window's view itself.
    EXPECT_EQ(document_->view(), &view->lines()) << "the document's first view";
}

TEST_F(TextViewTest, ScrollBarsAndPages) {
    window_.client = {400, 300};
    auto view = Open<CTextView>(100);
    EXPECT_EQ(view->line_count(), 100);
    EXPECT_EQ(view->text_width(), 7);
    EXPECT_TRUE(view->bar_shown(ScrollBar::Vertical));
    EXPECT_FALSE(view->bar_shown(ScrollBar::Horizontal));
    EXPECT_EQ(window_.bars[ScrollBar::Vertical].max, 99);
    EXPECT_EQ(window_.bars[ScrollBar::Vertical].page, 300 / 13);
    EXPECT_EQ(view->page_height(), 300 / 13);
    view->OnVScroll(platform::ui::SbPageDown, 0);
    EXPECT_EQ(view->first_line(), 300 / 13);
    view->OnVScroll(platform::ui::SbBottom, 0);
    // The end of the text stops at the bottom of the window: 100 - 23 = 77 is the last possible
    // first line.
    EXPECT_EQ(view->first_line(), 100 - 300 / 13);
    // Dragging the thumb scrolls at once, to the line given with the message.
    view->OnVScroll(platform::ui::SbThumbTrack, 40);
    EXPECT_EQ(view->first_line(), 40);
    view->OnVScroll(platform::ui::SbThumbPosition, 10);
    EXPECT_EQ(view->first_line(), 40) << "the thumb's final position does not move";

    // A horizontal page is 8 cells whatever the window's width.
    document_->fill = {std::string(300, 'x')};
    // One line of 300 characters takes 1800 pixels, wider than the window, which brings up the
    // horizontal bar.
    view->update(nullptr, 0);
    ASSERT_TRUE(view->bar_shown(ScrollBar::Horizontal));
    view->OnHScroll(platform::ui::SbPageRight, 0);
    EXPECT_EQ(view->first_cell(), 8);
    view->OnHScroll(platform::ui::SbLineRight, 0);
    EXPECT_EQ(view->first_cell(), 9);
}

// A delta of 120 is one notch and negative deltas go down the text, so -240 moves six lines and
// -40 moves one.
TEST_F(TextViewTest, TheWheelTurnsThreeLinesANotch) {
    auto view = Open<CTextView>(100);
    view->OnMouseWheel(-120);
    EXPECT_EQ(view->first_line(), 3);
    view->OnMouseWheel(-240);
    EXPECT_EQ(view->first_line(), 9);
    view->OnMouseWheel(120);
    EXPECT_EQ(view->first_line(), 6);
    view->OnMouseWheel(-40);
    EXPECT_EQ(view->first_line(), 7) << "a third of a notch is a line";
    // The wheel call carries only its delta, so the view learns that Ctrl is held from the key
    // messages. Without the key-up below, the last wheel turn would be ignored too.
    view->OnKeyDown({platform::ui::VkControl, false, true});
    EXPECT_FALSE(view->OnMouseWheel(-120));
    EXPECT_EQ(view->first_line(), 7) << "ignored while Ctrl is held";
    view->OnKeyUp({platform::ui::VkControl});
    // Forty notches would be 120 lines, but one call moves a page at most.
    view->OnMouseWheel(-120 * 40);
    EXPECT_EQ(view->first_line(), 7 + view->page_height()) << "at most a page down";
}

TEST_F(TextViewTest, KeysMoveTheFocusAndTheSelection) {
    auto view = Open<CTextView>(10);
    TextLines& lines = view->lines();
    EXPECT_EQ(lines.focus(), 0);
    struct Case {
        int key;
        bool shift, ctrl;
        int focus;
        std::vector<int> selected;
    };
    // The cases run in order on one view, each starting from the selection the last one left.
    // Shift+Down extends from the anchor at 1; Ctrl+Down moves the focus alone; Space then adds
    // the focus line to what is selected. A plain move selects its target alone and stops at
    // either end. Shift+PageUp runs from 9 back to 0 and selects all ten lines.
    const std::vector<Case> cases = {
        {platform::ui::VkDown, false, false, 1, {1}},
        {platform::ui::VkDown, true, false, 2, {1, 2}},
        {platform::ui::VkDown, false, true, 3, {1, 2}},
        {platform::ui::VkSpace, false, false, 3, {1, 2, 3}},
        {platform::ui::VkEnd, false, false, 9, {9}},
        {platform::ui::VkDown, false, false, 9, {9}},
        {platform::ui::VkHome, false, false, 0, {0}},
        {platform::ui::VkUp, false, false, 0, {0}},
        {platform::ui::VkPageDown, false, false, 9, {9}},
        {platform::ui::VkPageUp, true, false, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        view->OnKeyDown({c.key, c.shift, c.ctrl});
        EXPECT_EQ(lines.focus(), c.focus) << n;
        std::vector<int> selected;
        for (int i = 0; i < 10; ++i)
            if (lines.IsLineSelected(i)) selected.push_back(i);
        EXPECT_EQ(selected, c.selected) << n;
    }
    // Empties the record so that what follows can come only from the Return key.
    document_->actions.clear();
    view->OnKeyDown({platform::ui::VkReturn});
    EXPECT_EQ(document_->actions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(TextViewTest, KeysScrollTheTargetIntoView) {
    // 20 lines between the first visible line and the bottom bound.
    window_.client = {400, 240};
    auto view = Open<CTextView>(100);
    struct Case {
        int focus, key, first;
    };
    const std::vector<Case> cases = {
        {6, platform::ui::VkUp, 5}, {19, platform::ui::VkDown, 10}, {27, platform::ui::VkDown, 12}};
    for (const Case& c : cases) {
        // Puts the text back to the same place for each case, because the previous key may have
        // scrolled it. The cell comes first, then the line.
        view->ScrollTo(0, 10);
        ASSERT_EQ(view->first_line(), 10);
        ASSERT_EQ(view->VisibleRange().bottom, 30);
        view->lines().SetFocusLine(c.focus);
        view->OnKeyDown({c.key});
        EXPECT_EQ(view->first_line(), c.first) << c.focus;
    }
}

TEST_F(TextViewTest, ThePendingLineScrollsOnlyATallText) {
    struct Case {
        int lines, pending, first;
    };
    for (const Case& c : std::vector<Case>{{10, -1, 0}, {100, -1, 100 - 300 / 13}, {100, 40, 40}, {100, -30, 70}}) {
        // Set before opening, because the initial update's fill is what hands the request to the
        // view.
        document_->pending = c.pending;
        auto view = Open<CTextView>(c.lines);
        EXPECT_EQ(view->first_line(), c.first) << c.lines << " " << c.pending;
        EXPECT_EQ(view->lines().pending_line(), 0) << "consumed by the update";
    }
}

TEST_F(TextViewTest, TheMouseSelectsAndOpens) {
    auto view = Open<CTextView>(10);
    // Two pixels below the line's top edge, so the point lies clearly inside the line.
    auto at = [&view](int line) { return Point{20, line * view->line_height() + 2}; };
    view->OnLButtonDown(platform::ui::MkLButton, at(2));
    EXPECT_EQ(frame_.status, (std::vector<std::string>{"S2"}));
    view->OnLButtonDown(platform::ui::MkLButton | platform::ui::MkControl, at(5));
    view->OnLButtonDown(platform::ui::MkLButton | platform::ui::MkShift, at(7));
    EXPECT_EQ(view->lines().SelectedText(), "line 5\r\nline 6\r\nline 7\r\n");
    view->OnLButtonDown(platform::ui::MkLButton, at(40));
    // The three clicks on lines each showed a status; the click at row 40, past the ten lines,
    // adds none.
    EXPECT_EQ(frame_.status.size(), 3u) << "no status below the text";

    // The first button message of a double click is left out here, so the double click has to
    // select its line before opening it.
    view->OnLButtonDblClk(platform::ui::MkLButton, at(3));
    EXPECT_EQ(document_->actions, (std::vector<int>{3}));
    // A Ctrl double click that leaves its line deselected opens nothing.
    view->OnLButtonDblClk(platform::ui::MkLButton | platform::ui::MkControl, at(3));
    EXPECT_EQ(document_->actions, (std::vector<int>{3}));
}

TEST_F(TextViewTest, TheStockEditionShowsNoStatusOnAClick) {
    // Set before the views open, because the sheet's first column takes its width from the
    // edition: 10 cells of 6 pixels make the 60-pixel left band.
    frame_.edition = StockEdition("株式版");
    auto view = Open<CTextView>(10);
    view->OnLButtonDown(platform::ui::MkLButton, {20, 2});
    EXPECT_TRUE(view->lines().IsLineSelected(0));
    EXPECT_TRUE(frame_.status.empty());
    auto sheet = Open<CSheetTextView>(3);
    EXPECT_EQ(sheet->sheet().widths()[0], 10);
    EXPECT_EQ(sheet->left_band(), 10 * 6);
}

TEST_F(TextViewTest, CopyAndCopyAll) {
    auto view = Open<CTextView>(3);
    // The optional holds a value even with nothing selected: the view knows the command and
    // reports it as disabled, which differs from not answering.
    EXPECT_EQ(view->CommandEnabled(ID_EDIT_COPY), std::optional<bool>(false));
    view->OnRButtonDown(platform::ui::MkRButton, {5, 5});
    ASSERT_EQ(frame_.menus.size(), 1u);
    EXPECT_EQ(frame_.menus[0].menu, 167);
    // With nothing selected the copy entry is taken out of the menu rather than left there
    // disabled.
    EXPECT_EQ(frame_.menus[0].removal, (std::vector<int>{ID_EDIT_COPY}));

    view->lines().SelectLine(1, SELECT_ONLY);
    EXPECT_EQ(view->CommandEnabled(ID_EDIT_COPY), std::optional<bool>(true));
    view->OnRButtonDown(platform::ui::MkRButton, {5, 5});
    EXPECT_TRUE(frame_.menus[1].removal.empty());
    ASSERT_TRUE(view->OnCommand(ID_EDIT_COPY));
    EXPECT_EQ(window_.clipboard, std::optional<std::string>("line 1\r\n"));
    // The wait state was entered once, and its depth is back at 0 after the copy.
    EXPECT_EQ(window_.wait_count, 1);
    EXPECT_EQ(window_.wait_depth, 0);

    ASSERT_TRUE(view->OnCommand(ID_EDIT_COPY_ALL));
    EXPECT_EQ(window_.clipboard, std::optional<std::string>("line 0\r\nline 1\r\nline 2\r\n"));
    EXPECT_FALSE(view->lines().AnyLineSelected());

    // From here the fake clipboard refuses the text, and the user must be told in exactly one
    // error box.
    window_.clipboard_fails = true;
    view->OnCommand(ID_EDIT_COPY_ALL);
    ASSERT_EQ(window_.boxes.size(), 1u);
    EXPECT_EQ(window_.boxes[0].text, "クリップボードにコピーできません。");
    EXPECT_EQ(window_.boxes[0].icon, platform::MbIcon::Error);
}

TEST_F(TextViewTest, SavingAsText) {
    auto view = Open<CTextView>(2);
    // No answer is set yet, so this call checks just that the frame is offered the document's
    // default name.
    view->OnCommand(ID_FILE_SAVE_TEXT);
    EXPECT_EQ(frame_.save_names, (std::vector<std::string>{"C0101"}));
    const std::string path = dir_ + "/out.txt";
    // With a path to return, the same command writes the file: the document's title first, then
    // the lines, each ended by CR LF.
    frame_.save_answer = path;
    view->OnCommand(ID_FILE_SAVE_TEXT);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "題名\r\nline 0\r\nline 1\r\n");
}

TEST_F(TextViewTest, LinesDrawnInTheirColours) {
    document_->fill = {"yo", "in", "red", "plain"};
    // The first two values are state codes that the view turns into colours when drawing; the
    // other two are colours already.
    document_->values = {COLOUR_STATE_YO, COLOUR_STATE_IN, 0x0000FF, 0};
    auto view = Open<CTextView>(-1);
    view->lines().SelectLine(3, SELECT_ONLY);
    const RecordingCanvas canvas = Draw(*view);
    // Keyed by the drawn text, which works because the four lines have different texts.
    std::map<std::string, platform::ui::Colorref> colours;
    for (const auto& t : canvas.texts())
        colours[t.text] = t.color;
    EXPECT_EQ(colours["yo"], 0x0000FFu) << "the line setting of yo";
    EXPECT_EQ(colours["in"], 0x000000u);
    EXPECT_EQ(colours["red"], 0x0000FFu);
    EXPECT_EQ(colours["plain"], 0xFFFFFFu) << "selected: the highlight text";
    bool highlight = false;
    for (const auto& f : canvas.of(Op::FillRect))
        highlight =
            highlight || (f.color == platform::ui::rgb(0, 120, 215) && f.rect.top == 3 * 13 && f.rect.width() == 5 * 6);
    EXPECT_TRUE(highlight);
    // The focus rectangle: dotted, around the focus line, its sides just outside its text.
    bool focus = false;
    for (const auto& r : canvas.of(Op::Rectangle))
        focus = focus || (r.style == platform::ui::PenStyle::Dot && r.rect == Rect{-1, 3 * 13, 5 * 6 + 1, 4 * 13});
    EXPECT_TRUE(focus);
}

// The focus rectangle never runs through its line's text, in the faces the windows show: not
// through a sheet's right-aligned last cell, flush with its column's end ("33810000円" of the
// optimiser), nor a mark or a date at the window's left edge, nor the surplus after the last
// column. Each text of the line lies inside the dotted outline, clear of its sides.
TEST_F(TextViewTest, FocusRectangleStandsClearOfItsLinesText) {
    struct Case {
        const char* what;
        bool sheet;
        std::vector<int> widths, alignments;
        std::string line;
    };
    // Alignments are 0 for left and 2 for right, so the last two columns end flush at their right
    // edges. The first column has room for one double-byte mark; the row without a mark starts
    // with a tab to leave it empty.
    const std::vector<int> optimiser = {2, 36, 12, 14}, right = {0, 0, 2, 2};
    const Case cases[] = {
        {"an optimiser row", true, optimiser, right, "\t581  581 futures\t120分の１\t33810000円"},
        {"a marked optimiser row", true, optimiser, right, "◆\t581  581 futures\t120分の１\t33810000円"},
        {"a daily row with surplus cells", true, {}, {}, "05/03/01\t100\t105\t99\t104\t12000\t  1:1.50\tmore"},
        {"a signal line", false, {}, {}, "581  581 futures  買い"},
    };
    // Set before the view opens, so that its cells and the canvas below are measured with the same
    // face.
    window_.measure = testing_support::shown_face_measure;
    window_.client = {900, 200};
    for (const Case& c : cases) {
        document_->fill = {c.line, "next"};
        document_->widths = c.widths;
        document_->alignments = c.alignments;
        std::unique_ptr<CTextView> view;
        if (c.sheet)
            view = Open<CSheetTextView>(-1);
        else
            view = Open<CTextView>(-1);
        RecordingCanvas canvas;
        canvas.measure = window_.measure;
        view->OnDraw(canvas);
        std::optional<Rect> frame;
        for (const auto& r : canvas.of(Op::Rectangle))
            if (r.style == platform::ui::PenStyle::Dot) frame = r.rect;
        ASSERT_TRUE(frame) << c.what;
        int texts = 0;
        for (const testing_support::DrawnText& t : testing_support::drawn_texts(canvas)) {
            const Rect r = testing_support::drawn_text_rect(canvas, t);
            const int middle = (r.top + r.bottom) / 2;
            // A text belongs to the focus line if its vertical middle lies within the outline.
            // This leaves out "next" below; empty cells have nothing to keep clear.
            if (t.call.text.empty() || middle < frame->top || middle >= frame->bottom) continue;
            ++texts;
            // The outline's sides are the pixel columns frame.left and frame.right - 1.
            EXPECT_GT(r.left, frame->left) << c.what << ": " << t.call.text;
            // The right edge of a rectangle lies one past its last pixel, so a text may end where
            // the outline's last column begins but not cover it.
            EXPECT_LT(r.right, frame->right) << c.what << ": " << t.call.text;
            EXPECT_GE(r.top, frame->top) << c.what << ": " << t.call.text;
            EXPECT_LE(r.bottom, frame->bottom) << c.what << ": " << t.call.text;
        }
        // Without this the checks would pass even if no text had been matched to the focus line.
        EXPECT_GT(texts, 0) << c.what << ": the focus line's texts";
    }
}

TEST_F(TextViewTest, SheetBandsAndSurplusCells) {
    document_->header = "年月日\t始値\t高値";
    // The first row has seven tabs. Six columns take the first six cells, and what follows is
    // drawn as one surplus text. The second row stops after two cells.
    document_->fill = {"05/03/01\t100\t105\t99\t104\t12000\t  1:1.50\tmore", "05/03/02\t101"};
    auto view = Open<CSheetTextView>(-1);
    EXPECT_EQ(view->left_band(), 8 * 6);
    EXPECT_EQ(view->top_band(), 13);
    // The width counts the body without the first column: 5 columns of 8 cells, plus 13 for the
    // surplus, 8 + 1 + 4 with its tab.
    EXPECT_EQ(view->text_width(), 5 * 8 + 13) << "the surplus widens the text";
    const RecordingCanvas canvas = Draw(*view);
    // Returns a copy of the first call that drew exactly this text, or nothing, so each use is
    // preceded by an assertion that it was found.
    auto find = [&canvas](const std::string& text) {
        for (const auto& t : canvas.texts())
            if (t.text == text) return std::optional<RecordingCanvas::Call>(t);
        return std::optional<RecordingCanvas::Call>();
    };
    ASSERT_TRUE(find("05/03/01"));
    // The header takes the top 13 pixels, so the first line of the body lies from 13 to 26.
    EXPECT_EQ(find("05/03/01")->rect, (Rect{0, 13, 48, 26})) << "the first cell in the left band";
    // The low two bits of the format carry the horizontal alignment: 0 left, 1 centre, 2 right.
    EXPECT_EQ(find("05/03/01")->format & 3u, 0u);
    ASSERT_TRUE(find("100"));
    EXPECT_EQ(find("100")->rect, (Rect{48, 13, 96, 26}));
    EXPECT_EQ(find("100")->format & 3u, 2u) << "right-aligned";
    ASSERT_TRUE(find("  1:1.50\tmore")) << "the surplus with its tab, after the last column";
    EXPECT_EQ(find("  1:1.50\tmore")->rect.left, 48 + 5 * 48);
    ASSERT_TRUE(find("年月日"));
    EXPECT_EQ(find("年月日")->rect, (Rect{0, 0, 48, 13}));
    EXPECT_EQ(find("年月日")->format & 3u, 1u) << "the header's first cell centred";
    ASSERT_TRUE(find("始値"));
    EXPECT_EQ(find("始値")->rect.left, 48);

    // The header follows horizontal scrolling; the first cells follow vertical scrolling.
    window_.client = {120, 300};
    // The bands and the 53 cells of text need 48 + 318 pixels, so a window of 120 must show the
    // horizontal bar and allow the scroll below.
    view->OnSize(120, 300);
    ASSERT_TRUE(view->bar_shown(ScrollBar::Horizontal));
    view->ScrollTo(2, 0);
    const RecordingCanvas scrolled = Draw(*view);
    for (const auto& t : scrolled.texts()) {
        if (t.text == "始値") {
            // Two cells of 6 pixels shift the header cell from 48 to 36, in step with the body
            // column under it.
            EXPECT_EQ(t.rect.left, 48 - 2 * 6);
        }
    }
}

// A face wider and taller than the font's cells: the cells and lines grow with it, and every
// cell's text (dates, prices, the header's kanji) lies whole inside its cell.
TEST_F(TextViewTest, SheetCellsHoldTheirTextInAWiderFace) {
    window_.measure = WideFace;
    document_->header = "年月日\t始値\t高値\t安値\t終値\t出来高";
    document_->fill = {"05/12/28\t127.37\t127.52\t127.20\t127.41\t12000",
                       "05/12/29\t98765.43\t98765.43\t98765.43\t98765.43\t999999"};
    auto view = Open<CSheetTextView>(-1);
    EXPECT_EQ(view->cell_width(), 9) << "half a full-width character, rounded up";
    EXPECT_EQ(view->line_height(), 19);
    EXPECT_EQ(view->top_band(), 19);
    const RecordingCanvas canvas = Draw(*view);
    int cells = 0;
    for (const auto& t : canvas.texts()) {
        // Measured again with the same face and compared with the cell's rectangle. A date takes 8
        // x 8 = 64 pixels and its cell 8 x 9 = 72; with cells of 8 pixels "年月日" would still fit,
        // but nothing would be left beside the date.
        const platform::ui::Size extent = WideFace(t.text, nullptr);
        EXPECT_LE(extent.cx, t.rect.right - t.rect.left) << t.text;
        EXPECT_LE(extent.cy, t.rect.bottom - t.rect.top) << t.text;
        ++cells;
    }
    // Six header cells and two rows of six; the count shows that no cell was skipped or drawn
    // twice.
    EXPECT_EQ(cells, 18);
}

TEST_F(TextViewTest, BandsScrollWithTheBody) {
    window_.client = {200, 130};
    document_->header = "h\th1";
    auto view = Open<CSheetTextView>(40);
    document_->fill[0] += "\t" + std::string(100, 'x');
    // The document's text was changed after opening, so the view has to be filled again before it
    // can scroll over it.
    view->update(nullptr, 0);
    ASSERT_TRUE(view->bar_shown(ScrollBar::Vertical));
    ASSERT_TRUE(view->bar_shown(ScrollBar::Horizontal));
    // Opening and updating may have recorded entries of their own; clearing leaves just those of
    // the scroll being tested.
    window_.scrolled_rects.clear();
    window_.invalidated.clear();
    view->ScrollTo(3, 5);
    const Rect body{48, 13, 200, 130};
    const Rect left{0, 13, 48, 130};
    const Rect top{48, 0, 200, 13};
    // The body moves both ways, by 3 cells of 6 and 5 lines of 13 pixels. The left band moves only
    // vertically and the top band only horizontally, so each has to be scrolled on its own, and
    // the corner between them stays still.
    ASSERT_EQ(window_.scrolled_rects.size(), 3u);
    EXPECT_EQ(window_.scrolled_rects[0].rect, body);
    EXPECT_EQ(window_.scrolled_rects[0].dx, -18);
    EXPECT_EQ(window_.scrolled_rects[0].dy, -65);
    EXPECT_EQ(window_.scrolled_rects[1].rect, left);
    EXPECT_EQ(window_.scrolled_rects[1].dx, 0);
    EXPECT_EQ(window_.scrolled_rects[1].dy, -65);
    EXPECT_EQ(window_.scrolled_rects[2].rect, top);
    EXPECT_EQ(window_.scrolled_rects[2].dx, -18);
    EXPECT_EQ(window_.scrolled_rects[2].dy, 0);
    // The strips each scroll uncovered: the right and the bottom of the body, the bottom of
    // the left band, the right of the top band.
    std::vector<Rect> exposed;
    // Entries without a rectangle name no strip and are passed over.
    for (const auto& r : window_.invalidated)
        if (r) exposed.push_back(*r);
    // The body's right strip starts at 200 - 18 = 182 and its bottom strip at 130 - 65 = 65; the
    // bands have the same limits along their own direction.
    EXPECT_EQ(exposed,
              (std::vector<Rect>{{182, 13, 200, 130}, {48, 65, 200, 130}, {0, 65, 48, 130}, {182, 0, 200, 13}}));
}

// A printer's canvas at 600 dots an inch: the screen's 12-pixel font measures 75 dots a line and
// 38 a half-width character.
RecordingCanvas PrinterAt600Dpi() {
    RecordingCanvas printer;
    printer.set_printing(true);
    // The font is ignored, so the sizes stay at 38 and 75 whatever is selected, which keeps the
    // expected page positions fixed.
    printer.measure = [](std::string_view text, const platform::ui::Font*) {
        return Size{static_cast<int>(text.size()) * 38, 75};
    };
    return printer;
}

// Text wider than the page prints in a smaller font as a whole: every character on the paper.
TEST_F(TextViewTest, WideTextPrintsSmaller) {
    platform::ui::PrintInfo info;
    info.page_pixels = {4960, 7016};
    info.dpi = {600, 600};
    // At 38 dots a character the long line needs 5700 dots, while the print area is 4960 - 2 x 472
    // = 4016 wide.
    document_->fill = {"short", std::string(150, '8')};
    auto view = Open<CTextView>(-1);
    RecordingCanvas printer;
    printer.set_printing(true);
    // The text's size follows the font's height.
    printer.measure = [](std::string_view text, const platform::ui::Font* font) {
        // Sizes grow in proportion to the font's height: 12 pixels give 38 by 75 dots, and 8 would
        // give 3800 dots for the long line, which fits. A fixed measure would leave no smaller
        // font that helps.
        const int pixels = font ? std::abs(font->height) : 12;
        return Size{static_cast<int>(text.size()) * pixels * 38 / 12, pixels * 75 / 12};
    };
    // Preparing comes before printing, since it works out the print area and the number of pages
    // that the printed page relies on.
    ASSERT_TRUE(view->OnPreparePrinting(printer, info));
    info.current_page = 1;
    view->OnPrint(printer, info);
    for (const auto& t : printer.texts()) {
        EXPECT_GE(t.rect.left, 472) << t.text;
        EXPECT_LE(t.rect.right, 4960 - 472) << t.text;
    }
    const auto fonts = printer.of(Op::Font);
    ASSERT_FALSE(fonts.empty());
    // The recorded width field holds the font's height here, which is negative, so a smaller font
    // is a value above -12.
    EXPECT_GT(fonts.back().width, -12) << "a smaller font";
}

TEST_F(TextViewTest, PrintingOnAFakePrinter) {
    platform::ui::PrintInfo info;
    info.page_pixels = {4960, 7016};
    info.dpi = {600, 600};
    struct Case {
        bool sheet;
        int lines;
        int per_page, pages;
    };
    // A sheet's header row takes the room of one line, leaving 55 instead of 56. Pages round up,
    // so 120 lines need 3 in both views and exactly 55 need 1; an empty text still prints one
    // page. The plain views come first because the header, once set, stays in the document.
    for (const Case& c :
         std::vector<Case>{{false, 120, 56, 3}, {false, 0, 56, 1}, {true, 120, 55, 3}, {true, 55, 55, 1}}) {
        std::unique_ptr<CTextView> view;
        if (c.sheet) {
            document_->header = "年月日\t始値";
            view = Open<CSheetTextView>(c.lines);
        } else {
            view = Open<CTextView>(c.lines);
        }
        RecordingCanvas printer = PrinterAt600Dpi();
        ASSERT_TRUE(view->OnPreparePrinting(printer, info));
        EXPECT_EQ(view->print_rect(), (Rect{472, 472, 4960 - 472, 7016 - 472}));
        EXPECT_EQ(view->lines_per_page(), c.per_page) << c.sheet << " " << c.lines;
        EXPECT_EQ(info.max_page, c.pages) << c.sheet << " " << c.lines;
        EXPECT_EQ(view->line_height(), 13) << "screen cells while no page prints";
    }
}

TEST_F(TextViewTest, APrintedPage) {
    platform::ui::PrintInfo info;
    info.page_pixels = {4960, 7016};
    info.dpi = {600, 600};
    document_->header = "年月日\t始値";
    auto view = Open<CSheetTextView>(120);
    RecordingCanvas printer = PrinterAt600Dpi();
    view->OnPreparePrinting(printer, info);
    info.current_page = 2;
    // The page prints the time, and the clock may tick during the call. Taking it before and after
    // gives the limits between which the stamp must lie.
    const std::time_t before = std::time(nullptr);
    view->OnPrint(printer, info);
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(view->line_height(), 13) << "the screen's cells back";
    // The display font as the screen has it: the printer's canvas, not the view, sizes it in
    // dots (a font already in dots was enlarged again into a few giant glyphs).
    const auto fonts = printer.of(Op::Font);
    ASSERT_FALSE(fonts.empty());
    for (const auto& font : fonts)
        EXPECT_EQ(font.width, -12);
    std::vector<RecordingCanvas::Call> texts = printer.texts();
    auto find = [&texts](const std::string& text) {
        for (const auto& t : texts)
            if (t.text == text) return std::optional<RecordingCanvas::Call>(t);
        return std::optional<RecordingCanvas::Call>();
    };
    ASSERT_TRUE(find("題名"));
    EXPECT_EQ(find("題名")->rect.left, 472);
    EXPECT_EQ(find("題名")->rect.top, 472);
    // The total comes from the preparation, where 120 lines at 55 a page made 3 pages.
    ASSERT_TRUE(find("2/3 ページ"));
    EXPECT_EQ(find("2/3 ページ")->rect.right, 4960 - 472) << "right-aligned";
    ASSERT_TRUE(find(FuturesEdition().product));
    EXPECT_EQ(find(FuturesEdition().product)->rect.bottom, 7016 - 472);
    EXPECT_EQ(find(FuturesEdition().product)->rect.left, 472);
    std::optional<RecordingCanvas::Call> stamp;
    // Tries each second from before to after, so a tick during printing does not fail the test.
    for (std::time_t t = before; t <= after && !stamp; ++t)
        stamp = find(PrintTimeText(t));
    ASSERT_TRUE(stamp) << "the local time of printing";
    EXPECT_EQ(stamp->rect.right, 4960 - 472);
    // The header row, then the page's lines a pitch apart; print cells 75 high and 38 wide.
    ASSERT_TRUE(find("年月日"));
    // The first column is 8 cells of 38 dots, 304 wide, and the row starts 200 dots below the top
    // of the print area, leaving room for the title line.
    EXPECT_EQ(find("年月日")->rect, (Rect{472, 472 + 200, 472 + 8 * 38, 472 + 200 + 75}));
    ASSERT_TRUE(find("line 55"));
    // Page 2 starts at index 55, after the 55 lines of page 1, and stands one pitch of 100 dots
    // below the header although the text is 75 high.
    EXPECT_EQ(find("line 55")->rect.top, 472 + 200 + 100);
    // The page holds 55 lines, so it ends with 55 + 55 - 1 = 109. The neighbours on either side,
    // 54 and 110, belong to the other pages.
    EXPECT_TRUE(find("line 109"));
    EXPECT_FALSE(find("line 110"));
    EXPECT_FALSE(find("line 54"));
    // With this flag the text is drawn without being clipped to its rectangle.
    EXPECT_NE(find("line 55")->format & platform::ui::DtNoClip, 0u);
}

} // namespace
