#include <platform/ui/view.h>

#include <utility>

namespace platform::ui {
namespace {

PageHeaderPrinter& header_printer() {
    static PageHeaderPrinter printer;
    return printer;
}

} // namespace

PageHeaderPrinter set_page_header_printer(PageHeaderPrinter printer) {
    return std::exchange(header_printer(), std::move(printer));
}

void print_page_header(Canvas& canvas, const PrintInfo& info) {
    if (header_printer()) header_printer()(canvas, info);
}

void View::initial_update() {
    if (initialised_) return;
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
