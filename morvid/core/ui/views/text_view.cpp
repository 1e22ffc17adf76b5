/*
 * Draws a document's text lines and turns keys, mouse and commands into selecting, opening,
 * copying, saving and printing. The text, selection and focus live in lines_, which the document
 * fills during OnUpdate; OnUpdate then measures the cells and the widest line so that the
 * inherited scroll code can size its bars. Input changes lines_, and drawing reads it back line by
 * line. The cell width and line height serve both screen and printer, so a printed page borrows
 * them between BeginPrintPage and EndPrintPage.
 */
#include "text_view.h"

#include "line_pens.h"
#include "printing_helper.h"

#include <platform/ui/print_clock.h>

#include "core/data/string_table.h"
#include "core/docs/base_document.h"

#include <algorithm>
#include <string_view>

namespace morvid {

using platform::ui::Canvas;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::SystemColor;

// Uses the lines handed in, or plain TextLines when there are none. They are attached to the
// document only if it has no view yet, so a second view on the same document leaves the first one
// attached.
CTextView::CTextView(PAppProfile& profile, ViewFrame& frame, CBaseDocument* document, std::unique_ptr<TextLines> lines)
    : CTextScrollView(frame.Edition().scroll_bar_trim), profile_(profile), frame_(frame), document_(document),
      lines_(lines ? std::move(lines) : std::make_unique<TextLines>()) {
    lines_->set_listener(this);
    if (document_ && !document_->view()) document_->AttachView(lines_.get());
}

// Detaches only its own lines, as another view's may be the attached ones. Otherwise the document
// would keep a pointer to lines that go away with this view.
CTextView::~CTextView() {
    if (document_ && document_->view() == lines_.get()) document_->AttachView(nullptr);
    lines_->set_listener(nullptr);
}

void CTextView::TextOut(Canvas& dc, int x, int y, const std::string& text) {
    if (text.empty()) return;
    const platform::ui::Size extent = dc.text_extent(text);
    dc.draw_text({x, y, x + extent.cx, y + extent.cy}, text, platform::ui::DtNoClip);
}

void CTextView::SetCellSize() {
    const DisplayFont& font = GetDisplayFont(profile_);
    // The first estimate comes from the font's numbers alone: a height of -12 with no width gives
    // lines of 13 and cells of 6. The measuring below can only enlarge it.
    line_height_ = std::abs(font.height) + 1;
    cell_width_ = font.width != 0 ? std::abs(font.width) : (std::abs(font.height) + 1) / 2;
    // The face shown may be wider or taller than the one the cells were counted for: a cell is
    // at least as wide as its widest digit or sign and half a full-width character, a line as
    // tall as the face, so that no text is cut.
    if (has_host())
        if (std::unique_ptr<Canvas> dc = host().client_canvas()) {
            const platform::ui::Font shown = font.CanvasFont();
            dc->set_font(&shown);
            for (char sign : std::string_view("0123456789/.,:-+()%*"))
                cell_width_ = std::max(cell_width_, dc->text_extent(std::string(1, sign)).cx);
            const platform::ui::Size wide = dc->text_extent("国");
            // A full-width character is two bytes in code page 932 and so takes two cells. Half
            // its width is rounded up: 15 pixels need cells of 8.
            cell_width_ = std::max(cell_width_, (wide.cx + 1) / 2);
            line_height_ = std::max(line_height_, wide.cy);
            // The canvas lets go of the font before the local it points to ends.
            dc->set_font(nullptr);
        }
    UpdateScrollBars();
    if (has_host()) host().invalidate();
}

void CTextView::OnInitialUpdate() {
    // Has to come first: the base call runs OnUpdate, which measures the lines and may scroll to
    // the pending one.
    if (document_) document_->OnInitialFill(lines_.get());
    CTextScrollView::OnInitialUpdate();
}

// Rebuilds the view from the document. The order matters: the lines are filled before they are
// measured, and the bars are settled before the pending line is scrolled to, because ScrollTo
// clamps to limits that come from the bars.
void CTextView::OnUpdate(platform::ui::View*, long) {
    if (has_host()) host().invalidate();
    if (document_) document_->FillView(lines_.get());
    lines_->ResetFocus();
    SetCellSize();
    int widest = 0;
    for (int line = 0; line < lines_->GetLineCount(); ++line)
        widest = std::max(widest, lines_->LineLength(line));
    text_width_ = widest;
    line_count_ = lines_->GetLineCount();
    // The horizontal page is a fixed 8 cells, while the vertical one follows the window's height
    // each time the bars are updated.
    page_width_ = 8;
    auto_page_width_ = false;
    auto_page_height_ = true;
    column_step_ = line_step_ = 1;
    UpdateScrollBars();
    if (has_host()) host().invalidate();
    int pending = lines_->pending_line();
    if (pending != 0) {
        if (pending < 0) pending += line_count_;
        // A pending line of -1 in 50 lines becomes 49. The upper bound is kept at 0 for an empty
        // text, since std::clamp needs bounds in order.
        pending = std::clamp(pending, 0, std::max(line_count_ - 1, 0));
        const CellRange range = VisibleRange();
        // Unless the edition asks for it in each case, a text that the visible range already
        // covers stays where it is.
        if (frame_.Edition().pending_line_always || range.bottom - range.first_line < line_count_) ScrollTo(0, pending);
        // Used up, so that the next update keeps its position unless a new line is set.
        lines_->SetPendingLine(0);
    }
    lines_->ResetLastSelection();
}

// The two state colours stand for pens set in the profile and are compared before the value is cut
// to 24 bits. Printing uses the pens three places on: 1 and 2 on the screen, 4 and 5 on paper.
platform::ui::Colorref CTextView::LineColour(std::uint32_t value, bool printing) {
    const std::uint32_t colour = value & ~LINE_SELECTED;
    const int shift = printing ? 3 : 0;
    if (colour == COLOUR_STATE_YO) return GetLinePens(profile_).pen(1 + shift).colour;
    if (colour == COLOUR_STATE_IN) return GetLinePens(profile_).pen(2 + shift).colour;
    return colour & LINE_COLOUR;
}

int CTextView::LineWidthPixels(int line) const {
    return lines_->LineLength(line) * cell_width_;
}

// The result is not limited to the text: a point below the last line gives a number past the end,
// which ShowLineStatus checks for.
int CTextView::LineAtPoint(Point point) const {
    return (point.y - top_band_) / std::max(line_height_, 1) + first_line();
}

Rect CTextView::LinesRect(int first, int last) const {
    int widest = 0;
    for (int line = first; line <= last; ++line)
        widest = std::max(widest, LineWidthPixels(line));
    const Point top = CellToClient(0, first);
    // Across the window: the focus rectangle stands outside the text, and a face may draw it
    // wider than its cells.
    const int right = std::max(top.x + widest, has_host() ? host().client_size().cx : 0);
    return {0, top.y, right, top.y + (last - first + 1) * line_height_};
}

void CTextView::InvalidateLines(int first, int last) {
    if (!has_host() || last < first) return;
    host().invalidate(LinesRect(first, last));
}

void CTextView::DrawLine(Canvas& dc, int line, int x, int y) {
    TextOut(dc, x, y, lines_->GetLineText(line));
}

void CTextView::DrawBody(Canvas& dc, const CellRange& range) {
    // The range has a line to spare and may reach past the text, so the line count bounds the loop
    // as well.
    for (int line = range.first_line; line < range.bottom && line < lines_->GetLineCount(); ++line) {
        const Point at = CellToClient(0, line);
        const std::uint32_t value = lines_->GetLineValue(line);
        const bool selected = (value & LINE_SELECTED) != 0;
        const platform::ui::Colorref back = dc.system_color(selected ? SystemColor::Highlight : SystemColor::Window);
        dc.set_text_color(selected ? dc.system_color(SystemColor::HighlightText) : LineColour(value, false));
        dc.set_background_color(back);
        // Fills just the line's own cells, so the highlight ends with the text. DrawLine then
        // relies on the colours set here.
        dc.fill_rect({at.x, at.y, at.x + LineWidthPixels(line), at.y + line_height_}, back);
        DrawLine(dc, line, at.x, at.y);
    }
}

void CTextView::DrawFocus(Canvas& dc) {
    const int focus = lines_->focus();
    if (!lines_->IsValidLine(focus)) return;
    const Point at = CellToClient(0, focus);
    // The system's focus rectangle is a dotted outline. Its sides stand one pixel outside the
    // line's text (the left one beyond the window's edge, where the text starts): a face draws
    // its characters to the very edge of their boxes, and a side on that edge runs through them.
    dc.set_pen(platform::ui::PenStyle::Dot, 1, dc.system_color(SystemColor::WindowText));
    dc.set_brush(std::nullopt);
    // A line starting at 0 and 60 wide gets sides at -1 and 61. When the text is scrolled off to
    // the left, the right side stops at 1.
    dc.rectangle({-1, at.y, std::max(at.x + DrawnLineWidth(dc, focus), 0) + 1, at.y + line_height_});
}

// The cells count bytes, while the face may draw wider, so the larger of the two is taken.
int CTextView::DrawnLineWidth(Canvas& dc, int line) {
    return std::max(LineWidthPixels(line), dc.text_extent(lines_->GetLineText(line)).cx);
}

void CTextView::OnDraw(Canvas& dc) {
    const platform::ui::Font font = GetDisplayFont(profile_).CanvasFont();
    dc.set_font(&font);
    dc.set_background_color(dc.system_color(SystemColor::Window));
    dc.set_text_color(dc.system_color(SystemColor::WindowText));
    const platform::ui::Size client = has_host() ? host().client_size() : platform::ui::Size{};
    const CellRange range = VisibleRange();
    // Kept so that each region can put back the clip that the canvas came with.
    const std::optional<Rect> clip = dc.clip();
    // Each part clipped to its own rectangle: a scrolled header never runs into the corner.
    auto region = [&dc, &clip](const Rect& rect, auto draw) {
        if (rect.empty() || !dc.is_visible(rect)) return;
        dc.set_clip(rect);
        draw();
        dc.set_clip(clip);
    };
    region(Rect{left_band_, top_band_, client.cx, client.cy}, [&] { DrawBody(dc, range); });
    region(TopBandRect(), [&] { DrawTopBand(dc, range); });
    region(CornerRect(), [&] { DrawCorner(dc); });
    region(LeftBandRect(), [&] { DrawLeftBand(dc, range); });
    // Drawn last and under the canvas's own clip, so that no text or band covers it.
    DrawFocus(dc);
    dc.set_font(nullptr);
}

void CTextView::ShowLineStatus(int line) {
    if (!document_ || !lines_->IsValidLine(line)) return;
    frame_.SetStatusText(document_->GetLineStatus(lines_.get(), line));
}

void CTextView::OpenLines() {
    if (!document_) return;
    // The count is read again on each pass, so an action that shortens the text cannot carry the
    // loop past its end.
    for (int line = 0; line < lines_->GetLineCount(); ++line)
        if (lines_->IsLineSelected(line)) document_->OnLineAction(lines_.get(), line);
}

bool CTextView::OnMouseWheel(int delta) {
    // Left unhandled while Shift or Control is down. The wheel call brings only a delta, so the
    // state comes from the flags kept by OnKeyDown and OnKeyUp.
    if (shift_held_ || ctrl_held_) return false;
    return CTextScrollView::OnMouseWheel(delta);
}

// Scrolls no more than needed. A target above the window becomes its first line; one near the
// bottom is brought to four lines before the range's end. With a range of 0 to 11 and target 9, it
// moves by 9 + 4 - 11 = 2, and the range then ends at 13.
void CTextView::ScrollToKeyTarget(int target) {
    const CellRange range = VisibleRange();
    if (target < range.first_line)
        OnScrollBy(0, target - range.first_line);
    else if (target >= range.bottom - 3)
        OnScrollBy(0, target + 4 - range.bottom);
}

// Shift wins over Control. Control alone moves the focus and leaves the selection as it is, so
// that Space can then add the focused line.
void CTextView::KeySelect(int target, bool shift, bool ctrl) {
    if (shift)
        lines_->SelectLine(target, SELECT_RANGE);
    else if (ctrl)
        lines_->SetFocusLine(target);
    else
        lines_->SelectLine(target, SELECT_ONLY);
}

bool CTextView::OnKeyDown(const platform::ui::KeyEvent& key) {
    using namespace platform::ui;
    if (key.key == VkShift) shift_held_ = true;
    if (key.key == VkControl) ctrl_held_ = true;
    const bool shift = shift_held_ || key.shift;
    const bool ctrl = ctrl_held_ || key.ctrl;
    const int count = lines_->GetLineCount();
    const int focus = lines_->focus();
    int target = -1;
    switch (key.key) {
    case VkReturn:
        lines_->OpenSelectedLines();
        return false;
    case VkLeft:
    case VkRight:
        if (OnScrollBy(key.key == VkLeft ? -column_step_ : column_step_, 0) && has_host()) host().update_window();
        return false;
    case VkUp:
        target = focus - line_step_;
        break;
    case VkDown:
        target = focus + line_step_;
        break;
    case VkPageUp:
        target = focus - page_height_;
        break;
    case VkPageDown:
        target = focus + page_height_;
        break;
    case VkHome:
        target = focus - count;
        break;
    case VkEnd:
        target = focus + count;
        break;
    case VkSpace:
        if (!lines_->IsValidLine(focus)) return false;
        // Space only adds: a line already selected stays selected and is just brought into view.
        if (!lines_->IsLineSelected(focus)) lines_->SelectLine(focus, SELECT_ADD);
        ScrollToKeyTarget(focus);
        return false;
    default:
        return false;
    }
    // An empty text has no target, and std::clamp must not be given an upper bound of -1.
    if (count == 0) return false;
    target = std::clamp(target, 0, count - 1);
    KeySelect(target, shift, ctrl);
    ScrollToKeyTarget(target);
    return false;
}

void CTextView::OnKeyUp(const platform::ui::KeyEvent& key) {
    if (key.key == platform::ui::VkShift) shift_held_ = false;
    if (key.key == platform::ui::VkControl) ctrl_held_ = false;
}

void CTextView::OnLButtonDown(unsigned flags, Point point) {
    const int line = LineAtPoint(point);
    lines_->SelectLine(line,
                       lines_->SelectionModeFromKeys(flags & platform::ui::MkControl, flags & platform::ui::MkShift));
    // The new selection is painted before the document is asked for the line's status.
    if (has_host()) host().update_window();
    if (frame_.Edition().status_on_click) ShowLineStatus(line);
}

void CTextView::OnLButtonDblClk(unsigned flags, Point point) {
    const int line = LineAtPoint(point);
    const int mode = lines_->SelectionModeFromKeys(flags & platform::ui::MkControl, flags & platform::ui::MkShift);
    lines_->SelectLine(line, mode);
    // A toggle may have just switched the line off. The anchor stands on the toggled line, so its
    // state tells, and then nothing is opened.
    if (mode == SELECT_TOGGLE && !lines_->IsLineSelected(lines_->anchor())) return;
    lines_->OpenSelectedLines();
    if (has_host()) host().update_window();
}

void CTextView::OnRButtonDown(unsigned, Point point) {
    std::vector<int> removal;
    // The menu loses its copy entry under the same condition that makes CommandEnabled answer
    // false for it.
    if (!lines_->AnyLineSelected()) removal.push_back(ID_EDIT_COPY);
    frame_.ShowContextMenu(MENU_TEXT, point, removal);
}

std::optional<bool> CTextView::CommandEnabled(int id) const {
    if (id == ID_EDIT_COPY) return lines_->AnyLineSelected();
    // No answer, as opposed to disabled: this view has no say on other commands.
    return std::nullopt;
}

bool CTextView::OnCommand(int id) {
    switch (id) {
    case ID_EDIT_COPY:
        Copy();
        return true;
    case ID_EDIT_COPY_ALL:
        CopyAll();
        return true;
    case ID_FILE_SAVE_TEXT:
        SaveAsText();
        return true;
    default:
        return false;
    }
}

void CTextView::Copy() {
    if (!has_host()) return;
    platform::ui::WaitCursor wait(host());
    if (!host().set_clipboard_text(lines_->SelectedText()))
        host().message_box(std::string(LoadString(IDS_CLIPBOARD_FAILED)), {}, platform::MbButtons::Ok,
                           platform::MbIcon::Error);
}

// Works through the real selection: everything is selected, painted and copied, then deselected.
// Whatever was selected before is not brought back.
void CTextView::CopyAll() {
    lines_->SelectAllLines(true);
    if (has_host()) host().update_window();
    Copy();
    lines_->SelectAllLines(false);
}

void CTextView::SaveAsText() {
    const std::string name = document_ ? document_->GetDefaultFileName() : std::string();
    // No path means no file was chosen, and nothing is written.
    if (const std::optional<std::string> path = frame_.AskTextFileName(name)) SaveToFile(*path);
}

// The document's title becomes the file's first line, which is empty when there is no document.
bool CTextView::SaveToFile(const std::string& path) {
    return lines_->WriteText(path, document_ ? document_->title() : std::string());
}

int CTextView::PrintLinePitch(const platform::ui::PrintInfo& info) {
    // Four thirds of the print font's height, and never less than its line as measured: a face
    // with a tall line would otherwise print each line into the next.
    const int point_size = GetDisplayFont(profile_).point_size;
    // Dividing by 720 takes the size in tenths of a point, 72 points to the inch: a size of 90 at
    // 300 dpi gives 300 * 120 / 720 = 50 dots.
    const int pitch = static_cast<int>(info.dpi.cy * (point_size * 4 / 3) / 720.0 + 0.5);
    // The line height is the printer's only while a print font is set; at other times it is
    // measured for the screen and cannot be compared with printer dots.
    return print_font_ ? std::max(pitch, line_height_) : pitch;
}

int CTextView::PrintWidthCells() const {
    return text_width_;
}

void CTextView::BeginPrintPage(Canvas& dc, const platform::ui::PrintInfo& info) {
    // The display font as the screen shows it: the printer's canvas sizes it in its dots.
    platform::ui::Font font = GetDisplayFont(profile_).CanvasFont();
    // EndPrintPage puts these back, so the two calls have to come in pairs; a second begin before
    // the end would save the printer's sizes as the screen's.
    screen_cell_width_ = cell_width_;
    screen_line_height_ = line_height_;
    const int room = ApplyPrintMargins(info).width();
    for (int step = 0; step < 3; ++step) {
        dc.set_font(&font);
        line_height_ = std::max(dc.text_extent("0").cy, 1);
        // A cell holds a digit or half of a full-width character, whichever is wider.
        cell_width_ = std::max({(line_height_ + 1) / 2, dc.text_extent("0").cx, (dc.text_extent("国").cx + 1) / 2, 1});
        const long long needed = static_cast<long long>(PrintWidthCells()) * cell_width_;
        // Text wider than the printable width prints smaller as a whole, never cut at the edge.
        if (room <= 0 || needed <= room || std::abs(font.height) <= 1) break;
        // Shrinks by the ratio of room to need: a height of 50 with 2000 dots for 2500 becomes 40.
        // The next pass measures again, as a face need not scale evenly. The height stays negative
        // and never reaches 0.
        font.height = -std::max(1, static_cast<int>(std::abs(font.height) * room / needed));
    }
    // Also marks that the printer's sizes are in force, which PrintLinePitch and EndPrintPage
    // test.
    print_font_ = font;
}

void CTextView::EndPrintPage() {
    if (!print_font_) return;
    cell_width_ = screen_cell_width_;
    line_height_ = screen_line_height_;
    print_font_.reset();
}

void CTextView::PrintHeader(Canvas& dc, const platform::ui::PrintInfo& info) {
    DrawPageHeader(dc, print_rect_, document_ ? document_->title() : std::string(), info.current_page, info.max_page);
}

bool CTextView::OnPreparePrinting(Canvas& printer, platform::ui::PrintInfo& info) {
    // Taken once for the job, so that the footers of all its pages carry the same time.
    printed_at_ = platform::ui::print_time();
    return CTextScrollView::OnPreparePrinting(printer, info);
}

void CTextView::PrintFooter(Canvas& dc, const platform::ui::PrintInfo&) {
    DrawPageFooter(dc, print_rect_, frame_.Edition().product, printed_at_);
}

void CTextView::PrintBody(Canvas& dc, const platform::ui::PrintInfo& info) {
    const int first = (info.current_page - 1) * lines_per_page_;
    // Has to leave the same header height and gap that PlanPrinting took off, or the last lines
    // would run into the footer.
    const int top = print_rect_.top + PrintHeaderHeight(info) + PrintBodyGap(info);
    for (int i = 0; i < lines_per_page_ && first + i < lines_->GetLineCount(); ++i)
        TextOut(dc, print_rect_.left, top + i * print_pitch_, lines_->GetLineText(first + i));
}

} // namespace morvid
