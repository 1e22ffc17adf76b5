/*
 * Holds the view's default event handlers, which mostly do nothing, and the page header printer
 * that all views share. Printing a page header calls whichever printer was set last, or does
 * nothing when that is empty.
 */
#include <platform/ui/view.h>

#include <string>
#include <utility>

namespace platform::ui {
namespace {

PageHeaderPrinter& header_printer() {
    static PageHeaderPrinter printer;
    return printer;
}

} // namespace

// Hands back the previous printer, so a caller can restore it later.
PageHeaderPrinter set_page_header_printer(PageHeaderPrinter printer) {
    return std::exchange(header_printer(), std::move(printer));
}

void print_page_header(Canvas& canvas, const PrintInfo& info) {
    if (header_printer()) header_printer()(canvas, info);
}

// The title is asked for at each page, but the font is kept as a pointer and must outlive the
// returned printer.
PageHeaderPrinter title_and_page_number_header(std::function<std::string()> title, const Font* font) {
    return [title = std::move(title), font](Canvas& canvas, const PrintInfo& info) {
        canvas.set_font(font);
        const std::string number = std::to_string(info.current_page) + "/" + std::to_string(info.max_page) + " ページ";
        // Both texts share one band; on a page 1600 pixels wide it starts at 100.
        const Rect band{info.page_pixels.cx / 16, 0, info.page_pixels.cx, canvas.text_extent(number).cy};
        if (title) canvas.draw_text(band, title(), DtLeft | DtSingleLine);
        canvas.draw_text(band, number, DtRight | DtSingleLine);
    };
}

void View::initial_update() {
    if (initialised_) return;
    // Set before the call, so a nested call does not start a second update.
    initialised_ = true;
    OnInitialUpdate();
}

void View::OnUpdate(View*, long) {
    if (host_) host_->invalidate();
}

bool View::OnPreparePrinting(Canvas&, PrintInfo&) {
    return true;
}

void View::OnBeginPrinting(Canvas&, PrintInfo&) {}

void View::OnEndPrinting(PrintInfo&) {}

void View::OnSize(int, int) {}

void View::OnHScroll(int, int) {}

void View::OnVScroll(int, int) {}

bool View::OnMouseWheel(int) {
    return false;
}

bool View::OnKeyDown(const KeyEvent&) {
    return false;
}

void View::OnKeyUp(const KeyEvent&) {}

void View::OnLButtonDown(unsigned, Point) {}

void View::OnRButtonDown(unsigned, Point) {}

void View::OnLButtonDblClk(unsigned, Point) {}

void View::OnSetFocus() {}

bool View::OnCommand(int) {
    return false;
}

} // namespace platform::ui
