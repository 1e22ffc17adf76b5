/*
 * Runs the steps of opening a document through the DocumentCreation interface and undoes them when
 * one fails.
 */
#include "document_opening.h"

namespace morvid {

CBaseDocument* CreateWithValue(DocumentCreation& creation, int kind, int template_index, const OpenKey& key,
                               PContext* context, bool visible) {
    CBaseDocument* document = creation.CreateDocument();
    if (!document) {
        creation.ReportCreateFailure();
        return nullptr;
    }
    // No frame exists yet to take the document with it, so it is deleted here by hand.
    if (!creation.CreateFrame()) {
        creation.ReportCreateFailure();
        creation.DeleteDocument();
        return nullptr;
    }
    creation.BeginWait();
    // Stored before Open, so that the document can already read them while it opens.
    document->kind = kind;
    document->template_index = template_index;
    document->open_value = key.value;
    if (!creation.Open(*document, key, context)) {
        // The document goes with its frame.
        creation.DestroyFrame();
        creation.EndWait();
        return nullptr;
    }
    creation.InitialUpdate(visible);
    creation.EndWait();
    return document;
}

} // namespace morvid
