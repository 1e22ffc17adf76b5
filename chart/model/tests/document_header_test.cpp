// The binary document header: writing, the version rules of the ledger and search documents, and
// telling a file's kind before a document exists.
#include "model/binary_document_header.h"
#include "model/document_recognition.h"
#include "model/recognition_messages.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace chart {
namespace {

using namespace std::string_literals;

// ";!lumbin", line feed, version and (when given) the int32 kind.
std::string header(int version, std::optional<std::int32_t> kind = std::nullopt) {
    // Adding a char appends exactly one byte, so the header is 8 + 1 + 1 = 10 bytes, or 14 with
    // the kind. The version is not checked against the kind, which lets tests build headers that
    // no writer would produce.
    std::string bytes = ";!lumbin\n"s + static_cast<char>(version);
    if (kind) {
        Archive ar;
        ar.write_int32(*kind);
        bytes += ar.bytes();
    }
    return bytes;
}

TEST(BinaryDocumentHeader, WriterWritesVersionSixAndTheKind) {
    Archive ar;
    BinaryDocumentHeader::write(ar, DocumentKind::WeeklyChart);
    EXPECT_EQ(ar.bytes(), "\x3B\x21\x6C\x75\x6D\x62\x69\x6E\x0A\x06\x01\x00\x00\x00"s);

    // The text after the header shows that reading stops at offset 14 and leaves the document's
    // body to its own reader.
    Archive in(ar.bytes() + "body");
    const BinaryDocumentHeader h = BinaryDocumentHeader::read(in);
    EXPECT_EQ(h.version, 6);
    EXPECT_EQ(h.kind, 1);
    EXPECT_EQ(in.position(), 14u);
}

TEST(BinaryDocumentHeader, ChartReadTakesTheKindFromVersionFourOn) {
    // Version 3 has no kind field. The four bytes behind the version look like kind 1 but belong
    // to the body, so the kind stays -1 and the position at 10.
    Archive v3(header(3) + "\x01\x00\x00\x00"s);
    const BinaryDocumentHeader h = BinaryDocumentHeader::read(v3);
    EXPECT_EQ(h.version, 3);
    EXPECT_EQ(h.kind, -1);
    EXPECT_EQ(v3.position(), 10u);
}

TEST(BinaryDocumentHeader, ClassRulesAcceptAndReject) {
    struct Case {
        DocumentKind kind;
        std::string bytes;
        std::optional<ArchiveException::Cause> cause; // none: accepted
    };
    // The spread ledger is accepted from version 4, the option ledger and the search conditions
    // from 5; version 7 is too new. The kind must also match the class: version 6 with kind 4 is
    // no search document. A wrong or empty signature gives badIndex, while a header that ends
    // after a good signature gives endOfFile.
    const std::vector<Case> cases = {
        {DocumentKind::SpreadLedger, header(4, 3), std::nullopt},
        {DocumentKind::SpreadLedger, header(6, 3), std::nullopt},
        {DocumentKind::OptionLedger, header(5, 4), std::nullopt},
        {DocumentKind::SearchConditions, header(5, 5), std::nullopt},
        {DocumentKind::SpreadLedger, header(3, 3), ArchiveException::badSchema},
        {DocumentKind::OptionLedger, header(4, 4), ArchiveException::badSchema},
        {DocumentKind::SearchConditions, header(4, 5), ArchiveException::badSchema},
        {DocumentKind::SearchConditions, header(7, 5), ArchiveException::badSchema},
        {DocumentKind::SearchConditions, header(6, 4), ArchiveException::badSchema},
        {DocumentKind::OptionLedger, header(6, 1), ArchiveException::badSchema},
        {DocumentKind::SpreadLedger, ";!lumbix\n\x06\x03\x00\x00\x00"s, ArchiveException::badIndex},
        {DocumentKind::SpreadLedger, "", ArchiveException::badIndex},
        {DocumentKind::SpreadLedger, ";!lumbin", ArchiveException::endOfFile},
        {DocumentKind::OptionLedger, header(6) + "\x04\x00"s, ArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        Archive ar(c.bytes);
        // Stays empty when nothing is thrown, so the one comparison after the try covers accepted
        // and refused headers alike.
        std::optional<ArchiveException::Cause> cause;
        try {
            const BinaryDocumentHeader h = read_document_header(ar, c.kind);
            EXPECT_EQ(h.kind, static_cast<std::int32_t>(c.kind));
            EXPECT_EQ(ar.position(), 14u);
        } catch (const ArchiveException& e) {
            cause = e.cause();
        }
        EXPECT_EQ(cause, c.cause) << static_cast<int>(c.kind) << ' ' << c.bytes.size();
    }
}

TEST(DocumentRecognition, KindFromTheHeaderOrTheFirstSeriesRecord) {
    struct Case {
        std::string bytes;
        DocumentRecognition::Outcome outcome;
        DocumentKind kind;
    };
    const auto document = DocumentRecognition::BinaryDocument;
    const auto other = DocumentRecognition::NotDocument;
    // Before version 4 the kind is the int32 after eight skipped bytes, which in a chart file are
    // the pane and series counts. Filling them with 01 exposes a read that starts too early: it
    // would find 0x01010101, which is no kind.
    const std::string eight(8, '\x01');
    // Kinds 0 to 6 are known, so 7 and -1 are refused, as are versions 1 and 7. The signature has
    // to match as a whole word, which rules out ";!lumbinx", and a stream ending before the kind
    // is no document either.
    const std::vector<Case> cases = {
        {header(6, 3), document, DocumentKind::SpreadLedger},
        {header(4, 6), document, DocumentKind::YearlyChart},
        {header(3) + eight + "\x02\x00\x00\x00"s, document, DocumentKind::MonthlyChart},
        {header(2) + eight + "\x00\x00\x00\x00"s, document, DocumentKind::DailyChart},
        // A word, any white space (CR LF too), then the version byte.
        {"  ;!lumbin\r\n \x05\x05\x00\x00\x00"s, document, DocumentKind::SearchConditions},
        {header(6, 7), other, {}},
        {header(6, -1), other, {}},
        {header(3) + eight, other, {}},
        {header(3, 1), other, {}}, // the 8 skipped bytes are missing
        {header(1, 0), other, {}},
        {header(7, 0), other, {}},
        {";!lumbin", other, {}},
        {";!lumbinx\n\x06\x01\x00\x00\x00"s, other, {}},
        {"", other, {}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        const DocumentRecognition r = recognize_document_stream(in);
        EXPECT_EQ(r.outcome, c.outcome) << c.bytes;
        // The kind means something only for a recognized document; the other rows carry a
        // placeholder.
        if (c.outcome == document) {
            EXPECT_EQ(r.kind, c.kind) << c.bytes;
        }
    }
}

TEST(DocumentRecognition, ExtensionsAndFilesAndTheirMessages) {
    // Binary mode keeps the line feed a single byte on every platform. The temporary stream closes
    // at the end of the statement, so the file is complete before it is read back.
    std::ofstream("weekly.lqg", std::ios::binary) << header(6, 1);
    std::ofstream("text.lqg", std::ios::binary) << "not a chart";
    struct Case {
        std::string path;
        DocumentRecognition::Outcome outcome;
        std::string message;
    };
    // Two extensions decide by themselves, in upper or lower case and without the file being
    // opened. Other names are opened, and there a file that is missing and one with foreign
    // content give different outcomes and messages.
    const std::vector<Case> cases = {
        {"g.LQN", DocumentRecognition::NameGroup, ""}, // not read: it does not exist
        {"report.Lqi", DocumentRecognition::PerformanceReport, ""},
        {"weekly.lqg", DocumentRecognition::BinaryDocument, ""},
        {"text.lqg", DocumentRecognition::NotDocument, "Lumetraのファイルではありません。"},
        {"missing.lqg", DocumentRecognition::CannotOpen, "ファイルを開けません。"},
    };
    for (const Case& c : cases) {
        const DocumentRecognition r = recognize_document(c.path);
        EXPECT_EQ(r.outcome, c.outcome) << c.path;
        // A fresh recorder for each row, so the box count covers this outcome alone. The function
        // returns true exactly when it has shown a warning, and a recognized file gives neither.
        testing_support::MessageBoxRecorder boxes;
        EXPECT_EQ(report_recognition_failure(r.outcome), !c.message.empty()) << c.path;
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.boxes().empty()) << c.path;
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u) << c.path;
            EXPECT_EQ(boxes.boxes()[0].text, c.message);
            EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
        }
    }
    EXPECT_EQ(recognize_document("weekly.lqg").kind, DocumentKind::WeeklyChart);
}

} // namespace
} // namespace chart
