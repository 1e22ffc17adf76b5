#pragma once
// The .lqn text: one entry per line, read from files (CR LF or LF) and from clipboard or
// dropped text. Lines are read with a bound, so a file without line feeds cannot grow memory.
#include "search/name_group_entry.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace chart {

class NameGroupFile {
public:
    static constexpr std::size_t MaxEntries = 10000;
    // Longer file lines are cut: no field or remark reaches this far.
    static constexpr std::size_t MaxLineBytes = 8192;
    // Pasted and dropped text: a longer line ends the reading.
    static constexpr std::size_t MaxPastedLineBytes = 255;

    // Reads one line (without its line feed and a carriage return before it); false at the end.
    static bool ReadLine(std::istream& in, std::string& line, std::size_t maxBytes);
    // Appends the valid lines of a file; false when there were more than MaxEntries valid lines
    // (the first MaxEntries are kept).
    static bool Read(std::istream& in, std::vector<NameGroupEntry>& entries, const NameGroupEntry::CodeExists& exists);
    static void Write(std::ostream& out, const std::vector<NameGroupEntry>& entries);
    // The valid rows of clipboard or dropped text (display columns skipped).
    static std::vector<NameGroupEntry> ReadRows(const std::string& text, const NameGroupEntry::CodeExists& exists);
};

} // namespace chart
