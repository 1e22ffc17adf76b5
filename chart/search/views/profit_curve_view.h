#pragma once
// The window of a performance report: the profit curves over the trading-day calendar with a
// date grid and a value grid, and the statistics of the current curve. Shift+Down and Shift+Up
// step through the curves of a sweep.
#include "search/profit_curve_doc.h"

#include "model/series_pane.h"
#include <ledra/date.h>
#include <platform/ui/view.h>

#include <functional>
#include <optional>

namespace chart {

// The pens of the "Chart" profile section by index (-4 "CursorPen" ... 9 "Series10Pen"), with
// their defaults written back where a value cannot be read; the chart view's pens.
class ProfitCurvePens {
public:
    virtual ~ProfitCurvePens() = default;
    virtual SeriesPen GetPen(int index, bool printing) const = 0;
};

class ProfitCurveView : public platform::ui::View {
public:
    static constexpr int NextCurveCommand = 32821;
    static constexpr int PreviousCurveCommand = 32822;
    static constexpr int AxisPenIndex = -1;
    static constexpr int ScalePenIndex = -2;

    using DateOfPosition = std::function<ledra::Date(int position)>;

    // date: the calendar date of a trading-day position (the database calendar in programs).
    ProfitCurveView(const ProfitCurveDoc& doc, const ProfitCurvePens& pens, DateOfPosition date);

    // The font of every report window; answers the previous one.
    static std::optional<platform::ui::Font> SetFont(std::optional<platform::ui::Font> font);

    void OnUpdate(platform::ui::View* sender, long hint) override;
    void OnDraw(platform::ui::Canvas& canvas) override;
    void OnSize(int cx, int cy) override;
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) const;
    bool OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnBeginPrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    // The page: the program's page header above the report, "n/m ページ" below it.
    void OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnEndPrinting(platform::ui::PrintInfo& info) override;

    int CurrentCurve() const { return currentCurve_; }
    platform::ui::Size ClientSize() const { return clientSize_; }
    platform::ui::Size Unit() const { return unit_; }

    int PositionToX(int position) const;
    int ValueToY(double value) const;
    // The value grid's step for a value range: a third of it rounded down to 1, 2 or 5 times a
    // power of ten; 1 for an empty range.
    static double NiceStep(double minValue, double maxValue);

private:
    void Measure(platform::ui::Canvas& canvas);
    void SelectPen(platform::ui::Canvas& canvas, int index, bool printing, int widthFactor = 1) const;
    void DrawDateGrid(platform::ui::Canvas& canvas, const platform::ui::Rect& plot) const;
    void DrawValueGrid(platform::ui::Canvas& canvas, const platform::ui::Rect& plot) const;
    void DrawCurves(platform::ui::Canvas& canvas) const;
    void DrawStatistics(platform::ui::Canvas& canvas) const;

    const ProfitCurveDoc& doc_;
    const ProfitCurvePens& pens_;
    DateOfPosition date_;
    int currentCurve_ = 0;
    platform::ui::Size clientSize_;
    platform::ui::Size unit_;
    platform::ui::Size savedClientSize_;
    platform::ui::Size savedUnit_;
    // While printing: the height of the header's band and of the page number's, and the page's.
    int printBand_ = 0;
    int printPageHeight_ = 0;
};

} // namespace chart
