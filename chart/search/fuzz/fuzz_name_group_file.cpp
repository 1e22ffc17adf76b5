// libFuzzer entry: any bytes as a name-group file and as pasted text. Reading must stay within
// its limits, and every entry read must write a line that reads back to the same line.
#include "search/name_group_file.h"

#include <ledra/options_set.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// The option delivery rule lives in the library, which the fuzz build does not link.
ledra::Date ledra::OptionsSet::delivery_date_nikkei(ledra::Date d) {
    return d;
}

namespace {

bool any_code(const ledra::StockCode&) {
    return true;
}

std::string line_of(const chart::NameGroupEntry& entry) {
    std::ostringstream out;
    entry.Write(out);
    return out.str();
}

void check_round_trip(const std::vector<chart::NameGroupEntry>& entries) {
    for (const chart::NameGroupEntry& entry : entries) {
        if (entry.remark.size() > chart::NameGroupEntry::MaxRemarkBytes) std::abort();
        const std::string line = line_of(entry);
        if (line.find('\n') != line.size() - 1) std::abort();
        chart::NameGroupEntry again;
        const std::string body = line.substr(0, line.size() - 1);
        // A remark ending in CR loses it on reading, as CR LF files do.
        if (!body.empty() && body.back() == '\r') continue;
        if (!again.Parse(body.c_str(), false, any_code)) std::abort();
        if (line_of(again) != line) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    std::vector<chart::NameGroupEntry> entries;
    chart::NameGroupFile::Read(in, entries, any_code);
    if (entries.size() > chart::NameGroupFile::MaxEntries) std::abort();
    check_round_trip(entries);
    check_round_trip(chart::NameGroupFile::ReadRows(bytes, any_code));
    return 0;
}
