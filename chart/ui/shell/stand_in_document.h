#pragma once
// Stand-ins for the documents and views that later parts of the program bring (the chart
// document and its views, the ledgers, name groups, search conditions, performance reports).
// Each template makes a StandInDocument with an empty StandInView until its own classes exist:
// a stand-in accepts any readable file of its kind, shows an empty view and never writes a
// file. A real document replaces the template's document class and view factory in
// LumetDocManager::add_templates; everything else (routing, titles, frames) stays.
#include <platform/ui/doc_view.h>
#include <platform/ui/view.h>

#include <wx/docview.h>

namespace chart {

class StandInDocument : public platform::ui::Document {
public:
    bool OnOpenDocument(const wxString& path) override;
    // Nothing of the file is held, so nothing may be written over it.
    bool DoSaveDocument(const wxString&) override { return false; }

private:
    wxDECLARE_DYNAMIC_CLASS(StandInDocument);
};

class StandInView : public platform::ui::View {
public:
    void OnDraw(platform::ui::Canvas&) override {}
};

} // namespace chart
