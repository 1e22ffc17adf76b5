/*
 * Shows a document's text in a scrolling window and is itself the sink the document writes that
 * text to. An update runs through Refill, where the fill function or the document writes the
 * lines, and then Refresh, which picks the first line to show and asks for a redraw. lines_ and
 * colours_ run in parallel, one colour a line, so code that adds or removes lines must change
 * both. Storing lines needs no host window; scrolling and drawing do.
 */
#include "stand_in_view.h"

#include "save_as_text.h"

#include "core/data/string_table.h"
#include "core/docs/morvid_doc.h"

#include <algorithm>
#include <fstream>

namespace morvid {

using platform::ui::Canvas;
using platform::ui::Rect;
using platform::ui::ScrollBar;

namespace {

constexpr platform::ui::Colorref BLACK = platform::ui::rgb(0, 0, 0);
constexpr platform::ui::Colorref WHITE = platform::ui::rgb(255, 255, 255);
constexpr platform::ui::Colorref HEADER = platform::ui::rgb(224, 224, 224);
constexpr int MARGIN = 4;

platform::ui::Colorref ShownColour(std::uint32_t colour) {
    // The two state colours are compared as whole values before the mask; another value keeps its
    // low 24 bits, so 0 draws black.
    if (colour == COLOUR_STATE_YO) return platform::ui::rgb(255, 0, 0);
    if (colour == COLOUR_STATE_IN) return platform::ui::rgb(0, 0, 160);
    return colour & 0xFFFFFF;
}

// Tabs become two blanks: the stand-in has no columns.
std::string Shown(const std::string& line) {
    std::string out;
    for (char c : line) {
        // AppendText splits at the line feed alone, so a line that ended in CR LF still carries
        // its CR, which is left out here.
        if (c == '\t')
            out += "  ";
        else if (c != '\r')
            out += c;
    }
    return out;
}

} // namespace

StandInView::StandInView(CBaseDocument& document, Fill fill) : document_(document), fill_(std::move(fill)) {}

StandInView::~StandInView() {
    // The document may be attached to another view, whose link must stay; cutting this one's own
    // leaves no pointer to a destroyed view.
    if (document_.view() == this) document_.AttachView(nullptr);
}

StandInView::Fill StandInView::ChartBars() {
    return [](CBaseDocument& document, TextSink& lines) {
        auto* method = dynamic_cast<CMorvidDoc*>(&document);
        // A document of another class leaves the lines as they were.
        if (!method) return;
        lines.Clear();
        const int bars = method->bar_count();
        const int days = document.GetFrameDays();
        // With 300 bars and a period of 65 the list starts at bar 235; a period of 0, or one not
        // shorter than the bars, lists them all.
        const int first = days > 0 && days < bars ? bars - days : 0;
        for (int bar = first; bar < bars; ++bar)
            lines.AppendText(method->RowText(bar), static_cast<std::uint32_t>(
                                                       method->GetBarState(bar) == 1   ? COLOUR_STATE_YO
                                                       : method->GetBarState(bar) == 2 ? COLOUR_STATE_IN
                                                                                       : 0));
    };
}

void StandInView::OnInitialUpdate() {
    // A view attached earlier stays the document's; this one still fills and shows its own lines.
    if (!document_.view()) document_.AttachView(this);
    // A fill function replaces this first-fill hook as well as FillView.
    if (!fill_) document_.OnInitialFill(this);
    Refill();
}

void StandInView::OnUpdate(platform::ui::View*, long) {
    Refill();
}

void StandInView::Refill() {
    // Reset before the fill, because the fill may set a pending line that Refresh then reads.
    pending_ = -1;
    if (fill_)
        fill_(document_, *this);
    else
        document_.FillView(this);
    Refresh();
}

void StandInView::Refresh() {
    if (!has_host()) return;
    // The pending line comes into view; otherwise the newest lines are shown.
    const int rows = RowsShown();
    const int count = GetLineCount();
    int first = count - rows;
    if (pending_ >= 0) first = std::min(pending_, first);
    ScrollTo(first);
    host().invalidate();
}

int StandInView::LineHeight() {
    // Measured once, at the first call with a host. Without one the result is 1 but line_height_
    // stays 0, so a later call still measures.
    if (line_height_ == 0 && has_host()) {
        auto canvas = host().client_canvas();
        line_height_ = std::max(canvas->text_extent("0").cy, 1);
    }
    return std::max(line_height_, 1);
}

int StandInView::RowsShown() {
    const int header = header_.empty() ? 0 : 1;
    // Whole rows only: a height of 200 with lines of 16 gives 12, or 11 under a header. The
    // minimum of 1 keeps paging moving in a tiny window.
    return std::max(host().client_size().cy / LineHeight() - header, 1);
}

void StandInView::ScrollTo(int first) {
    const int count = GetLineCount();
    const int rows = RowsShown();
    // The inner max keeps the upper bound from falling below 0 when the lines fit, since
    // std::clamp needs ordered bounds.
    first_shown_ = std::clamp(first, 0, std::max(count - rows, 0));
    // A window not yet laid out (a few pixels) gets no scroll bar: it would not fit in it.
    const platform::ui::Size client = host().client_size();
    const bool room = client.cy >= 2 * LineHeight() && client.cx >= 2 * LineHeight();
    // For 100 lines and 20 rows: range 0 to 99, page 20, and 80 as the last position.
    host().set_scroll_range(ScrollBar::Vertical, 0, room ? std::max(count - 1, 0) : 0, false);
    host().set_scroll_page(ScrollBar::Vertical, room ? rows : 1, false);
    host().set_scroll_pos(ScrollBar::Vertical, room ? first_shown_ : 0, true);
}

void StandInView::OnSize(int, int) {
    // The newest lines (or the pending one) stay in view.
    Refresh();
}

void StandInView::OnVScroll(int code, int pos) {
    const int rows = RowsShown();
    int first = first_shown_;
    switch (code) {
    case platform::ui::SbLineUp:
        --first;
        break;
    case platform::ui::SbLineDown:
        ++first;
        break;
    case platform::ui::SbPageUp:
        first -= rows;
        break;
    case platform::ui::SbPageDown:
        first += rows;
        break;
    case platform::ui::SbThumbPosition:
    case platform::ui::SbThumbTrack:
        first = pos;
        break;
    case platform::ui::SbTop:
        first = 0;
        break;
    case platform::ui::SbBottom:
        // One past the last line; ScrollTo cuts it back to the last full page.
        first = GetLineCount();
        break;
    default:
        return;
    }
    ScrollTo(first);
    host().invalidate();
}

bool StandInView::OnMouseWheel(int delta) {
    // A delta of 120 moves three lines towards the top; ScrollTo stops at either end.
    ScrollTo(first_shown_ - delta / 40);
    host().invalidate();
    return true;
}

bool StandInView::OnCommand(int id) {
    if (id != ID_SAVE_TEXT || !has_host()) return false;
    SaveViewAsText(host(), document_.GetDefaultFileName(), LoadString,
                   [this](const std::string& path) { return WriteFile(path); });
    return true;
}

int StandInView::WriteFile(const std::string& path) const {
    // Binary mode keeps the written CR LF as it is on every platform.
    std::ofstream out(path, std::ios::binary);
    out << document_.title() << "\r\n";
    for (const std::string& line : lines_)
        out << line << "\r\n";
    // Closed before the test, so that a failure in flushing the last buffered text also gives 0.
    out.close();
    return out ? 1 : 0;
}

void StandInView::OnDraw(Canvas& canvas) {
    const platform::ui::Size client = host().client_size();
    canvas.fill_rect({0, 0, client.cx, client.cy}, WHITE);
    canvas.set_transparent_background(true);
    const int height = LineHeight();
    int y = 0;
    if (!header_.empty()) {
        canvas.fill_rect({0, 0, client.cx, height}, HEADER);
        canvas.set_text_color(BLACK);
        canvas.draw_text({MARGIN, 0, client.cx, height}, Shown(header_), platform::ui::DtSingleLine);
        y = height;
    }
    // A last row cut by the window's lower edge is drawn too, though RowsShown does not count it.
    for (int line = first_shown_; line < GetLineCount() && y < client.cy; ++line, y += height) {
        canvas.set_text_color(ShownColour(colours_[static_cast<std::size_t>(line)]));
        canvas.draw_text({MARGIN, y, client.cx, y + height}, Shown(lines_[static_cast<std::size_t>(line)]),
                         platform::ui::DtSingleLine);
    }
}

void StandInView::Clear() {
    lines_.clear();
    colours_.clear();
    first_shown_ = 0;
}

void StandInView::AppendText(const std::string& text, std::uint32_t colour) {
    // One line a CR LF or LF; a final line end adds no empty line.
    std::size_t start = 0;
    // "a\nb\n" gives two lines, "\n" one empty line, and empty text none.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines_.push_back(text.substr(start, end - start));
        colours_.push_back(colour);
        start = end + 1;
    }
}

void StandInView::SetLineText(int line, const std::string& text) {
    if (line >= 0 && line < GetLineCount()) lines_[static_cast<std::size_t>(line)] = text;
}

std::string StandInView::GetLineText(int line) const {
    return line >= 0 && line < GetLineCount() ? lines_[static_cast<std::size_t>(line)] : std::string();
}

void StandInView::SetLineColour(int line, std::uint32_t colour) {
    if (line >= 0 && line < GetLineCount()) colours_[static_cast<std::size_t>(line)] = colour;
}

void StandInView::SetHeaderText(const std::string& header) {
    header_ = header;
    // Clear does not take this back: once a header was given, even an empty one, IsSheet stays
    // true.
    sheet_ = true;
}

} // namespace morvid
