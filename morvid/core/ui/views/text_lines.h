#pragma once
// TextLines: the lines of a text view and what a document does with them (the TextSink): each
// line a code page 932 text with a 32-bit value carrying its colour (bits 0-23, or one of the two
// state colours) and its selected flag (bit 24), the selection with its anchor and focus line,
// and the line to scroll to at the next update. The view listens to draw what changes.
#include "core/docs/text_sink.h"

#include <ledra/stock_code.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvid {

inline constexpr std::uint32_t LINE_SELECTED = 0x01000000;
inline constexpr std::uint32_t LINE_COLOUR = 0x00FFFFFF;

// Selection modes of SelectLine.
enum SelectMode {
    SELECT_ONLY = 0,   // deselect all, select the line, anchor there
    SELECT_ADD = 1,    // select the line, anchor there
    SELECT_TOGGLE = 2, // toggle the line, anchor there
    SELECT_RANGE = 3,  // deselect all, select from the anchor to the line
    SELECT_EXTEND = 4, // add the lines from the anchor to the line, anchor there
};

class TextLinesListener {
public:
    virtual ~TextLinesListener() = default;
    // The lines first..last changed how they look.
    virtual void LinesChanged(int first, int last) = 0;
    // The whole text changed: the view updates (the text view's Refresh).
    virtual void TextReplaced() = 0;
    // Every selected line goes to the document's line action, in line order.
    virtual void OpenLines() = 0;
    // The sheet's columns changed.
    virtual void ColumnsChanged() {}
};

class TextLines : public TextSink {
public:
    void set_listener(TextLinesListener* listener) { listener_ = listener; }

    // TextSink
    void Clear() override;
    void ClearAndUpdate() override;
    // Splits the text at CR, LF or CR LF; every piece is a line with the value. An empty piece
    // between two breaks is an empty line; nothing follows a final break.
    void AppendText(const std::string& text, std::uint32_t value = 0) override;
    void SetLineText(int line, const std::string& text) override;
    std::string GetLineText(int line) const override;
    int GetLineCount() const override { return static_cast<int>(lines_.size()); }
    // Bits 0-23 only: the selected flag stays.
    void SetLineColour(int line, std::uint32_t colour) override;
    void SetPendingLine(int line) override { pending_ = line; }
    int CurrentLine() const override;
    bool IsLineSelected(int line) const override;
    void SelectAll(bool selected) override { SelectAllLines(selected); }
    void Refresh() override;
    void OpenSelectedLines() override;

    std::uint32_t GetLineValue(int line) const;
    std::uint32_t GetLineColour(int line) const { return GetLineValue(line) & ~LINE_SELECTED; }
    // 0: none; a negative line counts from the end.
    int pending_line() const { return pending_; }

    // Selection.
    void SetLineSelected(int line, bool selected);
    void SelectRange(int a, int b);
    // Every line; answers the last line selected (line count - 1, or -1 when deselecting).
    int SelectAllLines(bool selected);
    int SelectionModeFromKeys(bool ctrl, bool shift) const;
    void SelectLine(int line, int mode);
    void SetFocusLine(int line);
    int anchor() const { return anchor_; }
    int focus() const { return focus_; }
    // What every update starts from: no anchor, the focus on line 0.
    void ResetFocus();
    // No line selected or deselected last.
    void ResetLastSelection();

    // The length in cells (code page 932 bytes).
    virtual int LineLength(int line) const;
    // The selected lines, in order, each followed by CR LF.
    std::string SelectedText() const;
    // Creates or truncates the file and writes the first line, then every line, each followed
    // by CR LF; false when the file cannot be written.
    bool WriteText(const std::string& path, const std::string& first_line) const;
    // The decimal number at the start of the line.
    int GetLineNumber(int line) const;
    // The stock code at the start of the line: its text up to the first blank, or its first 8
    // characters when it has none.
    ledra::StockCode GetLineCode(int line) const;

    bool IsValidLine(int line) const { return line >= 0 && line < GetLineCount(); }

protected:
    void Changed(int first, int last);

    TextLinesListener* listener_ = nullptr;
    std::vector<std::string> lines_;
    std::vector<std::uint32_t> values_;
    int pending_ = 0;
    int anchor_ = -1;
    int focus_ = 0;
    int last_selected_ = -1;
    int last_deselected_ = -1;
};

} // namespace morvid
