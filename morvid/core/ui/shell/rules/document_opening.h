#pragma once
// How a template opens a document for a key (CMorvidDocTemplate::CreateWithValue): a new
// document, then its frame (the document is not deleted with a frame that fails), the wait
// cursor, kind, template index and key stored, the document's open; a failed open destroys the
// frame and leaves no window, a good one gets the frame's initial update. A document or frame
// that cannot be made is reported as the framework does.
#include "program_edition.h"

namespace morvid {

// What one template does while it opens a document; the window program's template, or a test.
class DocumentCreation {
public:
    virtual ~DocumentCreation() = default;
    // A new document; null when it cannot be made.
    virtual CBaseDocument* CreateDocument() = 0;
    // A new frame (and view) for it, with the document's auto-delete suspended meanwhile.
    virtual bool CreateFrame() = 0;
    virtual void DeleteDocument() = 0;
    virtual void DestroyFrame() = 0;
    virtual void InitialUpdate(bool visible) = 0;
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
    // The document's open for the key: 1, or 0 (it reported why itself).
    virtual int Open(CBaseDocument& document, const OpenKey& key, PContext* context) = 0;
    // The framework's message 61700.
    virtual void ReportCreateFailure() = 0;
};

CBaseDocument* CreateWithValue(DocumentCreation& creation, int kind, int template_index, const OpenKey& key,
                               PContext* context, bool visible);

} // namespace morvid
