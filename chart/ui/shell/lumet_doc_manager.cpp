/*
 * Creates the program's documents through its templates and keeps the list of recent files.
 * add_templates() asks the wirings for the parts of each template except the combined filter and
 * stores the templates by id, so add_wiring() has to run before it. A path picked in the open
 * dialog or the recent files goes to the routing callback open_, while open_through() does the
 * loading once a template is chosen. New documents pass through create_new(), which sets making_
 * while the framework asks for a title. The recent files travel between the framework's file
 * history and the profile.
 */
#include "shell/lumet_doc_manager.h"

#include "shell/file_history_menu.h"

#include <platform/settings_store.h>
#include <platform/text_encoding.h>
#include <platform/ui/wx_text.h>

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <vector>

namespace chart {

using platform::ui::to_wx;

namespace {

constexpr const char* kRecentSection = "Recent File List";

// An extension of ".lqg" gives "*.lqg"; an empty one, as the ChartTable entry has, gives an empty
// pattern instead of a bare "*".
wxString filter_pattern(const TemplateFields& fields) {
    return *fields.extension ? wxString("*") + fields.extension : wxString();
}

wxString absolute_path(const wxString& path) {
    wxFileName name(path);
    name.MakeAbsolute();
    return name.GetFullPath();
}

// A local static is built on first use, so a wiring can be added however early the call comes.
std::vector<TemplateWiring>& wirings() {
    static std::vector<TemplateWiring> program_wirings;
    return program_wirings;
}

// Wirings are asked in the order they were added, and nullopt from one passes the id on to the
// next.
std::optional<TemplateParts> wired_parts(TemplateId id, const ChildFrameMaker& frame) {
    for (const TemplateWiring& wiring : wirings())
        if (auto parts = wiring(id, frame)) return parts;
    return std::nullopt;
}

} // namespace

void LumetDocManager::add_wiring(TemplateWiring wiring) {
    wirings().push_back(std::move(wiring));
}

// A template without a filter name is described by its document name. fields_ stays a reference,
// so the fields must outlive the template, as the entries of kTemplates do.
LumetTemplate::LumetTemplate(wxDocManager* manager, const TemplateFields& fields, wxClassInfo* document_class,
                             ViewFactory view, platform::ui::FrameFactory frame)
    : ViewTemplate(manager, to_wx(*fields.filter_name ? fields.filter_name : fields.document_name),
                   filter_pattern(fields), fields.extension, to_wx(fields.document_name), to_wx(fields.document_name),
                   document_class, std::move(view), std::move(frame)),
      fields_(fields) {}

wxString LumetTemplate::untitled_name() const {
    return to_wx(fields_.document_name) + wxString::Format("%d", untitled_ + 1);
}

// An own view factory takes the document by reference, so a null document is answered with null
// before the call.
wxView* LumetTemplate::CreateView(wxDocument* document, long flags) {
    if (!own_view_) return ViewTemplate::CreateView(document, flags);
    return document ? own_view_(*document, flags) : nullptr;
}

LumetDocManager::LumetDocManager(std::function<wxDocument*(const wxString&)> open)
    : wxDocManager(0, false), open_(std::move(open)) {
    // Initialize() calls the virtual OnCreateFileHistory(). The base constructor is told not to
    // run it, because there the call would not reach this class's override and its ten entries.
    Initialize();
    // The framework's own OnFileOpen() is not virtual; a handler bound here is found before the
    // framework's event table.
    Bind(wxEVT_MENU, &LumetDocManager::OnFileOpen, this, wxID_OPEN);
    wxFileHistory* history = GetFileHistory();
    // The menu id less the base id is the entry's index: base + 3 opens entry 3, the fourth file.
    // The range covers kRecentFiles ids, both ends included.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { DoOpenMRUFile(event.GetId() - GetFileHistory()->GetBaseId()); },
        history->GetBaseId(), history->GetBaseId() + kRecentFiles - 1);
}

wxFileHistory* LumetDocManager::OnCreateFileHistory() {
    // Ten entries need ten ids of their own: the framework's run to nine.
    return new FileHistoryMenu(kRecentFiles, wxWindow::NewControlId(kRecentFiles));
}

