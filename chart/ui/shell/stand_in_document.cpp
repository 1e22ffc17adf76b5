/*
 * Opens a document by testing only that its file can be read; a failure is reported before the
 * document changes.
 */
#include "shell/stand_in_document.h"

#include <platform/message_box.h>
#include <platform/ui/wx_text.h>

#include "model/recognition_messages.h"

#include <fstream>

namespace chart {

wxIMPLEMENT_DYNAMIC_CLASS(StandInDocument, platform::ui::Document);

bool StandInDocument::OnOpenDocument(const wxString& path) {
    if (!std::ifstream(path.utf8_string(), std::ios::binary)) {
        report_recognition_failure(DocumentRecognition::CannotOpen);
        return false;
    }
    SetFilename(path, true);
    // Taking the path as its name leaves nothing to save.
    Modify(false);
    SetDocumentSaved(true);
    UpdateAllViews();
    return true;
}

} // namespace chart
