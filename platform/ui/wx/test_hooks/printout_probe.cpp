#include "printout_probe.h"

#include <platform/ui/recording_canvas.h>
#include <platform/ui/view_printout.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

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
    if (text.format & DtRight)
        x = box.right - extent.cx;
    else if (text.format & DtCenter)
        x = (box.left + box.right - extent.cx) / 2;
    int y = box.top;
    if ((text.format & DtSingleLine) && (text.format & DtVCenter))
        y = (box.top + box.bottom - extent.cy) / 2;
    else if ((text.format & DtSingleLine) && (text.format & DtBottom))
        y = box.bottom - extent.cy;
    return {x, y, x + extent.cx, y + extent.cy};
}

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
    info.page_pixels = {static_cast<int>(static_cast<long long>(width) * dpi / printer_x),
                        static_cast<int>(static_cast<long long>(height) * dpi / printer_y)};
    info.dpi = {dpi, dpi};
    info.preview = true;

    // Text measured as a preview page at that zoom measures it, in the printer's dots.
    wxBitmap bitmap(1, 1);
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
    if (!view->OnPreparePrinting(printer, info)) return {};
    const int pages = info.max_page;
    out << "pages\t" << pages << '\t' << info.page_pixels.cx << ' ' << info.page_pixels.cy << '\n';
    for (int page = info.min_page; page <= std::min(pages, info.min_page + kMostPages - 1); ++page) {
        printer.calls.clear();
        info.current_page = page;
        view->OnBeginPrinting(printer, info);
        view->OnPrint(printer, info);
        view->OnEndPrinting(info);
        out << "page\t" << page << '\n';
        Point origin;
        for (const RecordingCanvas::Call& call : printer.calls) {
            if (call.op == RecordingCanvas::Op::Origin && !call.points.empty()) origin = call.points[0];
            if (call.op != RecordingCanvas::Op::Text || call.text.empty()) continue;
            const Rect run = placed(call);
            const Rect& box = call.rect;
            out << "run\t" << run.left + origin.x << ' ' << run.top + origin.y << ' ' << run.right + origin.x << ' '
                << run.bottom + origin.y << '\t' << box.left + origin.x << ' ' << box.top + origin.y << ' '
                << box.right + origin.x << ' ' << box.bottom + origin.y << '\t' << ((call.format & DtNoClip) ? 0 : 1)
                << '\t' << one_line(call.text) << '\n';
        }
    }
    return out.str();
}

} // namespace platform::ui::detail