void LumetDocManager::add_templates(const platform::ui::FrameFactory& frame) {
    // A template the program has not wired (a test program wires only what it tries) keeps its
    // file type, filter and title but makes no document.
    auto no_view = [](wxDocument&) { return std::unique_ptr<platform::ui::View>(); };
    // Wirings may keep this function beyond the call, so it holds its own copy of `frame`. A view
    // that is not a DocView gets no frame.
    const ChildFrameMaker child_frame = [frame](wxDocument& document, wxView& view) {
        auto* shown = dynamic_cast<platform::ui::DocView*>(&view);
        return shown ? frame(document, *shown) : nullptr;
    };
    for (const TemplateFields& fields : kTemplates) {
        // The template's constructor registers it with this manager, which then owns it;
        // templates_ only points to it.
        wxDocTemplate* added = nullptr;
        if (fields.id == TemplateId::Filter)
            added = new wxDocTemplate(this, to_wx(fields.filter_name), wxString("*") + fields.extension, wxEmptyString,
                                      fields.extension, wxEmptyString, wxEmptyString, nullptr, nullptr,
                                      wxTEMPLATE_INVISIBLE);
        else if (auto parts = wired_parts(fields.id, child_frame)) {
            auto* wired =
                new LumetTemplate(this, fields, parts->document, std::move(parts->view), std::move(parts->frame));
            // An empty own_view leaves the view and frame factories in charge.
            wired->set_own_view(std::move(parts->own_view));
            added = wired;
        } else
            added = new LumetTemplate(this, fields, nullptr, no_view, frame);
        templates_[fields.id] = added;
    }
}

wxDocTemplate* LumetDocManager::find(TemplateId id) const {
    auto found = templates_.find(id);
    return found == templates_.end() ? nullptr : found->second;
}

wxDocument* LumetDocManager::open_through(TemplateId id, const wxString& given) {
    wxDocTemplate* chosen = find(id);
    if (!chosen) return nullptr;
    // The document's file name, its title's source and the recent file, wherever the program
    // runs later: a name relative to the current folder is made absolute once, here.
    const wxString path = absolute_path(given);
    // The template is called directly: the manager's CreateDocument() would send the path back to
    // open_.
    wxDocument* document = chosen->CreateDocument(path, 0);
    if (!document) return nullptr;
    document->SetDocumentName(chosen->GetDocumentName());
    if (!document->OnOpenDocument(path)) {
        // The document goes with its last view.
        document->DeleteAllViews();
        return nullptr;
    }
    // Reached only after a successful load, so a file that fails to open does not enter the list
    // here.
    AddFileToHistory(path);
    document->Activate();
    return document;
}

wxDocument* LumetDocManager::create_new(TemplateId id) {
    return create_new(find(id));
}

wxDocument* LumetDocManager::create_new(wxDocTemplate* chosen) {
    if (!chosen) return nullptr;
    wxDocument* document = chosen->CreateDocument(wxEmptyString, wxDOC_NEW);
    if (!document) return nullptr;
    document->SetDocumentName(chosen->GetDocumentName());
    auto* lumet = dynamic_cast<LumetTemplate*>(chosen);
    // The framework's OnNewDocument() asks MakeNewDocumentName() for the title, which reads
    // making_. It is cleared right after, made or not, so that no later title is taken from this
    // template. A plain wxDocTemplate leaves it null and gets the framework's name.
    making_ = lumet;
    const bool made = document->OnNewDocument();
    making_ = nullptr;
    if (!made) {
        document->DeleteAllViews();
        return nullptr;
    }
    // Counting waits for success: with untitled_ at 0 the title ends in 1, and after a failure the
    // next attempt ends in 1 again.
    if (lumet) lumet->count_untitled();
    // The views show the new document as they show an opened one (each view's first update is
    // its initial one): a chart draws the series chosen while it was made.
    document->UpdateAllViews();
    document->Activate();
    return document;
}

