#pragma once
// The position-method program's document templates. Each window's wx document (ShellDocument)
// owns the program's document (a CBaseDocument of the edition) and its view is the template's
// view in a DocView. Documents are never made from files: a template opens one for a key
// (CMorvidDocTemplate::OpenWithValue).
#include "child_view_frame.h"
#include "rules/document_opening.h"
#include "rules/program_edition.h"

#include <platform/ui/doc_view.h>

#include <functional>
#include <memory>
#include <vector>

namespace morvid {

class ShellDocument : public platform::ui::Document {
public:
    CBaseDocument* engine() const { return engine_.get(); }
    void SetEngine(std::unique_ptr<CBaseDocument> engine) { engine_ = std::move(engine); }
    // While suspended the document outlives its last view (a frame being made for it).
    void SuspendAutoDelete(bool suspended) { auto_delete_suspended_ = suspended; }
    // Shows the program document's title when it changed, and gives each window its title.
    void SyncTitle();
    // The program document's title, also while it has none yet (never the toolkit's "unnamed").
    wxString GetUserReadableName() const override;
    // A window's title: the document's, numbered ":1", ":2"... in the order the windows opened
    // while several windows read that title (of this document or of others titled alike), so
    // that each tab reads as its own. The document's own title stays as it is.
    wxString FrameTitle(const wxView* view) const;
    // Gives every window of the open documents its title.
    void RetitleFrames();
    // What its view asks of its window; made with the view, kept as long as the document.
    ChildViewFrame& MakeViewFrame(const ProgramEdition& edition);

    void OnChangedViewList() override;
    bool OnSaveModified() override;
    bool OnCloseDocument() override;
    // Nothing is ever written to a file by the framework's save.
    bool DoSaveDocument(const wxString&) override { return true; }

private:
    // The open documents of the program, this one among them.
    std::vector<const ShellDocument*> OpenDocuments() const;

    std::unique_ptr<CBaseDocument> engine_;
    std::vector<std::unique_ptr<ChildViewFrame>> view_frames_;
    bool auto_delete_suspended_ = false;
    wxDECLARE_DYNAMIC_CLASS(ShellDocument);
};

// The program document shown in a wx document; null for another document.
CBaseDocument* EngineOf(wxDocument* document);

class CMorvidDocTemplate : public platform::ui::ViewTemplate {
public:
    // `host` gives the documents' host (made after the templates).
    CMorvidDocTemplate(wxDocManager* manager, const ProgramEdition& edition, const TemplateSpec& spec,
                       std::function<DocumentHost&()> host, platform::ui::FrameFactory frame);

    // The template's kind for the index (none: opens nothing), then CreateWithValue.
    static CBaseDocument* OpenWithValue(CMorvidDocTemplate* templ, const ProgramEdition& edition, int template_index,
                                        const OpenKey& key, PContext* context, bool visible);
    // A new window of this template on the open document of the kind and key; none when no
    // such document is open.
    CBaseDocument* FindAndReopen(const ProgramEdition& edition, int kind, const OpenKey& key, bool visible);
    CBaseDocument* CreateWithValue(const ProgramEdition& edition, int kind, int template_index, const OpenKey& key,
                                   PContext* context, bool visible);
    // A new wx document of the template's class, not yet added anywhere.
    wxDocument* NewDocument() { return DoCreateDocument(); }

private:
    const TemplateSpec& spec_;
    std::function<DocumentHost&()> host_;
};

} // namespace morvid
