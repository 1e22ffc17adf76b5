/*
 * Joins engine documents to the toolkit's document/view classes, so that opening a key yields a
 * titled window. OpenWithValue first lets FindAndReopen add a window to an open document where the
 * template reuses documents, and otherwise CreateWithValue drives a WxDocumentCreation through its
 * steps. The engine must be set on the ShellDocument before a view is created, because the view
 * factory yields nothing without one. Window titles depend on the open documents together, so a
 * change of one document's views or title retitles the frames of them all.
 */
#include "morvid_doc_template.h"

#include "child_view_frame.h"

#include <platform/message_box.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/wx_text.h>

#include <wx/mdi.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

namespace morvid {

wxIMPLEMENT_DYNAMIC_CLASS(ShellDocument, platform::ui::Document);

// The stored title is replaced only when it differs, but the frames are retitled regardless, since
// their numbers can change while the title stays the same.
void ShellDocument::SyncTitle() {
    if (!engine_) return;
    const wxString title = platform::ui::to_wx(engine_->title());
    if (title != GetTitle()) ShowTitle(engine_->title());
    RetitleFrames();
}

wxString ShellDocument::GetUserReadableName() const {
    return engine_ ? platform::ui::to_wx(engine_->title()) : GetTitle();
}

std::vector<const ShellDocument*> ShellDocument::OpenDocuments() const {
    std::vector<const ShellDocument*> open;
    if (wxDocManager* manager = GetDocumentManager())
        for (wxDocument* document : manager->GetDocumentsVector())
            if (auto* shell = dynamic_cast<const ShellDocument*>(document)) open.push_back(shell);
    // The manager may not list this document, or there may be no manager; it is added so that its
    // own windows are still counted.
    if (std::find(open.begin(), open.end(), this) == open.end()) open.push_back(this);
    return open;
}

// Numbers windows that share a title, in the order of documents and then of their views. If one
// document "A" has two windows and another "A" has one, they read "A:1", "A:2" and "A:3"; a lone
// window stays "A". A view found in no list keeps number 0 and gets the plain title.
wxString ShellDocument::FrameTitle(const wxView* view) const {
    const wxString title = GetUserReadableName();
    if (title.empty()) return title;
    // Every window whose document reads alike counts: one document's several windows, and the
    // documents of one code whose titles are the same (futures' daily sheet and candle chart).
    int count = 0, number = 0;
    for (const ShellDocument* document : OpenDocuments()) {
        if (document != this && document->GetUserReadableName() != title) continue;
        for (const wxView* each : document->GetViewsVector()) {
            ++count;
            if (each == view) number = count;
        }
    }
    return count < 2 || number == 0 ? title : wxString::Format("%s:%d", title, number);
}

void ShellDocument::RetitleFrames() {
    for (const ShellDocument* document : OpenDocuments())
        for (wxView* view : document->GetViewsVector())
            if (auto* frame = dynamic_cast<wxTopLevelWindow*>(view->GetFrame()); frame && !frame->IsBeingDeleted()) {
                // Each title is asked of the document that owns the view, not of this one, as the
                // loop crosses documents with different titles.
                const wxString title = document->FrameTitle(view);
                if (frame->GetTitle() != title) frame->SetTitle(title);
            }
}

// The document owns the frame object through a pointer of its own, so the returned reference stays
// valid when later views make the vector grow.
ChildViewFrame& ShellDocument::MakeViewFrame(const ProgramEdition& edition) {
    view_frames_.push_back(std::make_unique<ChildViewFrame>(*this, edition));
    return *view_frames_.back();
}

void ShellDocument::OnChangedViewList() {
    // A window added or gone renumbers the others, also those of documents that read alike.
    RetitleFrames();
    // The toolkit's default handling deletes a document left without views. During CreateFrame
    // that would free the document while the creation still holds it, and DeleteDocument would
    // then delete it again.
    if (auto_delete_suspended_) return;
    platform::ui::Document::OnChangedViewList();
}

bool ShellDocument::OnSaveModified() {
    // The engine is asked first; its refusal ends the check before the base class is reached.
    return (!engine_ || engine_->CanCloseFrame()) && platform::ui::Document::OnSaveModified();
}

bool ShellDocument::OnCloseDocument() {
    if (engine_) engine_->OnCloseDocument();
    return platform::ui::Document::OnCloseDocument();
}

// Gives null for a null document, for one of another class and for one without an engine, so
// callers can pass any document and test only the result.
CBaseDocument* EngineOf(wxDocument* document) {
    auto* shell = dynamic_cast<ShellDocument*>(document);
    return shell ? shell->engine() : nullptr;
}

namespace {

// The first update of a new view's window, shown or not; the title follows the document's.
void ShowNewView(ShellDocument& document, wxView& view, bool visible) {
    document.SyncTitle();
    wxWindow* frame = view.GetFrame();
    if (frame) frame->Show(visible);
    if (auto* shown = dynamic_cast<platform::ui::DocView*>(&view)) shown->initial_update();
    if (auto* child = dynamic_cast<wxMDIChildFrame*>(frame); child && visible) child->Activate();
    // Read again because the first update or the activation may have changed the engine's title
    // since the frame was shown.
    document.SyncTitle();
}

// One open of a template, as document_opening.h walks it.
class WxDocumentCreation : public DocumentCreation {
public:
    WxDocumentCreation(CMorvidDocTemplate& templ, const TemplateSpec& spec, DocumentHost& host,
                       const ProgramEdition& edition)
        : templ_(templ), spec_(spec), host_(host), edition_(edition) {}

