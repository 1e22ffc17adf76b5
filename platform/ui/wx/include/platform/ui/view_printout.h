#pragma once
// Printing and preview of a view (the framework's commands 57607 print, 57608 print without
// the dialog, 57609 preview) on wxPrintout. Every page works in one unit system, the printer's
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

    wxWeakRef<ViewWindow> window_;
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

} // namespace platform::ui
