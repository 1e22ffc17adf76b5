#pragma once
// DocumentChart: what the chart views of a document share, over the chart class they draw
// with: the child frame's period and start date read at every update, month marks, the
// document's value labels and bar texts, the printed page header, the context menu, and the
// link through which the document reaches the bar under the cursor.
#include "chart_sources.h"
#include "printing_helper.h"
#include "shown_bars.h"

#include <platform/ui/print_clock.h>

#include <ctime>
#include <memory>
#include <ostream>

namespace morvid {

template <class Chart, class Source> class DocumentChart : public Chart, public ChartCursor {
public:
    DocumentChart(PAppProfile& profile, ViewFrame& frame, std::unique_ptr<Source> source)
        : Chart(profile, frame), source_(std::move(source)) {
        source_->AttachChart(this);
    }
    ~DocumentChart() override { source_->DetachChart(this); }

    void OnInitialUpdate() override {
        ReadFrame();
        this->UpdateChart(true);
    }
    bool OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override {
        // Every page shows the moment the job (or the preview) began, however often it is drawn.
        printed_at_ = platform::ui::print_time();
        return Chart::OnPreparePrinting(printer, info);
    }
    void OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override {
        printer.set_font(nullptr);
        CPrintingHelper(this->frame_.Edition().product, printed_at_).DrawHeaderFooter(printer, info, source_->Title());
        Chart::OnPrint(printer, info);
    }
    void OnRButtonDown(unsigned, platform::ui::Point point) override {
        this->frame_.ShowContextMenu(MENU_CHART, point, {});
    }

    // ChartCursor: the document's bars, counted from the first shown one.
    int CursorBar() const override {
        const int bar = this->cursor_bar();
        return bar >= 0 && bar < shown_.count ? shown_.first + bar : -1;
    }
    void ScrollToBar(int bar) override {
        this->EnsureVisible(bar - shown_.first);
        if (this->has_host()) this->host().update_window();
    }

    const ShownBars& shown() const { return shown_; }

protected:
    void ReadFrame() { shown_.ReadFrame(this->frame_, this->profile_, *source_); }
    bool FormatValueLabel(std::ostream& text, double value) override {
        text << source_->ValueLabel(value);
        return true;
    }
    int FormatDateMark(std::ostream& text, int bar) override {
        return FormatMonthMark(text, *source_, shown_.first + bar);
    }
    void FormatCursorText(std::ostream& text, int bar) override {
        if (bar >= 0 && bar < shown_.count) text << source_->CursorText(shown_.first + bar);
    }

    std::time_t printed_at_ = 0;
    std::unique_ptr<Source> source_;
    ShownBars shown_;
};

} // namespace morvid
