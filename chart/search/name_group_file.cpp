/*
 * Splits a stream or a pasted string into bounded lines and keeps those that NameGroupEntry::Parse
 * accepts. Read and ReadRows share ReadLine but differ on an over-long line: a file line is cut
 * and still parsed, while a pasted one stops the reading.
 */
#include "search/name_group_file.h"

#include <istream>
#include <ostream>
#include <sstream>

namespace chart {

bool NameGroupFile::ReadLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (!buf) return false;
    // Tells an empty line from the end: a last line without a line feed is still returned, and the
    // next call gives false.
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n') {
            // The CR may be the extra byte, so a line of exactly maxBytes before CR LF still
            // passes the bound.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        // One byte beyond the bound is kept, so that a caller can tell an over-long line.
        if (line.size() <= maxBytes) line += static_cast<char>(c);
    }
    return any;
}

bool NameGroupFile::Read(std::istream& in, std::vector<NameGroupEntry>& entries,
                         const NameGroupEntry::CodeExists& exists) {
    std::string line;
    std::size_t count = 0;
    while (ReadLine(in, line, MaxLineBytes)) {
        if (line.size() > MaxLineBytes) line.resize(MaxLineBytes);
        NameGroupEntry entry;
        if (!entry.Parse(line.c_str(), false, exists)) continue;
        // Tested after Parse, so refused lines do not count: 10000 valid lines followed by blank
        // ones still return true.
        if (count == MaxEntries) return false;
        entries.push_back(std::move(entry));
        ++count;
    }
    return true;
}

void NameGroupFile::Write(std::ostream& out, const std::vector<NameGroupEntry>& entries) {
    for (const NameGroupEntry& entry : entries)
        entry.Write(out);
}

std::vector<NameGroupEntry> NameGroupFile::ReadRows(const std::string& text, const NameGroupEntry::CodeExists& exists) {
    std::vector<NameGroupEntry> rows;
    std::istringstream in(text);
    std::string line;
    while (ReadLine(in, line, MaxPastedLineBytes)) {
        if (line.size() > MaxPastedLineBytes) break;
        NameGroupEntry entry;
        if (entry.Parse(line.c_str(), true, exists)) rows.push_back(std::move(entry));
    }
    return rows;
}

} // namespace chart
