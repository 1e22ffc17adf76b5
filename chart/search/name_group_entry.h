#pragma once
// One instrument of a name group and its line form, shared by the .lqn file, the clipboard and
// dropped text. Parsing needs the database only to know whether a code exists; the check is
// injected so that the line rules run without it.
#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace chart {

struct NameGroupEntry {
    // Kinds of instrument.
    static constexpr std::uint8_t Stock = 0;
    static constexpr std::uint8_t Futures = 1;
    static constexpr std::uint8_t NearestContinuous = 2;
    static constexpr std::uint8_t FarthestContinuous = 3;
    static constexpr std::uint8_t Call = 4;
    static constexpr std::uint8_t Put = 5;

    // The change of an entry without a previous value.
    static constexpr float NoChange = 3.4028235e38f;
    static constexpr std::size_t MaxFieldBytes = 80;
    static constexpr std::size_t MaxColumnBytes = 1024;
    static constexpr std::size_t MaxRemarkBytes = 1024;

    using CodeExists = std::function<bool(const ledra::StockCode&)>;

    ledra::StockCode code;
    std::uint8_t kind = 0;
    std::uint8_t market = 0;
    ledra::Date delivery;
    float strike = 0;
    float lastClose = 0;
    float change = 0;
    std::string remark;

    NameGroupEntry() { code.invalidate(); }

    // Fills the entry from one line; skipColumns drops the three display columns (name, close,
    // change) that clipboard and dropped rows carry between the strike and the remark. The
    // first form asks the database whether the code has a name record.
    bool Parse(const char* line, bool skipColumns);
    bool Parse(const char* line, bool skipColumns, const CodeExists& exists);
    // One line of the file, ended by a line feed.
    void Write(std::ostream& out) const;
    // The code text with "." and the market letter when there is one.
    std::string CodeText() const;
};

// Reads one field of a line from `p`, advancing it: the field ends at a TAB, line feed or comma
// (consumed), a carriage return (consumed with a line feed right after it), a NUL or `end`; a
// field longer than maxBytes is cut there and its rest is read as the next field.
std::string ReadNameGroupField(const char*& p, const char* end, std::size_t maxBytes);

// Whether the database has a name record for the code.
bool NameGroupCodeExists(const ledra::StockCode& code);

// Sort order of a group: code, market letter without case, kind, delivery, strike, remark.
bool NameGroupEntryLess(const NameGroupEntry& a, const NameGroupEntry& b);

// Remark text safe for a one-line file: CR, LF and NUL become spaces.
std::string SingleLineRemark(const std::string& text);

} // namespace chart
