/*
 * Turns the stored default pens into pages and back. For each row of kDefaultPens the sheet reads
 * a text, parses it and fills a page through LoadPenPage; after OK, PenOfPage and the formatter
 * take the opposite way. Page i belongs to row i, so pages must be added in table order.
 */
#include "shell/default_pens_sheet.h"

#include "selection/color_selection_page.h"

#include <platform/ui/wx_text.h>

namespace chart {

namespace {
constexpr const char* kChartSection = "Chart";
}

const DefaultPen kDefaultPens[13] = {
    {"軸", "AxisPen"},       {"目盛り", "ScalePen"}, {"カーソル", "CursorPen"}, {"線1", "Series1Pen"},
    {"線2", "Series2Pen"},   {"線3", "Series3Pen"},  {"線4", "Series4Pen"},     {"線5", "Series5Pen"},
    {"線6", "Series6Pen"},   {"線7", "Series7Pen"},  {"線8", "Series8Pen"},     {"線9", "Series9Pen"},
    {"線10", "Series10Pen"},
};

// Screen and print follow the same rule separately. A line of style 0 and width 3 loads as chosen
// with width 3; one of style -1 loads as automatic with width 1 and colour 0, whatever else it
// holds.
void LoadPenPage(const common::ChartPenValue& stored, bool found, selection::ColorSelectionPage& page) {
    auto load = [found](const common::ChartPenLine& line, bool& automatic, int& width, selection::Colorref& colour) {
        automatic = !found || line.style < 0;
        width = automatic ? 1 : line.width;
        colour = automatic ? 0 : line.colour;
    };
    load(stored.screen, page.screenAutomatic, page.screenWidth, page.screenColour);
    load(stored.print, page.printAutomatic, page.printWidth, page.printColour);
}

// The page carries no style, so a line loaded with style 2 goes back as style 0. The width and
// colour of an automatic line are dropped.
common::ChartPenValue PenOfPage(const selection::ColorSelectionPage& page) {
    auto triple = [](bool automatic, int width, selection::Colorref colour) {
        return automatic ? common::AutomaticPenLine : common::ChartPenLine{0, width, colour};
    };
    return {triple(page.screenAutomatic, page.screenWidth, page.screenColour),
            triple(page.printAutomatic, page.printWidth, page.printColour)};
}

void ShowDefaultPensSheet(wxWindow* parent, const platform::Profile& profile,
                          const std::function<int(platform::ui::PropertySheet&)>& run) {
    auto* sheet = new platform::ui::PropertySheet(parent, platform::ui::to_wx("既定の色"));
    std::vector<selection::ColorSelectionPage*> pages;
    for (const DefaultPen& pen : kDefaultPens) {
        auto* page = new selection::ColorSelectionPage(pen.caption);
        const std::string text = profile.get_string(kChartSection, pen.entry);
        common::ChartPenValue stored;
        common::parse_chart_pen(text, stored);
        // An empty text counts as not found, and both lines then load as automatic.
        LoadPenPage(stored, !text.empty(), *page);
        sheet->AddPage(page);
        pages.push_back(page);
    }
    // Every pen is written, shown or not: the pages hold their loaded values either way.
    if (run(*sheet) == wxID_OK)
        for (std::size_t i = 0; i < pages.size(); ++i)
            profile.write_string(kChartSection, kDefaultPens[i].entry,
                                 common::format_chart_pen(PenOfPage(*pages[i]), false));
    // Deleted last, as the loop above still reads the pages added to this sheet.
    delete sheet;
}

} // namespace chart
