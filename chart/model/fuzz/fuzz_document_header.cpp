// libFuzzer entry: any bytes as the start of a binary document. Every document class must judge
// the header with one of its three causes, the recognition must give a kind from 0 to 6 or no
// document, and the archive strings that follow must read without leaving the buffer; a text
// written as an archive string must read back as its (cut) beginning.
#include "model/archive_string.h"
#include "model/binary_document_header.h"
#include "model/document_recognition.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void read_strings(chart::Archive& ar) {
    while (!ar.at_end()) {
        const std::string text = chart::ReadArchiveString(ar);
        if (text.size() > static_cast<std::size_t>(chart::MaxArchiveStringBytes)) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::istringstream in(bytes);
    const chart::DocumentRecognition r = chart::recognize_document_stream(in);
    if (r.outcome == chart::DocumentRecognition::BinaryDocument &&
        !chart::is_document_kind(static_cast<std::int32_t>(r.kind)))
        std::abort();

    for (const chart::DocumentClassRule& rule : chart::DocumentClassRules) {
        chart::Archive ar(bytes);
        try {
            const chart::BinaryDocumentHeader h = chart::read_document_header(ar, rule.kind);
            if (h.kind != static_cast<std::int32_t>(rule.kind) || h.version < rule.first_version) std::abort();
            read_strings(ar);
        } catch (const chart::ArchiveException&) {
        }
    }
    {
        chart::Archive ar(bytes);
        try {
            chart::BinaryDocumentHeader::read(ar);
        } catch (const chart::ArchiveException&) {
        }
    }
    {
        chart::Archive ar(bytes);
        try {
            read_strings(ar);
        } catch (const chart::ArchiveException&) {
        }
    }

    chart::Archive out;
    chart::WriteArchiveString(out, bytes);
    chart::Archive back(out.bytes());
    const std::string text = chart::ReadArchiveString(back);
    const std::size_t written = out.bytes().size() - 2;
    if (!back.at_end() || written > static_cast<std::size_t>(chart::MaxArchiveStringBytes) ||
        bytes.compare(0, text.size(), text) != 0 || text.size() > written)
        std::abort();
    return 0;
}
