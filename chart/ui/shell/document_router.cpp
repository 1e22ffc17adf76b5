/*
 * Recognises a file, picks the template for it and opens it through the DocumentOpener. The
 * header's kind reaches the new document through pending_kind rather than as an argument, so its
 * value matters only while open_with runs.
 */
#include "shell/document_router.h"

#include "model/document_recognition.h"
#include "model/recognition_messages.h"

namespace chart {

namespace {

// Chart steps share the default case; which step it is travels in pending_kind.
TemplateId template_of(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::SpreadLedger:
        return TemplateId::SpreadLedger;
    case DocumentKind::OptionLedger:
        return TemplateId::OptionLedger;
    case DocumentKind::SearchConditions:
        return TemplateId::Search;
    default:
        return TemplateId::Chart;
    }
}

} // namespace

void* route_document_file(const std::string& path, DocumentOpener& opener, int& pending_kind) {
    const DocumentRecognition found = recognize_document(path);
    switch (found.outcome) {
    case DocumentRecognition::NameGroup:
        pending_kind = kAskKind;
        return opener.open_with(TemplateId::NameGroup, path);
    case DocumentRecognition::PerformanceReport:
        pending_kind = kAskKind;
        return opener.open_with(TemplateId::Performance, path);
    case DocumentRecognition::BinaryDocument: {
        pending_kind = static_cast<int>(found.kind);
        // The result is kept in a local so that pending_kind can be reset after the open and
        // before the return.
        void* document = opener.open_with(template_of(found.kind), path);
        pending_kind = kAskKind;
        return document;
    }
    default:
        pending_kind = kAskKind;
        report_recognition_failure(found.outcome);
        return nullptr;
    }
}

} // namespace chart
