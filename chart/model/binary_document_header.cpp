/*
 * Writes and parses the common document header, leaving version and kind unjudged in read;
 * read_document_header then checks both against the rule table.
 */
#include "model/binary_document_header.h"

#include <stdexcept>

namespace chart {

void BinaryDocumentHeader::write(Archive& ar, std::int32_t kind) {
    ar.write_text(Text);
    ar.write_uint8('\n');
    ar.write_uint8(CurrentVersion);
    ar.write_int32(kind);
}

BinaryDocumentHeader BinaryDocumentHeader::read(Archive& ar, bool always_read_kind) {
    const std::optional<std::string> line = ar.read_line(256);
    if (!line || *line != Text) throw ArchiveException(ArchiveException::badIndex);
    BinaryDocumentHeader header;
    header.version = ar.read_uint8();
    // Without a stored kind nothing is consumed, so the archive stands right after the version
    // byte and kind stays -1.
    if (always_read_kind || header.version >= FirstVersionWithKind) header.kind = ar.read_int32();
    return header;
}

BinaryDocumentHeader read_document_header(Archive& ar, DocumentKind kind) {
    for (const DocumentClassRule& rule : DocumentClassRules) {
        if (rule.kind != kind) continue;
        const BinaryDocumentHeader header = BinaryDocumentHeader::read(ar, true);
        if (header.version < rule.first_version || header.version > BinaryDocumentHeader::CurrentVersion ||
            header.kind != static_cast<std::int32_t>(kind))
            throw ArchiveException(ArchiveException::badSchema);
        return header;
    }
    // The header is read only once a rule matches, so a kind without one throws before a byte of
    // the archive is consumed.
    throw std::invalid_argument("read_document_header: no rule for this kind");
}

} // namespace chart
