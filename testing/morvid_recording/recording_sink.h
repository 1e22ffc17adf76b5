/*
 * A view without a window: documents write to it through the TextSink interface, and the caller
 * reads the public fields afterwards, as stock-report does with lines and colours. Setters store
 * their latest value, while clears and refreshes count calls.
 */
#pragma once
// A text or sheet view that records what a document does with it.
#include "core/docs/text_sink.h"

#include <set>
#include <string>
#include <vector>

namespace morvid_recording {

class RecordingSink : public morvid::TextSink {
public:
    // The flag is fixed at construction and is what IsSheet answers.
    explicit RecordingSink(bool sheet = false) : sheet_(sheet) {}

    void Clear() override;
    void AppendText(const std::string& text, std::uint32_t colour = 0) override;
    void SetLineText(int line, const std::string& text) override;
    std::string GetLineText(int line) const override;
    int GetLineCount() const override { return static_cast<int>(lines.size()); }
    void SetLineColour(int line, std::uint32_t colour) override;
    void SetPendingLine(int line) override { pending_line = line; }
    int CurrentLine() const override { return current_line; }
    bool IsLineSelected(int line) const override { return selected.count(line) != 0; }
    void SelectAll(bool select) override;
    void Refresh() override { ++refreshes; }

    bool IsSheet() const override { return sheet_; }
    void SetHeaderText(const std::string& text) override { header = text; }
    void SetColumnWidths(const std::vector<int>& widths) override { column_widths = widths; }
    void SetBodyAlignments(const std::vector<int>& a) override { body_alignments = a; }
    void SetHeaderAlignments(const std::vector<int>& a) override { header_alignments = a; }
    int FitColumnWidth(int column) override;

    // Entry i of lines and entry i of colours belong to one line; change both together.
    std::vector<std::string> lines;
    std::vector<std::uint32_t> colours;
    std::string header;
    std::vector<int> column_widths, body_alignments, header_alignments;
    // Line indices, dropped by Clear and rebuilt by SelectAll.
    std::set<int> selected;
    int pending_line = -2; // -2: never set
    // No method here changes this; CurrentLine returns whatever the owner stores.
    int current_line = -1;
    int clears = 0;
    int refreshes = 0;
    // The result of the latest FitColumnWidth call, whichever column it measured.
    int fitted_width = 0;

private:
    bool sheet_;
};

} // namespace morvid_recording
