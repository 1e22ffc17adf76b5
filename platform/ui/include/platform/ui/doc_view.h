#pragma once
// The view side of wx's document/view framework for the suite's views: a wxView carrying a
// platform View in a ViewWindow. Documents update their views with integer hints (0 when none
// is given) and each view gets its initial update exactly once: at its first update, or when
// the program calls `initial_update` after the document is loaded.
#include <platform/ui/view.h>
#include <platform/ui/view_window.h>

#include <wx/docview.h>
#include <wx/weakref.h>

#include <memory>

namespace platform::ui {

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

class DocView : public wxView, private ViewDocument {
public:
    explicit DocView(std::unique_ptr<View> view);
    ~DocView() override;

    View& view() const { return *view_; }
    ViewWindow* window() const { return window_.get(); }
    // Makes the view's window in `parent` (the view's frame or a window in it). The document
    // must be set (wxView::SetDocument, or the template's OnCreate) before.
    ViewWindow* create_window(wxWindow* parent);
    // Runs the view's initial update unless it ran already.
    void initial_update();

    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;
    bool OnClose(bool deleteWindow) override;
#if wxUSE_PRINTING_ARCHITECTURE
    wxPrintout* OnCreatePrintout() override;
#endif

private:
    void update_all_views(View* sender, long hint) override;
    std::string title() const override;

    std::unique_ptr<View> view_;
    // The frame may destroy the window first.
    wxWeakRef<ViewWindow> window_;
};

} // namespace platform::ui
