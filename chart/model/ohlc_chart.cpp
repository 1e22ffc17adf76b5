#include "model/ohlc_chart.h"

#include <ledra/stock.h>

#include <algorithm>
#include <cmath>
#include <ios>

namespace chart {

using platform::ui::BlendMode;
using platform::ui::StockObject;

void OHLCChart::BeginDraw(platform::ui::Canvas&, int, int) {
    std::fill(std::begin(boundaries_), std::end(boundaries_), 0.0f);
    std::fill(std::begin(volumes_), std::end(volumes_), 0.0f);
    largestVolume_ = 0;
    float minimum = static_cast<float>(pane->GetMinimum());
    float maximum = static_cast<float>(pane->GetMaximum());
    int n = pane->IsLogarithmic() ? ledra::Stock::logarithmic_grids(boundaries_, 74, minimum, maximum, 1.0f, false)
                                  : ledra::Stock::proportional_grids(boundaries_, 74, minimum, maximum, false);
    // At most 73 grid values, so that the maximum and the buckets always fit.
    n = std::clamp(n, 0, MaxBoundaries - 2);
    boundaries_[n] = maximum;
    boundaryCount_ = n + 1;
    firstCountedColumn_ = pane->GetEndColumn() - preferences_.MaxHistogramTerm();
}

void OHLCChart::Draw(platform::ui::Canvas& dc, int column, int x) {
    double open, high, low, close, volume;
    if (!GetOHLCV(open, high, low, close, volume, column)) return;
    DrawGlyph(dc, x, open, high, low, close);
    if (column < firstCountedColumn_) return;
    int bucket = boundaryCount_ - 1;
    for (int i = 1; i < boundaryCount_; ++i) {
        if (boundaries_[i] > close) {
            bucket = i - 1;
            break;
        }
    }
    if (bucket < 0) return;
    float& sum = volumes_[bucket];
    sum += volume == 0 ? 1.0f : static_cast<float>(volume);
    if (sum > largestVolume_) largestVolume_ = sum;
}

void OHLCChart::EndDraw(platform::ui::Canvas& dc, int, int x) {
    if (largestVolume_ == 0) return;
    int w = pane->GetScaleWidth();
    int xa = x + GetColumnWidth() + 1;
    int xr = xa + w + 1;
    std::optional<platform::ui::Rect> clip = dc.clip();
    dc.set_clip(std::nullopt);
    dc.select_stock(StockObject::LightGrayBrush);
    dc.select_stock(StockObject::BlackPen);
    dc.line({xr, ValueToY(boundaries_[0])}, {xr, ValueToY(boundaries_[boundaryCount_ - 1])});
    dc.select_stock(StockObject::NullPen);
    dc.set_blend(BlendMode::NotXorPen);
    for (int i = 0; i + 1 < boundaryCount_; ++i) {
        double share = static_cast<double>(w) * (largestVolume_ - volumes_[i]) / largestVolume_;
        int left = xa + static_cast<int>(std::floor(share));
        const platform::ui::Rect block{left, ValueToY(boundaries_[i + 1]), xr + 1, ValueToY(boundaries_[i]) + 1};
        dc.rectangle(block);
        if (block.left < block.right) pane->MarkScaleStrip(block);
    }
    dc.set_blend(BlendMode::Copy);
    dc.set_clip(clip);
}

void OHLCChart::WriteValue(std::ostream& out, int column) {
    double open, high, low, close, volume;
    if (!IsBuilt() || !GetOHLCV(open, high, low, close, volume, column)) {
        out << '*';
        return;
    }
    int base = pane ? pane->GetBaseColumn() : -1;
    if (base >= 0) {
        double baseOpen, baseHigh, baseLow, baseClose, baseVolume;
        if (!GetOHLCV(baseOpen, baseHigh, baseLow, baseClose, baseVolume, base)) {
            out << '*';
            return;
        }
        out << close - baseClose;
        return;
    }
    for (double price : {open, high, low, close}) {
        if (price >= 100000) {
            // Truncated in double and written without a point: no int conversion.
            std::ios::fmtflags flags = out.flags();
            std::streamsize precision = out.precision();
            out.setf(std::ios::fixed, std::ios::floatfield);
            out.precision(0);
            out << std::trunc(price);
            out.flags(flags);
            out.precision(precision);
        } else {
            out << price;
        }
        out << ' ';
    }
}

void OHLCCandleChart::DrawGlyph(platform::ui::Canvas& dc, int x, double open, double high, double low, double close) {
    double top = std::max(open, close);
    double bottom = std::min(open, close);
    int w = GetColumnWidth();
    int cx = x + w / 2;
    int h = (3 * w) / 8;
    int yTop = ValueToY(top);
    int yBottom = ValueToY(bottom);
    if (close > open) {
        std::optional<platform::ui::Colorref> brush = dc.brush();
        dc.select_stock(StockObject::WhiteBrush);
        dc.rectangle({cx - h, yTop, cx + h + 1, yBottom + 1});
        dc.set_brush(brush);
    } else {
        dc.rectangle({cx - h, yTop, cx + h + 1, yBottom + 1});
    }
    if (high > top) dc.line({cx, ValueToY(high)}, {cx, yTop});
    if (low < bottom) dc.line({cx, ValueToY(low)}, {cx, yBottom});
}

void OHLCBarChart::DrawGlyph(platform::ui::Canvas& dc, int x, double open, double high, double low, double close) {
    int w = GetColumnWidth();
    int cx = x + w / 2;
    int e = w / 8;
    int q = w / 4;
    int left = e > 0 ? cx - e : cx;
    int right = e > 0 ? cx + e : cx + 1;
    dc.rectangle({left, ValueToY(high), right, ValueToY(low) + 1});
    int yOpen = ValueToY(open);
    // Below a column width of 4 the open tick is empty and the close tick one pixel.
    if (q > 0) dc.line({left - q, yOpen}, {left, yOpen});
    if (q == 0) q = 1;
    int yClose = ValueToY(close);
    dc.line({right + q - 1, yClose}, {right - 1, yClose});
}

} // namespace chart
