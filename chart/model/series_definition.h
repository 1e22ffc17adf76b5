#pragma once
// What one chart series shows and how: the instrument (two for a spread), the indicator with its
// three parameters, visibility, the screen and print pens, and two texts. Chart files store the
// 104-byte fixed part followed by the texts.
#include "model/archive.h"

#include <ledra/date.h>
#include <ledra/stock_code.h>

#include <cstdint>
#include <string>

namespace chart {

// The time frame of a chart: what one column stands for. Files, the profile's "ChartStep" and the
// step units of the catalogue's captions (3 to 5 name no step) use these values.
enum ChartStep : int { DailyStep = 0, WeeklyStep = 1, MonthlyStep = 2, YearlyStep = 6 };

// What an instrument is, as records store it and the instrument page's radio buttons list it.
enum InstrumentKind : std::int8_t {
    KindSpot = 0,
    KindFutures = 1, // one contract
    KindFront = 2,   // continuous futures, front month
    KindBack = 3,    // continuous futures, back month
    KindCall = 4,
    KindPut = 5,
};

// One 20-byte instrument group of the record.
struct SeriesInstrument {
    ledra::StockCode code;       // NUL-padded
    std::int8_t kind = KindSpot; // an InstrumentKind
    unsigned char market = 0;    // market letter, 0 for none
    ledra::Date delivery;
    float strike = 0; // negative for a call, positive for a put, 0 for none

    SeriesInstrument() { clear(); }
    void clear();
};

// Copies what names an instrument (code, kind, market letter, delivery, strike) between the records
// that carry it: series instruments, the instrument pages, name-group entries.
template <class From, class To> void CopyInstrument(const From& from, To& to) {
    to.code = from.code;
    to.kind = static_cast<decltype(to.kind)>(from.kind);
    to.market = from.market;
    to.delivery = from.delivery;
    to.strike = from.strike;
}

class SeriesDefinition {
public:
    static constexpr int RecordSize = 104;
    // A colour of -1: the view's default pen for the series' place in its pane.
    static constexpr std::uint32_t AutomaticColor = 0xFFFFFFFF;

    // In format versions 2 and 3 the chart step; written as 0 and not used by the chart.
    std::int32_t leading = 0;
    SeriesInstrument instrument;
    SeriesInstrument second; // spread ids only
    double p1 = 0;
    double p2 = 0;
    double p3 = 0;
    // 0 to IndicatorCount - 1 a row of the catalogue; negative: the user indicator named by progId.
    std::int32_t id = 0;
    bool visible = true;
    std::int32_t screen_pen_style = 0;
    std::int32_t screen_pen_width = 1;
    std::uint32_t screen_color = AutomaticColor;
    std::int32_t print_pen_style = 0;
    std::int32_t print_pen_width = 1;
    std::uint32_t print_color = AutomaticColor;

    std::string progId;
    // Empty: the series generates its title when it is built.
    std::string title;

    // All zero, visible, pen widths 1, colours automatic, no texts (also what a new definition holds).
    void Reset();

    // The fixed part, field by field: padding and reserved bytes are written as 0 and never read.
    void write_record(Archive& ar) const;
    void read_record(Archive& ar);
};

} // namespace chart
