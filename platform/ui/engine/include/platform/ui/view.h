#pragma once
// The view side of the document/view framework, free of toolkit types: a view is updated by
// its document with an integer hint, gets one initial update, paints on a Canvas, prints page
// by page and receives its window's messages. The wx adapters (doc_view.h, view_window.h,
// view_printout.h) drive it; tests drive it directly with a fake ViewHost.
#include <platform/ui/canvas.h>
#include <platform/ui/view_host.h>

#include <functional>
#include <string>

namespace platform::ui {

class View;

// What a view needs of its document.
class ViewDocument {
public:
    virtual ~ViewDocument() = default;
    // Updates every view of the document except `sender` (none: all of them).
    virtual void update_all_views(View* sender, long hint) = 0;
    // The document's title (code page 932).
    virtual std::string title() const = 0;
};

// One print or preview run. The page size is the printer's printable area in printer pixels
// (HORZRES, VERTRES); a canvas handed to the print operations counts one unit a printer pixel,
// in the preview as on the printer.
struct PrintInfo {
    int min_page = 1;
    int max_page = 0xFFFF; // "unknown" until the view sets it
    int current_page = 1;
    Size page_pixels;
    Size dpi{96, 96}; // the printer's resolution (LOGPIXELSX, LOGPIXELSY)
    bool preview = false;
    bool direct = false; // printing without the print dialog
};

// The application's page header, printed at the top of every page of every view (the program's
// title, its document and the page number); none is installed by default.
using PageHeaderPrinter = std::function<void(Canvas& canvas, const PrintInfo& info)>;
PageHeaderPrinter set_page_header_printer(PageHeaderPrinter printer);
void print_page_header(Canvas& canvas, const PrintInfo& info);
// A header of the window's title at the left and "n/m ページ" at the right, in `font`, above the
// page's text from its left margin to the printable area's right edge. `font` must outlive it.
PageHeaderPrinter title_and_page_number_header(std::function<std::string()> title, const Font* font);

class View {
public:
    virtual ~View() = default;

    void attach(ViewHost* host, ViewDocument* document = nullptr) {
        host_ = host;
        document_ = document;
    }
    ViewHost& host() const { return *host_; }
    bool has_host() const { return host_ != nullptr; }
    ViewDocument* document() const { return document_; }

    // The framework runs OnInitialUpdate once, then OnUpdate on every document update.
    void initial_update();
    void update(View* sender, long hint) { OnUpdate(sender, hint); }
    bool initialised() const { return initialised_; }

    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
    // Default: the whole view is repainted.
    virtual void OnUpdate(View* sender, long hint);
    virtual void OnDraw(Canvas& canvas) = 0;

    // Printing: OnPreparePrinting (with the printer canvas, after the print dialog) sets the
    // page range; OnBeginPrinting, OnPrint for each page and OnEndPrinting follow. A preview
    // runs OnBeginPrinting .. OnEndPrinting around every page it renders.
    virtual bool OnPreparePrinting(Canvas& printer, PrintInfo& info);
    // Before the print dialog or the preview opens; false ends the command.
    virtual bool OnPrintCommand() { return true; }
    virtual void OnBeginPrinting(Canvas& printer, PrintInfo& info);
    virtual void OnPrint(Canvas& printer, PrintInfo&) { OnDraw(printer); }
    virtual void OnEndPrinting(PrintInfo& info);
    bool printing() const { return printing_; }

    // Window messages. Handlers of keys and the wheel answer whether they consumed the event;
    // unconsumed ones get the toolkit's default processing.
    virtual void OnSize(int cx, int cy);
    virtual void OnHScroll(int code, int pos);
    virtual void OnVScroll(int code, int pos);
    virtual bool OnMouseWheel(int delta);
    virtual bool OnKeyDown(const KeyEvent& key);
    virtual void OnKeyUp(const KeyEvent& key);
    virtual void OnLButtonDown(unsigned flags, Point point);
    virtual void OnLButtonDblClk(unsigned flags, Point point);
    // After the toolkit's own handling of the press.
    virtual void OnRButtonDown(unsigned flags, Point point);
    virtual void OnSetFocus();
    // A menu or accelerator command by its own number (never a toolkit id); false when the view
    // does not handle it.
    virtual bool OnCommand(int id);

protected:
    // Set by the print operations of views that draw differently on paper.
    void set_printing(bool printing) { printing_ = printing; }

private:
    ViewHost* host_ = nullptr;
    ViewDocument* document_ = nullptr;
    bool initialised_ = false;
    bool printing_ = false;
};

} // namespace platform::ui
