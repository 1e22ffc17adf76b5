#pragma once
// Telling what a file holds before a document exists, so that the application can choose the
// document template: name groups and performance reports by their extension, binary documents
// by their header.
#include "model/binary_document_header.h"

#include <istream>
#include <string>

namespace chart {

struct DocumentRecognition {
    enum Outcome {
        BinaryDocument,    // kind says which
        NameGroup,         // ".lqn", not read
        PerformanceReport, // ".lqi", not read
        CannotOpen,
        NotDocument,
    };
    Outcome outcome = NotDocument;
    DocumentKind kind = DocumentKind::DailyChart;
};

// The file at path (UTF-8 on disk).
DocumentRecognition recognize_document(const std::string& path);

// A binary document's bytes: a whitespace-delimited word, any white space, the version byte; for
// versions 2 and 3 eight bytes are skipped and the leading field of the first series record (the
// chart step) is the kind, later versions store the kind right after the version byte.
DocumentRecognition recognize_document_stream(std::istream& in);

} // namespace chart
