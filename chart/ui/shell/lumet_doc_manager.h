#pragma once
// The program's document manager and templates. Opening a path goes through the
// application's routing (LumetApp::OpenDocumentFile); a routed open calls one template
// directly (a file already open gives a second document). Open lists the templates' filters
// in their order, New offers the templates that have a new-file name. Every new document, from
// the program's commands or the framework's New, is made in one place (`create_new`): titled by
// its template's document name and a running number, then given its initial update. The recent
// files hold absolute paths.
#include "shell/lumet_templates.h"

#include <platform/ui/doc_view.h>

#include <platform/settings_store.h>

#include <wx/docview.h>

#include <functional>
#include <map>
#include <optional>

namespace chart {

class LumetTemplate : public platform::ui::ViewTemplate {
public:
    LumetTemplate(wxDocManager* manager, const TemplateFields& fields, wxClassInfo* document_class, ViewFactory view,
                  platform::ui::FrameFactory frame);
    const TemplateFields& fields() const { return fields_; }
    // The title of the template's next new document: "チャート1", "チャート2" ... A document
    // that could not be made does not count.
    wxString untitled_name() const;
    void count_untitled() { ++untitled_; }

    // A view that makes its own frame takes the place of the view and frame factories.
    using OwnViewFactory = std::function<wxView*(wxDocument& document, long flags)>;
    void set_own_view(OwnViewFactory view) { own_view_ = std::move(view); }
    wxView* CreateView(wxDocument* document, long flags = 0) override;

private:
    const TemplateFields& fields_;
    int untitled_ = 0;
    OwnViewFactory own_view_;
};

// What a template makes: its document class, view and child frame; or, for a view that makes its
// own frame (the chart's), that view alone.
struct TemplateParts {
    wxClassInfo* document = nullptr;
    platform::ui::ViewTemplate::ViewFactory view;
    platform::ui::FrameFactory frame;
    LumetTemplate::OwnViewFactory own_view;
};
// The shell's child frame around a view.
using ChildFrameMaker = std::function<wxWindow*(wxDocument& document, wxView& view)>;
// The program's documents, by template (nullopt: the template makes no document).
using TemplateWiring = std::function<std::optional<TemplateParts>(TemplateId id, const ChildFrameMaker& frame)>;

class LumetDocManager : public wxDocManager {
public:
    // Added by the program before it starts: the documents it links. The first wiring giving a
    // template's parts makes that template.
    static void add_wiring(TemplateWiring wiring);

    // `open` routes a path (the application's OpenDocumentFile).
    explicit LumetDocManager(std::function<wxDocument*(const wxString& path)> open);

    // Registers the eight templates in their order; `frame` makes the child frames.
    void add_templates(const platform::ui::FrameFactory& frame);
    wxDocTemplate* find(TemplateId id) const;

    // Opens a file through one template; successful opens join the recent files.
    wxDocument* open_through(TemplateId id, const wxString& path);
    // A new document of one template (visible), with its views updated once it is made.
    wxDocument* create_new(TemplateId id);
    wxDocument* create_new(wxDocTemplate* chosen);

    // Every path opened through the framework (recent files, dropped files) is routed; the
    // framework's New makes its document through create_new.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
    // The title the framework gives the document being made: its template's untitled name.
    wxString MakeNewDocumentName() override;
    void AddFileToHistory(const wxString& file) override;
    wxDocTemplate* SelectDocumentType(wxDocTemplate** templates, int count, bool sort = false) override;
    void OnFileOpen(wxCommandEvent& event);

    // Recent files under "Recent File List" "File1" ... "File10" (CP932).
    void load_recent_files(const platform::Profile& profile);
    void save_recent_files(const platform::Profile& profile) const;

    // Asks every modified document to be saved or discarded; only when all agree, closes all.
    bool close_all_documents();

protected:
    wxFileHistory* OnCreateFileHistory() override;
    void OnMRUFileNotExist(unsigned n, const wxString& filename) override;

private:
    std::function<wxDocument*(const wxString&)> open_;
    std::map<TemplateId, wxDocTemplate*> templates_;
    // The template whose new document is being made.
    LumetTemplate* making_ = nullptr;
};

inline constexpr int kRecentFiles = 10;

} // namespace chart
