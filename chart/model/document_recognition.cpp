/*
 * Classifies a file in two stages: the extension alone settles name groups and reports, and
 * anything else is opened and its first bytes are parsed. The parser works on the stream buffer
 * directly, one byte ahead: c holds the byte after the part just consumed, so each step starts
 * from c. Any mismatch or early end gives NotDocument.
 */
#include "model/document_recognition.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace chart {

namespace {

// Folds ASCII capitals of the path only, so the extension passed in must be lower case.
bool has_extension(const std::string& path, const char* extension) {
    const std::size_t n = std::strlen(extension);
    if (path.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

bool is_space(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

DocumentRecognition not_document() {
    return {DocumentRecognition::NotDocument, DocumentKind::DailyChart};
}

} // namespace

DocumentRecognition recognize_document_stream(std::istream& in) {
    // Less one for the terminating zero that sizeof counts.
    constexpr std::size_t word_size = sizeof BinaryDocumentHeader::Text - 1;
    std::streambuf* buf = in.rdbuf();
    if (!buf) return not_document();
    constexpr int eof = std::char_traits<char>::eof();
    int c = buf->sbumpc();
    while (c != eof && is_space(c))
        c = buf->sbumpc();
    // A word longer than the header text cannot be it: stop reading there.
    std::string word;
    // The limit lets one byte more than the header text in, so a longer word compares unequal
    // instead of matching by its beginning.
    while (c != eof && !is_space(c) && word.size() <= word_size) {
        word.push_back(static_cast<char>(c));
        c = buf->sbumpc();
    }
    if (word != BinaryDocumentHeader::Text) return not_document();
    while (c != eof && is_space(c))
        c = buf->sbumpc();
    if (c == eof) return not_document();
    const int version = static_cast<unsigned char>(c);
    if (version < BinaryDocumentHeader::OldestVersion || version > BinaryDocumentHeader::CurrentVersion)
        return not_document();
    char bytes[8];
    // Versions 2 and 3: the pane count and the first pane's series count come before it.
    if (version < BinaryDocumentHeader::FirstVersionWithKind && buf->sgetn(bytes, 8) != 8) return not_document();
    if (buf->sgetn(bytes, 4) != 4) return not_document();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // Put together byte by byte, lowest first, whatever the host's byte order: 6, 0, 0, 0 gives 6.
    const auto kind =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                  (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    if (!is_document_kind(kind)) return not_document();
    return {DocumentRecognition::BinaryDocument, static_cast<DocumentKind>(kind)};
}

DocumentRecognition recognize_document(const std::string& path) {
    // Decided before opening, so even a missing ".lqn" file is reported as a name group.
    if (has_extension(path, ".lqn")) return {DocumentRecognition::NameGroup, DocumentKind::DailyChart};
    if (has_extension(path, ".lqi")) return {DocumentRecognition::PerformanceReport, DocumentKind::DailyChart};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {DocumentRecognition::CannotOpen, DocumentKind::DailyChart};
    return recognize_document_stream(in);
}

} // namespace chart
