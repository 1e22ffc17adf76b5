#pragma once
// The header every binary document of the charting program begins with: ";!lumbin", a line
// feed, the format version byte and, from version 4 on, the document kind.
#include "model/archive.h"

#include <cstdint>

namespace chart {

// What a binary document holds. For a chart the kind is its chart step.
enum class DocumentKind : std::int32_t {
    DailyChart = 0,
    WeeklyChart = 1,
    MonthlyChart = 2,
    SpreadLedger = 3,
    OptionLedger = 4,
    SearchConditions = 5,
    YearlyChart = 6,
};

// Kinds outside 0 to 6 are not documents of this program.
constexpr bool is_document_kind(std::int32_t kind) {
    return kind >= 0 && kind <= 6;
}

struct BinaryDocumentHeader {
    static constexpr char Text[] = ";!lumbin";
    static constexpr int CurrentVersion = 6;
    static constexpr int OldestVersion = 2;
    // Versions before this one have no kind field.
    static constexpr int FirstVersionWithKind = 4;

    int version = 0;
    // The stored kind; -1 when the header had none.
    std::int32_t kind = -1;

    // Every writer writes the current version and its own kind.
    static void write(Archive& ar, std::int32_t kind);
    static void write(Archive& ar, DocumentKind kind) { write(ar, static_cast<std::int32_t>(kind)); }

    // Reads the first line (not ";!lumbin": badIndex), the version byte and the kind when the
    // version has one or when always_read_kind is set (classes that accept only versions with
    // a kind read it whatever the version). The version and kind are not judged here.
    static BinaryDocumentHeader read(Archive& ar, bool always_read_kind = false);
};

// The rule of a document class that accepts versions from first_version to the current one
// and only its own kind. The chart document has a rule of its own: its step may come from
// elsewhere than the header.
struct DocumentClassRule {
    DocumentKind kind;
    int first_version;
};

inline constexpr DocumentClassRule DocumentClassRules[] = {
    {DocumentKind::SpreadLedger, 4},
    {DocumentKind::OptionLedger, 5},
    {DocumentKind::SearchConditions, 5},
};

// Reads and judges the header of a spread ledger, an option ledger or a search-condition file:
// badIndex for a wrong first line, badSchema for a version or kind the class does not accept,
// endOfFile for a header cut short. Throws std::invalid_argument for a kind without a rule.
BinaryDocumentHeader read_document_header(Archive& ar, DocumentKind kind);

} // namespace chart
