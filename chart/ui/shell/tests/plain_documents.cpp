/*
 * Registers one wiring that answers a template id with its parts: a document class, a view maker
 * and a frame maker. The fallback document only checks that its file opens for reading.
 */
#include "shell/tests/plain_documents.h"

#include "model/recognition_messages.h"
#include "shell/lumet_doc_manager.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/view.h>

#include <fstream>

namespace chart::test {

namespace {

// Takes any readable file and never writes one: nothing of the file is held.
class PlainDocument : public platform::ui::Document {
public:
    bool OnOpenDocument(const wxString& path) override {
        // The stream is a temporary, so the file is closed again before either branch runs.
        if (!std::ifstream(path.utf8_string(), std::ios::binary)) {
            report_recognition_failure(DocumentRecognition::CannotOpen);
            return false;
        }
        SetFilename(path, true);
        Modify(false);
        SetDocumentSaved(true);
        UpdateAllViews();
        return true;
    }
    bool DoSaveDocument(const wxString&) override { return false; }

private:
    wxDECLARE_DYNAMIC_CLASS(PlainDocument);
};

wxIMPLEMENT_DYNAMIC_CLASS(PlainDocument, platform::ui::Document);

class EmptyView : public platform::ui::View {
public:
    void OnDraw(platform::ui::Canvas&) override {}
};

} // namespace

void wire_plain_documents() {
    static bool wired = false;
    if (wired) return;
    wired = true;
    LumetDocManager::add_wiring([](TemplateId id, const ChildFrameMaker& frame) -> std::optional<TemplateParts> {
        // Looked up by name at run time, so nothing here needs the class at link time; a null
        // result falls back to PlainDocument below.
        wxClassInfo* document = id == TemplateId::Search ? wxClassInfo::FindClass("SearcherDocument") : nullptr;
        TemplateParts parts;
        parts.document = document ? document : wxCLASSINFO(PlainDocument);
        parts.view = [](wxDocument&) { return std::make_unique<EmptyView>(); };
        // Captures a copy of the frame maker, since the parts are returned and outlive the
        // reference parameter.
        parts.frame = [frame](wxDocument& made, platform::ui::DocView& view) { return frame(made, view); };
        return parts;
    });
}

} // namespace chart::test
