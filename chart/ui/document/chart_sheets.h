#pragma once
// The chart document's two property sheets on the toolkit: "新規チャート" with the step page and
// "銘柄選択" with the instrument and colour pages. The pages come through ChartSheetPages, which
// the charting shell implements (tests use stand-ins).
#include "model/chart_doc.h"
#include "selection/color_selection_page.h"
#include "selection/name_selection_page.h"
#include "selection/name_selection_page_window.h"

#include <platform/ui/property_sheet.h>

#include <functional>
#include <memory>

namespace chart::document {

class ChartSheetPages {
public:
    virtual ~ChartSheetPages() = default;
    // The step page for a new chart; the sheet's window owns it.
    virtual platform::ui::PropertyPage* CreateStepPage() = 0;
    // Its choice after OK: the step, and whether the user chose not to be asked again.
    virtual int ChosenStep(platform::ui::PropertyPage& page) = 0;
    virtual bool ChosenNoAskAgain(platform::ui::PropertyPage& page) = 0;
    // The instrument page's rules for a chart of the step.
    virtual std::unique_ptr<selection::NameSelectionPage> CreateNamePage(int step) = 0;
};

// How a sheet runs: its modal loop in the program; tests drive it and return the button.
using SheetRunner = std::function<int(platform::ui::PropertySheet& sheet)>;
int RunModal(platform::ui::PropertySheet& sheet);

// "新規チャート": false on Cancel.
bool AskChartStep(wxWindow* parent, ChartSheetPages& pages, int& step, bool& noAskAgain,
                  const SheetRunner& run = RunModal);

// "銘柄選択", kept from its first showing to the end of one series question, so that the pages
// keep what the user chose and a removed colour page keeps its pens.
class SeriesSheet {
public:
    SeriesSheet(wxWindow* parent, ChartSheetPages& pages, SheetRunner run = RunModal);
    ~SeriesSheet();
    SeriesSheet(const SeriesSheet&) = delete;
    SeriesSheet& operator=(const SeriesSheet&) = delete;

    // Shows the sheet with the choice's presets; on OK the pages' values go back into it.
    bool Show(SeriesSheetChoice& choice, int step);
    platform::ui::PropertySheet* sheet() const { return sheet_; }

private:
    void Create(int step);

    wxWindow* parent_;
    ChartSheetPages& pages_;
    SheetRunner run_;
    std::unique_ptr<selection::NameSelectionPage> namePage_;
    platform::ui::PropertySheet* sheet_ = nullptr;
    selection::NameSelectionPageWindow* nameWindow_ = nullptr;
    selection::ColorSelectionPage* colourPage_ = nullptr;
    bool colourInBook_ = false;
};

} // namespace chart::document
