/*
 * Holds a list of text lines with a 32-bit value beside each one, which carries its colour and
 * selected bits, and keeps the selection, anchor and focus that clicks and keys move. lines_ and
 * values_ run in parallel, so a line number indexes both and they must grow and shrink together.
 * Keys become a mode in SelectionModeFromKeys, SelectLine applies it through the range and
 * single-line setters, and changed lines are reported to an optional listener. Appending and
 * clearing report nothing, so Refresh has to follow them for the listener to learn of it.
 */
#include "text_lines.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace morvid {

void TextLines::Changed(int first, int last) {
    if (listener_) listener_->LinesChanged(first, last);
}

// Focus, anchor and last selection keep their old numbers here; ResetFocus and ResetLastSelection
// drop those.
void TextLines::Clear() {
    lines_.clear();
    values_.clear();
}

void TextLines::ClearAndUpdate() {
    Clear();
    Refresh();
}

void TextLines::Refresh() {
    if (listener_) listener_->TextReplaced();
}

void TextLines::OpenSelectedLines() {
    if (listener_) listener_->OpenLines();
}

// "a\r\n\nb" gives "a", "" and "b", all with the same value. A line end at the very end adds no
// empty line, and empty text adds nothing.
void TextLines::AppendText(const std::string& text, std::uint32_t value) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines_.push_back(text.substr(start, i - start));
        values_.push_back(value);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) {
        lines_.push_back(text.substr(start));
        values_.push_back(value);
    }
}

void TextLines::SetLineText(int line, const std::string& text) {
    if (!IsValidLine(line)) return;
    // Reported before and after the change, so the listener meets the line with its old text as
    // well as its new one.
    Changed(line, line);
    lines_[line] = text;
    Changed(line, line);
}

std::string TextLines::GetLineText(int line) const {
    return IsValidLine(line) ? lines_[line] : std::string();
}

std::uint32_t TextLines::GetLineValue(int line) const {
    return IsValidLine(line) ? values_[line] : 0;
}

void TextLines::SetLineColour(int line, std::uint32_t colour) {
    if (!IsValidLine(line)) return;
    // Bits outside LINE_COLOUR survive, whatever the caller passes in colour.
    values_[line] = (values_[line] & ~LINE_COLOUR) | (colour & LINE_COLOUR);
    Changed(line, line);
}

bool TextLines::IsLineSelected(int line) const {
    return (GetLineValue(line) & LINE_SELECTED) != 0;
}

int TextLines::CurrentLine() const {
    // A line just deselected by a toggle stays the current one.
    if (last_selected_ >= 0 && IsValidLine(last_selected_) && !IsLineSelected(last_selected_)) return last_selected_;
    // Otherwise the lowest selected line in the list counts, or -1 when nothing is selected.
    for (int line = GetLineCount() - 1; line >= 0; --line)
        if (IsLineSelected(line)) return line;
    return -1;
}

void TextLines::SetLineSelected(int line, bool selected) {
    if (!IsValidLine(line)) return;
    if (IsLineSelected(line) != selected) {
        // The flip is right only because the test above found the bit different from the wanted
        // state.
        values_[line] ^= LINE_SELECTED;
        Changed(line, line);
    }
    if (selected)
        last_selected_ = line;
    else
        last_deselected_ = line;
}

void TextLines::SelectRange(int a, int b) {
    const int from = std::max(std::min(a, b), 0);
    const int to = std::min(std::max(a, b), GetLineCount() - 1);
    for (int line = from; line <= to; ++line)
        SetLineSelected(line, true);
    // The loop runs upwards and would leave the larger number here: SelectRange(5, 2) selects 2 to
    // 5, yet the last selected line must be 2, the end moved to.
    last_selected_ = b;
}

int TextLines::SelectAllLines(bool selected) {
    bool changed = false;
    for (std::uint32_t& value : values_) {
        const std::uint32_t updated = selected ? value | LINE_SELECTED : value & ~LINE_SELECTED;
        changed = changed || updated != value;
        value = updated;
    }
    // One report covers the whole list instead of one a line; an empty list never gets here.
    if (changed) Changed(0, GetLineCount() - 1);
    last_deselected_ = -1;
    last_selected_ = selected ? GetLineCount() - 1 : -1;
    return last_selected_;
}

int TextLines::SelectionModeFromKeys(bool ctrl, bool shift) const {
    if (ctrl && shift) return anchor_ >= 0 ? SELECT_EXTEND : SELECT_ONLY;
    if (ctrl) return SELECT_TOGGLE;
    if (shift) return SELECT_RANGE;
    return SELECT_ONLY;
}

void TextLines::SelectLine(int line, int mode) {
    if (!IsValidLine(line)) return;
    switch (mode) {
    case SELECT_ONLY:
        SelectAllLines(false);
        SetLineSelected(line, true);
        anchor_ = line;
        break;
    case SELECT_ADD:
        SetLineSelected(line, true);
        anchor_ = line;
        break;
    case SELECT_TOGGLE:
        SetLineSelected(line, !IsLineSelected(line));
        anchor_ = line;
        break;
    case SELECT_RANGE:
        // The anchor stays put, so ranges pivot on it: with anchor 3, going to 6 selects 3 to 6,
        // and then going to 1 selects 1 to 3.
        SelectAllLines(false);
        SelectRange(anchor_ >= 0 ? anchor_ : 0, line);
        break;
    case SELECT_EXTEND:
        SelectRange(anchor_ >= 0 ? anchor_ : 0, line);
        anchor_ = line;
        break;
    default:
        break;
    }
    SetFocusLine(line);
}

void TextLines::SetFocusLine(int line) {
    if (!IsValidLine(line) || line == focus_) return;
    const int old = focus_;
    // Set before the reports, so a listener asking for the focus already gets the new line.
    focus_ = line;
    if (IsValidLine(old)) Changed(old, old);
    Changed(line, line);
}

void TextLines::ResetFocus() {
    anchor_ = -1;
    focus_ = 0;
}

void TextLines::ResetLastSelection() {
    last_selected_ = -1;
    last_deselected_ = -1;
}

int TextLines::LineLength(int line) const {
    return IsValidLine(line) ? static_cast<int>(lines_[line].size()) : 0;
}

std::string TextLines::SelectedText() const {
    std::string text;
    for (int line = 0; line < GetLineCount(); ++line)
        if (IsLineSelected(line)) text += lines_[line] + "\r\n";
    return text;
}

bool TextLines::WriteText(const std::string& path, const std::string& first_line) const {
    // Created for this program alone, as the original opened it without sharing.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::string text = first_line + "\r\n";
    for (const std::string& line : lines_)
        text += line + "\r\n";
    bool ok = true;
    // write may take only part of the text, so the loop goes on from the bytes done.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // close comes first in the condition so that the descriptor is released after a failed write
    // too.
    return ::close(fd) == 0 && ok;
}

// Reads the leading number, "12 abc" giving 12; a line without one, or an invalid line, gives 0.
int TextLines::GetLineNumber(int line) const {
    return static_cast<int>(std::strtol(GetLineText(line).c_str(), nullptr, 10));
}

ledra::StockCode TextLines::GetLineCode(int line) const {
    const std::string text = GetLineText(line);
    const std::size_t blank = text.find(' ');
    // The code ends at the first blank, or after at most 8 bytes when the line has none.
    return ledra::StockCode(text.substr(0, blank == std::string::npos ? 8 : blank).c_str());
}

} // namespace morvid
