/*
 * Runs the chart document's two property sheets and moves values between their pages and the
 * caller's variables. Values are copied back only after the runner returns wxID_OK, so a cancelled
 * sheet leaves the caller's data as it was. The step sheet lives for a single call, whereas
 * SeriesSheet builds its window on the first Show, then applies presets, runs and reads the pages
 * on each showing.
 */
#include "document/chart_sheets.h"

#include <platform/ui/wx_text.h>

namespace chart::document {

int RunModal(platform::ui::PropertySheet& sheet) {
    return sheet.ShowModal();
}

bool AskChartStep(wxWindow* parent, ChartSheetPages& pages, int& step, bool& noAskAgain, const SheetRunner& run) {
    platform::ui::PropertySheet sheet(parent, platform::ui::to_wx("新規チャート"));
    platform::ui::PropertyPage* page = pages.CreateStepPage();
    sheet.AddPage(page);
    if (run(sheet) != wxID_OK) return false;
    // The page belongs to the sheet's window, so its values must be read before the local sheet
    // goes out of scope.
    step = pages.ChosenStep(*page);
    noAskAgain = pages.ChosenNoAskAgain(*page);
    return true;
}

SeriesSheet::SeriesSheet(wxWindow* parent, ChartSheetPages& pages, SheetRunner run)
    : parent_(parent), pages_(pages), run_(std::move(run)) {}

SeriesSheet::~SeriesSheet() {
    // The sheet's window owns the page windows; the page rules outlive them.
    delete sheet_;
}

void SeriesSheet::Create(int step) {
    // Made first because the page window below takes a reference to it.
    namePage_ = pages_.CreateNamePage(step);
    sheet_ = new platform::ui::PropertySheet(parent_, platform::ui::to_wx("銘柄選択"));
    nameWindow_ = new selection::NameSelectionPageWindow(*namePage_);
    colourPage_ = new selection::ColorSelectionPage();
    sheet_->AddPage(nameWindow_);
    sheet_->AddPage(colourPage_);
    colourInBook_ = true;
}

bool SeriesSheet::Show(SeriesSheetChoice& choice, int step) {
    // The step counts on the first showing; later calls reuse the page made then, whatever step
    // they pass.
    if (!sheet_) Create(step);
    selection::NameSelectionPage& page = *namePage_;
    if (choice.presetInstrument) {
        CopyInstrument(choice.instrument, page);
        for (int k = 0; k < 3; ++k)
            page.parameters[k] = choice.parameters[k];
        // For a second instrument the indicator is left alone. Otherwise a negative id selects a
        // user class by progId, and an id such as 46 is used directly as the index.
        if (!choice.secondInstrument) {
            if (choice.id < 0)
                page.indicator().SelectUserClass(choice.progId.c_str());
            else
                page.indicator().SetIndex(choice.id);
        }
    }
    if (choice.presetColours) {
        colourPage_->screenAutomatic = choice.screenAutomatic;
        colourPage_->screenColour = choice.screenColour;
        colourPage_->screenWidth = choice.screenWidth;
        colourPage_->printAutomatic = choice.printAutomatic;
        colourPage_->printColour = choice.printColour;
        colourPage_->printWidth = choice.printWidth;
    }
    page.secondInstrument = choice.secondInstrument;
    // The flag prevents a second removal. Nothing here puts the page back, so it stays out for the
    // rest of this sheet's life, but colourPage_ is still read after OK.
    if (!choice.colourPage && colourInBook_) {
        sheet_->RemovePage(colourPage_);
        colourInBook_ = false;
    }
    // An earlier showing may have ended on the colour page.
    sheet_->SetActivePage(0);
    if (run_(*sheet_) != wxID_OK) return false;

    CopyInstrument(page, choice.instrument);
    for (int k = 0; k < 3; ++k)
        choice.parameters[k] = page.parameters[k];
    choice.id = page.indicator().GetIndex();
    // A built-in indicator clears progId, so no class name from an earlier choice remains beside a
    // non-negative id.
    choice.progId = choice.id < 0 ? page.indicator().GetUserClassName() : std::string();
    // The colour page's values stay what the user chose first, shown again or not.
    choice.screenAutomatic = colourPage_->screenAutomatic;
    choice.screenColour = colourPage_->screenColour;
    choice.screenWidth = colourPage_->screenWidth;
    choice.printAutomatic = colourPage_->printAutomatic;
    choice.printColour = colourPage_->printColour;
    choice.printWidth = colourPage_->printWidth;
    return true;
}

} // namespace chart::document