    CBaseDocument* CreateDocument() override {
        auto* document = dynamic_cast<ShellDocument*>(templ_.NewDocument());
        if (!document) return nullptr;
        // The engine is made before the document joins the manager, so a failure here has only the
        // bare document to delete.
        std::unique_ptr<CBaseDocument> engine = spec_.document ? spec_.document(host_) : nullptr;
        if (!engine) {
            delete document;
            return nullptr;
        }
        document->SetEngine(std::move(engine));
        document->SetDocumentTemplate(&templ_);
        templ_.GetDocumentManager()->AddDocument(document);
        document_ = document;
        return document->engine();
    }

    bool CreateFrame() override {
        document_->SuspendAutoDelete(true);
        view_ = templ_.CreateView(document_, wxDOC_NEW);
        document_->SuspendAutoDelete(false);
        return view_ != nullptr;
    }

    void DeleteDocument() override {
        delete document_;
        document_ = nullptr;
    }

    void DestroyFrame() override {
        // The parent is fetched while the child still exists, as deleting the view takes the child
        // away.
        auto* child = view_ ? dynamic_cast<wxMDIChildFrame*>(view_->GetFrame()) : nullptr;
        wxMDIParentFrame* parent = child ? child->GetMDIParent() : nullptr;
        // The view takes its frame along, and the document goes with its last view.
        delete view_;
#ifdef __WXGTK__
        // wxGTK attaches the menu bar of the tab active at the next idle time once a tab has been
        // added; the added tab has gone, and the active one's bar is attached already. The idle
        // time's usual pass shows the right bar.
        if (parent) parent->m_justInserted = false;
#endif
        view_ = nullptr;
        // Only cleared, not deleted: the document has already gone with its view.
        document_ = nullptr;
    }

    void InitialUpdate(bool visible) override { ShowNewView(*document_, *view_, visible); }

    void BeginWait() override { ::wxBeginBusyCursor(); }
    void EndWait() override { ::wxEndBusyCursor(); }

    int Open(CBaseDocument& document, const OpenKey& key, PContext* context) override {
        return edition_.open ? edition_.open(document, key, context) : 0;
    }

