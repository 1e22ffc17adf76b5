/*
 * Answers two requests by having a view draw into a RecordingCanvas and writing the recorded calls
 * out as text. One path finds a print preview by title, works out the page size for the wanted
 * resolution and runs the view's printing calls page by page; the other finds a shown window and
 * has its views draw once. Both lend the recording a measuring function backed by a WxCanvas, so
 * extents come from the toolkit's fonts. Both end in write_drawing, which replays origins and
 * fonts in recorded order.
 */
#include "printout_probe.h"

#include <platform/ui/recording_canvas.h>
#include <platform/ui/view_printout.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/print.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace platform::ui::detail {
namespace {

// No more pages than a test looks at: a long table would make the answer large.
constexpr int kMostPages = 12;

wxPrintPreviewBase* preview_titled(const std::string& title) {
    for (wxWindow* w : wxTopLevelWindows) {
        auto* frame = dynamic_cast<wxPreviewFrame*>(w);
        if (!frame || frame->IsBeingDeleted() || from_wx(frame->GetTitle()) != title) continue;
        if (wxPreviewControlBar* bar = frame->GetControlBar()) return bar->GetPrintPreview();
    }
    return nullptr;
}

// Where DrawText puts the text's extent in its box, as the wx canvas places it.
Rect placed(const RecordingCanvas::Call& text) {
    const Rect& box = text.rect;
    const Size extent = text.extent;
    int x = box.left;
    // Right wins over centre when both bits are set. With a box from 10 to 110 and text 40 wide,
    // right gives x = 70 and centre gives (10 + 110 - 40) / 2 = 40.
    if (text.format & DtRight)
        x = box.right - extent.cx;
    else if (text.format & DtCenter)
        x = (box.left + box.right - extent.cx) / 2;
    int y = box.top;
    // Vertical alignment counts only together with DtSingleLine; text without that flag starts at
    // the top whatever else is set.
    if ((text.format & DtSingleLine) && (text.format & DtVCenter))
        y = (box.top + box.bottom - extent.cy) / 2;
    else if ((text.format & DtSingleLine) && (text.format & DtBottom))
        y = box.bottom - extent.cy;
    return {x, y, x + extent.cx, y + extent.cy};
}

std::string one_line(const std::string& text);

Rect moved(const Rect& r, Point origin) {
    return {r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

void write_rect(std::ostream& out, const Rect& r) {
    out << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
}

// The texts and marks of a recording, a line each, with the origins in force applied.
void write_drawing(std::ostream& out, const RecordingCanvas& recording, const RecordingCanvas::Measure& measure) {
    Point origin;
    std::optional<Font> font;
    // Measured once a font: making the toolkit's font for every run would keep the test waiting.
    std::optional<int> blank;
    std::vector<Rect> runs, marks;
    for (const RecordingCanvas::Call& call : recording.calls) {
        switch (call.op) {
        case RecordingCanvas::Op::Origin:
            // A recorded origin replaces the one before rather than adding to it, and holds until
            // the next.
            if (!call.points.empty()) origin = call.points[0];
            break;
        case RecordingCanvas::Op::Font:
            font = call.text.empty() && call.width == 0
                       ? std::nullopt
                       : std::optional<Font>(Font{call.text, call.width, static_cast<int>(call.format), false});
            blank.reset();
            break;
        case RecordingCanvas::Op::Text: {
            if (call.text.empty()) break;
            const Rect run = moved(placed(call), origin);
            if (!blank) blank = measure(" ", font ? &*font : nullptr).cx;
            // Widened by a blank on each side only for the nearness test below; the line written
            // keeps the true extent. A run from 100 to 140 with a blank of 6 is kept as 94 to 146.
            runs.push_back({run.left - *blank, run.top, run.right + *blank, run.bottom});
            out << "run\t";
            write_rect(out, run);
            out << '\t';
            write_rect(out, moved(call.rect, origin));
            out << '\t' << ((call.format & DtNoClip) ? 0 : 1) << '\t' << one_line(call.text) << '\t' << *blank
                << '\n';
            break;
        }
        case RecordingCanvas::Op::Polygon: {
            if (call.points.empty()) break;
            // Right and bottom lie one past the last point, so a single point at 5,5 gives the box
            // 5 5 6 6 and not an empty one.
            Rect box{call.points[0].x, call.points[0].y, call.points[0].x + 1, call.points[0].y + 1};
            for (const Point& p : call.points)
                box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1),
                       std::max(box.bottom, p.y + 1)};
            marks.push_back(moved(box, origin));
            break;
        }
        case RecordingCanvas::Op::Rectangle:
            // A hollow rectangle is a frame, drawn as lines are: labels stand along it.
            if (!call.brush) break;
            [[fallthrough]];
        case RecordingCanvas::Op::FillRect:
        case RecordingCanvas::Op::Ellipse:
            marks.push_back(moved(call.rect, origin));
            break;
        default:
            break;
        }
    }
    // Only the marks near a text: a long chart's candles would make the answer large and slow.
    for (const Rect& mark : marks) {
        // Tested only after the whole recording is read, because a mark may be drawn before the
        // text it touches.
        const bool near_text =
            std::any_of(runs.begin(), runs.end(), [&mark](const Rect& run) { return run.intersects(mark); });
        if (!near_text) continue;
        out << "mark\t";
        write_rect(out, mark);
        out << '\n';
    }
}

// Tabs and line ends separate the fields and lines of the answer, so one inside a text would shift
// what follows it.
std::string one_line(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    return s;
}

} // namespace

