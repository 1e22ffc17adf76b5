/*
 * Keeps a document's output in memory, with text and colour of a line under the same index in two
 * vectors. Line setters ignore an index out of range and the getter returns an empty text for it.
 */
#include "recording_sink.h"

#include <algorithm>

namespace morvid_recording {

void RecordingSink::Clear() {
    lines.clear();
    colours.clear();
    selected.clear();
    // Counts the calls, so it is not reset with the contents.
    ++clears;
}

void RecordingSink::AppendText(const std::string& text, std::uint32_t colour) {
    lines.push_back(text);
    colours.push_back(colour);
}

void RecordingSink::SetLineText(int line, const std::string& text) {
    if (line >= 0 && line < GetLineCount()) lines[line] = text;
}

std::string RecordingSink::GetLineText(int line) const {
    return line >= 0 && line < GetLineCount() ? lines[line] : std::string();
}

void RecordingSink::SetLineColour(int line, std::uint32_t colour) {
    if (line >= 0 && line < GetLineCount()) colours[line] = colour;
}

void RecordingSink::SelectAll(bool select) {
    selected.clear();
    if (select)
        for (int i = 0; i < GetLineCount(); ++i)
            selected.insert(i);
}

// Returns the widest cell of a column in bytes, not characters. For "a\t\tbcd\te" and column 1,
// the tab run ends at 3 and the next tab is at 6: width 3. Lines without that column are skipped;
// if none has it, the width is 0.
int RecordingSink::FitColumnWidth(int column) {
    int width = 0;
    for (const std::string& line : lines) {
        // A run of tabs separates two cells.
        int cell = 0;
        std::size_t at = 0;
        while (cell < column && at < line.size()) {
            at = line.find('\t', at);
            if (at == std::string::npos) break;
            while (at < line.size() && line[at] == '\t')
                ++at;
            ++cell;
        }
        if (cell != column || at == std::string::npos) continue;
        const std::size_t end = line.find('\t', at);
        width = std::max(width, static_cast<int>((end == std::string::npos ? line.size() : end) - at));
    }
    fitted_width = width;
    return width;
}

} // namespace morvid_recording
