/*
 * Looks up a chart pen by slot number and reads its stored screen and print lines from the
 * profile. SlotOf maps the number to a table row, which supplies the profile key and the defaults;
 * ReadChartPen parses the stored text, fills in defaults where needed and returns the line for the
 * wanted output. Reading can therefore also write to the profile.
 */
#include "view/chart_pens.h"

#include "common/chart_pens/chart_pen_values.h"

namespace chart {

namespace {

using common::ChartPenLine;
using common::ChartPenValue;

// The charting program's own defaults (the other programs' differ).
struct PenSlot {
    int index;
    const char* key;
    ChartPenValue defaults;
};

constexpr platform::ui::Colorref Rgb(int r, int g, int b) {
    return platform::ui::rgb(r, g, b);
}

const PenSlot penSlots[] = {
    {CursorPen, "CursorPen", {{0, 1, Rgb(192, 192, 192)}, {5, 1, Rgb(192, 192, 192)}}},
    {LabelPen, "LabelPen", {{0, 1, Rgb(0, 0, 0)}, {0, 1, Rgb(0, 0, 0)}}},
    {ScalePen, "ScalePen", {{0, 1, Rgb(128, 255, 255)}, {2, 1, Rgb(0, 128, 255)}}},
    {AxisPen, "AxisPen", {{0, 1, Rgb(0, 0, 160)}, {0, 1, Rgb(0, 0, 160)}}},
    {0, "Series1Pen", {{0, 1, Rgb(0, 0, 0)}, {0, 2, Rgb(0, 0, 0)}}},
    {1, "Series2Pen", {{0, 1, Rgb(128, 32, 0)}, {2, 2, Rgb(128, 32, 0)}}},
    {2, "Series3Pen", {{0, 1, Rgb(224, 0, 0)}, {0, 2, Rgb(224, 0, 0)}}},
    {3, "Series4Pen", {{0, 1, Rgb(255, 96, 0)}, {0, 2, Rgb(255, 96, 0)}}},
    {4, "Series5Pen", {{0, 1, Rgb(224, 224, 0)}, {0, 2, Rgb(224, 224, 0)}}},
    {5, "Series6Pen", {{0, 1, Rgb(0, 160, 0)}, {0, 2, Rgb(0, 160, 0)}}},
    {6, "Series7Pen", {{0, 1, Rgb(0, 0, 255)}, {0, 2, Rgb(0, 0, 255)}}},
    {7, "Series8Pen", {{0, 1, Rgb(224, 0, 255)}, {0, 2, Rgb(224, 0, 255)}}},
    {8, "Series9Pen", {{0, 1, Rgb(128, 128, 128)}, {0, 2, Rgb(128, 128, 128)}}},
    {9, "Series10Pen", {{0, 1, Rgb(192, 192, 192)}, {0, 2, Rgb(192, 192, 192)}}},
};

// Series numbers wrap, so 12 becomes 2 and finds "Series3Pen". Negative numbers are looked up
// unchanged.
const PenSlot& SlotOf(int index) {
    const int slot = index >= 0 ? index % 10 : index;
    for (const PenSlot& s : penSlots) {
        if (s.index == slot) return s;
    }
    // This picks by position in the table, not by slot number, so reordering the rows changes the
    // fallback.
    return penSlots[3]; // the axis pen for slots that do not exist
}

} // namespace

SeriesPen ReadChartPen(ChartProfile* profile, int index, bool printing) {
    const PenSlot& slot = SlotOf(index);
    ChartPenValue value;
    const bool parsed = common::parse_chart_pen(profile ? profile->GetString("Chart", slot.key) : std::string(), value);
    if (!parsed || value.screen.style < 0 || value.print.style < 0) {
        // The two lines are replaced independently: a stored pair whose print line alone is
        // automatic keeps its own screen line.
        if (value.screen.style < 0) value.screen = slot.defaults.screen;
        if (value.print.style < 0) value.print = slot.defaults.print;
        // An automatic entry turns into the concrete defaults.
        if (profile) profile->WriteString("Chart", slot.key, common::format_chart_pen(value, false));
    }
    const ChartPenLine& line = printing ? value.print : value.screen;
    return {platform::ui::pen_style_of(line.style), line.width, line.colour};
}

} // namespace chart