std::string printout_pages(const std::vector<std::string>& args) {
    if (args.size() < 4) return {};
    wxPrintPreviewBase* preview = preview_titled(args[1]);
    auto* printout = preview ? dynamic_cast<ViewPrintout*>(preview->GetPrintout()) : nullptr;
    View* view = printout ? printout->printed_view() : nullptr;
    const int dpi = std::atoi(args[2].c_str());
    const double zoom = std::atof(args[3].c_str());
    if (!view || dpi <= 0 || zoom <= 0) return {};
    int width = 0, height = 0, printer_x = 0, printer_y = 0;
    printout->GetPageSizePixels(&width, &height);
    printout->GetPPIPrinter(&printer_x, &printer_y);
    if (width <= 0 || height <= 0 || printer_x <= 0 || printer_y <= 0) return {};
    PrintInfo info;
    // Scales the page from the printer's resolution to the asked one, rounding down: 4800 dots at
    // 600 an inch become 2400 at 300. The product is formed in long long because it can pass the
    // range of int.
    info.page_pixels = {static_cast<int>(static_cast<long long>(width) * dpi / printer_x),
                        static_cast<int>(static_cast<long long>(height) * dpi / printer_y)};
    info.dpi = {dpi, dpi};
    info.preview = true;

    // Text measured as a preview page at that zoom measures it, in the printer's dots.
    wxBitmap bitmap(1, 1);
    // One pixel of bitmap is enough, as this DC only measures. The canvas must outlive the use of
    // printer.measure, which holds a reference to it.
    wxMemoryDC dc(bitmap);
    dc.SetUserScale(zoom, zoom);
    WxCanvas measuring(dc);
    measuring.print_at(dpi);
    RecordingCanvas printer;
    printer.set_printing(true);
    printer.measure = [&measuring](std::string_view text, const Font* font) {
        measuring.set_font(font);
        return measuring.text_extent(text);
    };

    std::ostringstream out;
    // The view can set its page range in info here, so the range is read only afterwards; a
    // refusal ends the request without an answer.
    if (!view->OnPreparePrinting(printer, info)) return {};
    const int pages = info.max_page;
    out << "pages\t" << pages << '\t' << info.page_pixels.cx << ' ' << info.page_pixels.cy << '\n';
    // The line above gives the last page's number in full, while at most twelve pages are drawn:
    // from page 1 that is up to page 12.
    for (int page = info.min_page; page <= std::min(pages, info.min_page + kMostPages - 1); ++page) {
        // Without this each page would repeat the calls of those before it.
        printer.calls.clear();
        info.current_page = page;
        view->OnBeginPrinting(printer, info);
        view->OnPrint(printer, info);
        view->OnEndPrinting(info);
        out << "page\t" << page << '\n';
        write_drawing(out, printer, printer.measure);
    }
    return out.str();
}

namespace {

// Adds a parent before its children; a hidden window takes its whole subtree out of the answer.
void collect_views(wxWindow* window, std::vector<ViewWindow*>& views) {
    if (!window->IsShown()) return;
    if (auto* view = dynamic_cast<ViewWindow*>(window); view && view->view()) views.push_back(view);
    for (wxWindow* child : window->GetChildren())
        collect_views(child, views);
}

} // namespace

std::string drawn_views(const std::vector<std::string>& args) {
    if (args.size() < 2) return {};
    wxWindow* top = nullptr;
    for (wxWindow* w : wxTopLevelWindows) {
        auto* frame = dynamic_cast<wxTopLevelWindow*>(w);
        // The loop runs on after a match, so of several shown windows with this title the last in
        // the toolkit's list is used.
        if (frame && frame->IsShown() && !frame->IsBeingDeleted() && from_wx(frame->GetTitle()) == args[1]) top = w;
    }
    if (!top) return {};
    std::vector<ViewWindow*> views;
    collect_views(top, views);
    std::ostringstream out;
    // Tells a window without views apart from a window that was not found, which answers with
    // nothing.
    out << "window\n";
    for (ViewWindow* window : views) {
        // Measured on the window itself, as its paint measures.
        wxClientDC dc(window);
        if (window->GetFont().IsOk()) dc.SetFont(window->GetFont());
        WxCanvas measuring(dc);
        RecordingCanvas recording;
        recording.measure = [&measuring](std::string_view text, const Font* font) {
            measuring.set_font(font);
            return measuring.text_extent(text);
        };
        window->view()->OnDraw(recording);
        const wxSize size = window->GetClientSize();
        out << "view\t" << size.x << ' ' << size.y << '\n';
        write_drawing(out, recording, recording.measure);
    }
    return out.str();
}

} // namespace platform::ui::detail
