#include <platform/ui/view_printout.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <platform/message_box.h>

#include <wx/app.h>
#include <wx/printdlg.h>

namespace platform::ui {
namespace {

// One print setup for the program, as the framework keeps one.
wxPrintDialogData& print_data() {
    static wxPrintDialogData data;
    return data;
}

// Opens the preview on the whole page: the largest of the zoom box's steps (every 5 % up to
// 100 %) at which the page with its margins fits the preview's window, so nothing of the page
// is hidden until the user zooms in.
void show_whole_page(wxPrintPreview& preview, wxPreviewFrame& frame) {
    wxPreviewCanvas* canvas = preview.GetCanvas();
    if (!canvas) return;
    // The whole canvas: its client area loses the scroll bars' width while the page is larger.
    const wxSize room = canvas->GetSize();
    if (room.x <= 0 || room.y <= 0) return;
    int zoom = 100;
    for (; zoom > 10; zoom -= 5) {
        preview.SetZoom(zoom);
        const wxSize needed = canvas->GetVirtualSize();
        if (needed.x <= room.x && needed.y <= room.y) break;
    }
    preview.SetZoom(zoom);
    if (wxPreviewControlBar* bar = frame.GetControlBar()) bar->SetZoomControl(zoom);
}

} // namespace

ViewPrintout::ViewPrintout(ViewWindow& window) : wxPrintout(window.print_title()), window_(&window) {}

ViewPrintout::ViewPrintout(wxWindow& window, View& view, const wxString& title)
    : wxPrintout(title), window_(&window), view_(&view) {}

View* ViewPrintout::printed_view() const {
    if (!window_) return nullptr;
    if (auto* own = dynamic_cast<ViewWindow*>(window_.get())) return own->view();
    return view_;
}

bool ViewPrintout::prepare_dc() {
    wxDC* dc = GetDC();
    if (!dc) return false;
    int width = 0, height = 0;
    GetPageSizePixels(&width, &height);
    wxSize device = dc->GetSize();
    if (width > 0 && height > 0 && device.x > 0 && device.y > 0)
        dc->SetUserScale(static_cast<double>(device.x) / width, static_cast<double>(device.y) / height);
    dc->SetDeviceOrigin(0, 0);
    dc->SetLogicalOrigin(0, 0);
    info_.page_pixels = {width, height};
    int dpi_x = 0, dpi_y = 0;
    GetPPIPrinter(&dpi_x, &dpi_y);
    if (dpi_x > 0 && dpi_y > 0) info_.dpi = {dpi_x, dpi_y};
    info_.preview = IsPreview();
    return true;
}

std::unique_ptr<WxCanvas> ViewPrintout::printer_canvas() {
    wxDC& dc = *GetDC();
    if (!base_font_.IsOk()) base_font_ = dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT;
    dc.SetFont(base_font_);
    auto canvas = std::make_unique<WxCanvas>(dc);
    int x = 0, y = 0;
    GetPPIPrinter(&x, &y);
    // The page counts printer dots: fonts come in the printer's dots too.
    canvas->print_at(y > 0 ? y : x);
    return canvas;
}

void ViewPrintout::OnPreparePrinting() {
    View* v = printed_view();
    if (!v || !prepare_dc()) return;
    v->OnPreparePrinting(*printer_canvas(), info_);
}

void ViewPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = info_.min_page;
    *maxPage = info_.max_page;
    *pageFrom = info_.min_page;
    *pageTo = info_.max_page;
}

bool ViewPrintout::HasPage(int page) {
    return page >= info_.min_page && page <= info_.max_page;
}

void ViewPrintout::OnBeginPrinting() {
    wxPrintout::OnBeginPrinting();
    View* v = printed_view();
    if (!v || !prepare_dc()) return;
    v->OnBeginPrinting(*printer_canvas(), info_);
}

bool ViewPrintout::OnPrintPage(int page) {
    View* v = printed_view();
    if (!v || !prepare_dc()) return false;
    info_.current_page = page;
    v->OnPrint(*printer_canvas(), info_);
    return true;
}

void ViewPrintout::OnEndPrinting() {
    if (View* v = printed_view()) v->OnEndPrinting(info_);
    wxPrintout::OnEndPrinting();
}

namespace {

void print_with(wxWindow& parent, wxPrintout& printout, bool prompt) {
    // Printing directly needs a printer chosen before: without one GTK waits for a printer that
    // never comes. The print dialog then asks for it.
    if (!prompt && print_data().GetPrintData().GetPrinterName().empty()) prompt = true;
    wxPrinter printer(&print_data());
    if (printer.Print(&parent, &printout, prompt)) print_data() = printer.GetPrintDialogData();
}

// Opens the preview of two printouts (one to show, one to print from the preview) in a frame
// over the window's own.
void preview_with(wxWindow& window, wxPrintout* shown, wxPrintout* printed, const wxString& title) {
    auto* preview = new wxPrintPreview(shown, printed, &print_data());
    if (!preview->IsOk()) {
        delete preview;
        std::string caption = wxTheApp ? from_wx(wxTheApp->GetAppDisplayName()) : std::string();
        platform::message_box("印刷プレビューを開けません。", caption, MbButtons::Ok, MbIcon::Warning);
        return;
    }
    // The preview takes the place of the program's window, as large as it is.
    wxWindow* top = wxGetTopLevelParent(&window);
    const wxRect place = top ? top->GetScreenRect() : wxRect(wxDefaultPosition, wxSize(800, 700));
    auto* frame = new wxPreviewFrame(preview, top, title.empty() ? to_wx("印刷プレビュー") : title,
                                     place.GetPosition(), place.GetSize());
    frame->Initialize();
    frame->Layout();
    show_whole_page(*preview, *frame);
    frame->Show();
}

} // namespace

void print_view(ViewWindow& window, bool prompt) {
    ViewPrintout printout(window);
    print_with(window, printout, prompt);
}

void preview_view(ViewWindow& window) {
    preview_with(window, new ViewPrintout(window), new ViewPrintout(window), window.print_title());
}

void print_view(wxWindow& window, View& view, const wxString& title, bool prompt) {
    ViewPrintout printout(window, view, title);
    print_with(window, printout, prompt);
}

void preview_view(wxWindow& window, View& view, const wxString& title) {
    preview_with(window, new ViewPrintout(window, view, title), new ViewPrintout(window, view, title), title);
}

void printer_setup(wxWindow* parent) {
    wxPageSetupDialogData data(print_data().GetPrintData());
    wxPageSetupDialog dialog(parent, &data);
    if (dialog.ShowModal() == wxID_OK) print_data().SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
}

} // namespace platform::ui