// A path without wxDOC_NEW is routed, an empty path without it is left to the framework, and
// wxDOC_NEW asks for a type. A cancelled choice comes back as null, which create_new() passes on.
wxDocument* LumetDocManager::CreateDocument(const wxString& path, long flags) {
    if (!(flags & wxDOC_NEW) && !path.empty()) return open_(path);
    if (!(flags & wxDOC_NEW)) return wxDocManager::CreateDocument(path, flags);
    std::vector<wxDocTemplate*> visible;
    for (wxDocTemplate* t : GetTemplatesVector())
        if (t->IsVisible()) visible.push_back(t);
    return visible.empty() ? nullptr : create_new(SelectDocumentType(visible.data(), static_cast<int>(visible.size())));
}

wxString LumetDocManager::MakeNewDocumentName() {
    return making_ ? making_->untitled_name() : wxDocManager::MakeNewDocumentName();
}

void LumetDocManager::AddFileToHistory(const wxString& file) {
    wxDocManager::AddFileToHistory(absolute_path(file));
}

// The arguments are ignored; the choices come from kTemplates. `offered` and `names` grow
// together, so the selected row indexes both: row 1 is SpreadLedger, although that is entry 3 of
// kTemplates, because Filter and ChartTable have no new-file name.
wxDocTemplate* LumetDocManager::SelectDocumentType(wxDocTemplate**, int, bool) {
    std::vector<wxDocTemplate*> offered;
    wxArrayString names;
    for (const TemplateFields& fields : kTemplates) {
        if (!*fields.new_file_name) continue;
        offered.push_back(find(fields.id));
        names.Add(to_wx(fields.new_file_name));
    }
    wxSingleChoiceDialog chooser(wxTheApp->GetTopWindow(), to_wx("新規作成"), to_wx("新規"), names);
    if (chooser.ShowModal() != wxID_OK) return nullptr;
    return offered[chooser.GetSelection()];
}

// The dialog takes pairs of description and pattern separated by "|", and the last pair must not
// end in one. The filter the user selects does not pick the template; only the path is passed to
// open_.
void LumetDocManager::OnFileOpen(wxCommandEvent&) {
    wxString filters;
    for (const TemplateFields& fields : kTemplates) {
        if (!*fields.filter_name) continue;
        filters += to_wx(fields.filter_name) + "|" + filter_pattern(fields) + "|";
    }
    filters += to_wx("すべてのファイル (*.*)|*");
    wxFileDialog dialog(wxTheApp->GetTopWindow(), to_wx("開く"), wxEmptyString, wxEmptyString, filters,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    open_(dialog.GetPath());
}

// DoOpenMRUFile() comes here instead of CreateDocument() when the entry's file does not exist.
void LumetDocManager::OnMRUFileNotExist(unsigned n, const wxString& filename) {
    // The routing reports the missing file in its own words.
    open_(filename);
    RemoveFileFromHistory(n);
}

void LumetDocManager::load_recent_files(const platform::Profile& profile) {
    // Oldest first, so the first entry ends up on top.
    for (int i = kRecentFiles; i >= 1; --i) {
        // Empty entries are skipped, so gaps in the stored numbering close up.
        std::string path = profile.get_string(kRecentSection, "File" + std::to_string(i));
        if (!path.empty()) AddFileToHistory(wxString::FromUTF8(platform::text::cp932_to_utf8(path)));
    }
}

// All ten entries are written. With three files in the history, File4 to File10 become empty, so
// that older paths do not return at the next load.
void LumetDocManager::save_recent_files(const platform::Profile& profile) const {
    wxFileHistory* history = GetFileHistory();
    for (int i = 0; i < kRecentFiles; ++i) {
        std::string path = i < static_cast<int>(history->GetCount())
                               ? platform::text::utf8_to_cp932(history->GetHistoryFile(i).utf8_string())
                               : std::string();
        profile.write_string(kRecentSection, "File" + std::to_string(i + 1), path);
    }
}

// Every document is asked before the first one closes, so a single refusal leaves all of them
// open.
bool LumetDocManager::close_all_documents() {
    for (wxDocument* document : GetDocumentsVector()) {
        if (!document->OnSaveModified()) return false;
        // Saved or discarded: it must not be asked again while it closes.
        document->Modify(false);
    }
    return CloseDocuments(true);
}

} // namespace chart