    void ReportCreateFailure() override {
        platform::message_box(platform::ui::framework_texts::DocumentCreateFailed, edition_.title,
                              platform::MbButtons::Ok, platform::MbIcon::Warning);
    }

private:
    CMorvidDocTemplate& templ_;
    const TemplateSpec& spec_;
    DocumentHost& host_;
    const ProgramEdition& edition_;
    ShellDocument* document_ = nullptr;
    wxView* view_ = nullptr;
};

} // namespace

// The view factory keeps references to spec and edition, so both must outlive the template. It
// makes the ChildViewFrame first because the view is built on it, then links the view back.
CMorvidDocTemplate::CMorvidDocTemplate(wxDocManager* manager, const ProgramEdition& edition, const TemplateSpec& spec,
                                       std::function<DocumentHost&()> host, platform::ui::FrameFactory frame)
    : ViewTemplate(
          manager, wxString::Format("%d", spec.resource), wxEmptyString, wxEmptyString,
          wxString::Format("%d", spec.resource), wxString::Format("%d", spec.resource), wxCLASSINFO(ShellDocument),
          [&spec, &edition](wxDocument& document) -> std::unique_ptr<platform::ui::View> {
              auto* shell = dynamic_cast<ShellDocument*>(&document);
              CBaseDocument* engine = shell ? shell->engine() : nullptr;
              if (!engine || !spec.view) return nullptr;
              ChildViewFrame& frame = shell->MakeViewFrame(edition);
              std::unique_ptr<platform::ui::View> view = spec.view(*engine, frame);
              frame.SetView(view.get());
              return view;
          },
          std::move(frame), wxTEMPLATE_INVISIBLE),
      spec_(spec), host_(std::move(host)) {}

CBaseDocument* CMorvidDocTemplate::OpenWithValue(CMorvidDocTemplate* templ, const ProgramEdition& edition,
                                                 int template_index, const OpenKey& key, PContext* context,
                                                 bool visible) {
    const std::optional<int> kind = edition.TemplateKind(template_index);
    // A caller signals an index outside its templates with a null templ, so this return also
    // guards the subscript below.
    if (!kind || !templ) return nullptr;
    if (edition.templates[static_cast<std::size_t>(template_index)].reuse_document)
        if (CBaseDocument* open = templ->FindAndReopen(edition, *kind, key, visible)) return open;
    return templ->CreateWithValue(edition, *kind, template_index, key, context, visible);
}

// Searches the manager's whole list, matching by kind and key, and opens one more window on the
// first match: a sole window "A" becomes "A:1" beside the new "A:2". Null, also when the view
// can't be made, sends OpenWithValue on to create a new document.
CBaseDocument* CMorvidDocTemplate::FindAndReopen(const ProgramEdition& edition, int kind, const OpenKey& key,
                                                 bool visible) {
    if (!edition.has_key) return nullptr;
    for (wxDocument* document : GetDocumentManager()->GetDocumentsVector()) {
        auto* shell = dynamic_cast<ShellDocument*>(document);
        CBaseDocument* engine = shell ? shell->engine() : nullptr;
        if (!engine || engine->kind != kind || !edition.has_key(*engine, key)) continue;
        wxView* view = CreateView(document, wxDOC_NEW);
        if (!view) return nullptr;
        ShowNewView(*shell, *view, visible);
        return engine;
    }
    return nullptr;
}

CBaseDocument* CMorvidDocTemplate::CreateWithValue(const ProgramEdition& edition, int kind, int template_index,
                                                   const OpenKey& key, PContext* context, bool visible) {
    // The host is fetched at each opening, not at construction: the application builds its
    // templates before its host exists.
    WxDocumentCreation creation(*this, spec_, host_(), edition);
    // The qualifier is needed, as the member of the same name would otherwise hide the free
    // function.
    return morvid::CreateWithValue(creation, kind, template_index, key, context, visible);
}

} // namespace morvid
