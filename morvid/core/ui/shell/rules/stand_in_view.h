#pragma once
// The view a template shows until the program's own view of that template exists: it lists the
// document's lines (the text and sheet documents fill it as they fill their views; a chart
// document lists the status text of each bar of its window's period), one line a row, the
// newest at the bottom when the lines do not fit. A real view replaces it in the template table.
#include "core/docs/base_document.h"
#include "core/docs/text_sink.h"

#include <platform/ui/view.h>

#include <functional>
#include <string>
#include <vector>

namespace morvid {

class StandInView : public platform::ui::View, public TextSink {
public:
    // Fills the lines at every update; by default the document's fill hook.
    using Fill = std::function<void(CBaseDocument& document, TextSink& lines)>;
    explicit StandInView(CBaseDocument& document, Fill fill = {});
    ~StandInView() override;

    // The status texts of the bars of a method chart's period.
    static Fill ChartBars();

    const std::vector<std::string>& lines() const { return lines_; }
    int first_shown() const { return first_shown_; }

    // View
    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;
    void OnDraw(platform::ui::Canvas& canvas) override;
    void OnSize(int cx, int cy) override;
    void OnVScroll(int code, int pos) override;
    bool OnMouseWheel(int delta) override;
    // Save as text (57603): the title and every line, each ended by CR LF.
    bool OnCommand(int id) override;

    // TextSink
    void Clear() override;
    void AppendText(const std::string& text, std::uint32_t colour = 0) override;
    void SetLineText(int line, const std::string& text) override;
    std::string GetLineText(int line) const override;
    int GetLineCount() const override { return static_cast<int>(lines_.size()); }
    void SetLineColour(int line, std::uint32_t colour) override;
    void SetPendingLine(int line) override { pending_ = line; }
    int CurrentLine() const override { return pending_; }
    bool IsLineSelected(int) const override { return false; }
    void SelectAll(bool) override {}
    void Refresh() override;
    bool IsSheet() const override { return sheet_; }
    void SetHeaderText(const std::string& header) override;

private:
    void Refill();
    int LineHeight();
    int RowsShown();
    void ScrollTo(int first);
    int WriteFile(const std::string& path) const;

    CBaseDocument& document_;
    Fill fill_;
    std::vector<std::string> lines_;
    std::vector<std::uint32_t> colours_;
    std::string header_;
    bool sheet_ = false;
    int pending_ = -1;
    int first_shown_ = 0;
    int line_height_ = 0;
};

} // namespace morvid
