#pragma once
// The view side of wx's document/view framework for the suite's views: a wxView carrying a
// platform View in a ViewWindow. Documents update their views with integer hints (0 when none
// is given) and each view gets its initial update exactly once: at its first update, or when
// the program calls `initial_update` after the document is loaded.
#include <platform/ui/view.h>
#include <platform/ui/view_window.h>

#include <wx/docview.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// The base of the suite's documents: the framework's question before a modified document closes
// is the program's own box (its text, and the tests' record of boxes).
class Document : public wxDocument {
public:
    bool OnSaveModified() override;
    // Save As in the suite's words: the save dialog with the template's filter, the name
    // completed by its extension; the saved file becomes the document's name and a recent file.
    bool SaveAs() override;
    // Sets the title (code page 932) and shows it at once in the document's windows, then
    // updates its views.
    void ShowTitle(const std::string& title);

private:
    wxDECLARE_ABSTRACT_CLASS(Document);
};

// An integer update hint carried through wxView::OnUpdate's object.
class IntegerHint : public wxObject {
public:
    explicit IntegerHint(long value) : value_(value) {}
    long value() const { return value_; }

private:
    long value_;
};

// Updates every view of the document except `sender` with an integer hint.
void update_all_views(wxDocument& document, wxView* sender, long hint);

class DocView;

// Makes the frame of a new view (a wxDocMDIChildFrame, a wxDocChildFrame) and gives the window
// in which the view's window is created.
using FrameFactory = std::function<wxWindow*(wxDocument& document, DocView& view)>;

// A frame factory for a view whose window fills the child frame `frame` makes, through a panel
// that holds it; once the view's window is complete (its view known), `ready` gives it its
// menus and keys.
using ViewWindowReady = std::function<void(ViewWindow& window, wxDocument& document)>;
FrameFactory held_view_frame(std::function<wxWindow*(wxDocument& document, wxView& view)> frame, ViewWindowReady ready);

class DocView : public wxView, private ViewDocument {
public:
    explicit DocView(std::unique_ptr<View> view, FrameFactory frame = {});
    ~DocView() override;

    View& view() const { return *view_; }
    ViewWindow* window() const { return window_.get(); }
    // Makes the view's window in `parent` (the view's frame or a window in it). The document
    // must be set (wxView::SetDocument, or the template's OnCreate) before.
    ViewWindow* create_window(wxWindow* parent);
    // Runs the view's initial update unless it ran already.
    void initial_update();
    // Menu commands that reach this view (from its frame's menu bar, or the main frame's keys
    // through the document manager) run on its window.
    void route_commands(const std::vector<int>& commands);

    // Makes the frame and the window when a template creates the view.
    bool OnCreate(wxDocument* document, long flags) override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    // The frame's title and the title of print jobs follow the document's name.
    void OnChangeFilename() override;
    // Closes the document only as its last view.
    bool OnClose(bool deleteWindow) override;
#if wxUSE_PRINTING_ARCHITECTURE
    wxPrintout* OnCreatePrintout() override;
#endif

private:
    void run(int command);
    void update_all_views(View* sender, long hint) override;
    std::string title() const override;

    std::unique_ptr<View> view_;
    FrameFactory frame_;
    // The frame may destroy the window first.
    wxWeakRef<ViewWindow> window_;
};

// A document template whose views are DocViews over views made by a factory.
class ViewTemplate : public wxDocTemplate {
public:
    // Null when the document holds nothing the view could show: no view is made.
    using ViewFactory = std::function<std::unique_ptr<View>(wxDocument& document)>;
    ViewTemplate(wxDocManager* manager, const wxString& description, const wxString& filter, const wxString& extension,
                 const wxString& documentType, const wxString& viewType, wxClassInfo* documentClass, ViewFactory view,
                 FrameFactory frame, long flags = wxTEMPLATE_VISIBLE);

    wxView* CreateView(wxDocument* document, long flags = 0) override;

private:
    ViewFactory view_;
    FrameFactory frame_;
};

} // namespace platform::ui
