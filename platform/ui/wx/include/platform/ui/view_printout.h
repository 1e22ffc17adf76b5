#pragma once
// Printing and preview of a view (the framework's commands print, print without the dialog and
// preview, platform/ui/framework_commands.h) on wxPrintout. Every page works in one unit system, the printer's
// dots: the printout's page size in pixels stands for the printer's HORZRES and VERTRES, the
// DC's user scale makes one unit one printer dot, and the canvas sizes its fonts in printer dots
// (as large on paper as on a 96 dpi screen) before the view measures or draws. So a page plan
// written for the printer's resolution fills the page, in the preview as on the printer.
#include <platform/ui/view.h>

#include <wx/print.h>
#include <wx/weakref.h>

#include <memory>

namespace platform::ui {

class ViewWindow;
class WxCanvas;

class ViewPrintout : public wxPrintout {
public:
    explicit ViewPrintout(ViewWindow& window);
    // A view that prints for a window that is not its own (the text of a text control): it
    // prints while `window` exists.
    ViewPrintout(wxWindow& window, View& view, const wxString& title);

    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    void OnBeginPrinting() override;
    bool OnPrintPage(int page) override;
    void OnEndPrinting() override;

    // The view printed, or none once its window is gone (a preview may outlive it).
    View* printed_view() const;

private:
    // Scales the DC to printer pixels and records the page size; false without a DC.
    bool prepare_dc();
    // The canvas of the prepared DC, in printer dots.
    std::unique_ptr<WxCanvas> printer_canvas();

    wxWeakRef<wxWindow> window_;
    // The view of a window that is not a ViewWindow.
    View* view_ = nullptr;
    PrintInfo info_;
    // The font the printer's DC came with: every page's canvas starts from it, not from the
    // printed size the previous canvas left on the DC (that would be enlarged once more).
    wxFont base_font_;
};

// Prints the view's pages, with the print dialog when `prompt` is set or when no printer has
// been chosen yet in this program.
void print_view(ViewWindow& window, bool prompt);
// Opens the preview frame of the view's pages.
void preview_view(ViewWindow& window);
// The same for a view printing for `window`, which must outlive the print and may outlive the
// preview (the preview then shows no page).
void print_view(wxWindow& window, View& view, const wxString& title, bool prompt);
void preview_view(wxWindow& window, View& view, const wxString& title);
// The printer set-up dialog ("ﾌﾟﾘﾝﾀの設定") over the printer that print_view and preview_view use.
void printer_setup(wxWindow* parent);

} // namespace platform::ui
