/*
 * Answers a chart frame's requests by passing them to its document, the application object or the
 * stock name database. The state it keeps for itself concerns stock replacement: AskReplacement
 * runs the sheet, and a following IsStockAvailable records in retry_ whether the next question
 * reopens that sheet or starts with a new one.
 */
#include "frame/chart_document_services.h"

#include "frame/replace_stock_sheet.h"
#include "shell/lumet_app.h"

#include <ledra/stock.h>
#include <ledra/stock_names.h>
#include <platform/message_box.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/wx_text.h>

namespace chart {

ChartDocumentServices::ChartDocumentServices(document::ChartDocument& document, wxWindow* parent)
    : document_(document), parent_(parent), profile_(LumetApp::get().profile()) {}

std::unique_ptr<ChartSeries> ChartDocumentServices::CreateSeries(const SeriesDefinition& definition) {
    return document_.doc().CreateSeries(definition);
}

std::unique_ptr<ChartSeries> ChartDocumentServices::AskSeries(ChartSeries* from) {
    return document_.doc().AskSeries(from);
}

void ChartDocumentServices::UpdateAllViews(long hint) {
    platform::ui::update_all_views(document_, nullptr, hint);
}

void ChartDocumentServices::SetChartTitle(const ledra::StockCode& code, const char* name) {
    document_.doc().SetChartTitle(code, name);
}

bool ChartDocumentServices::GetStockName(const ledra::StockCode& code, std::string& name) {
    const ledra::StockNameRec* record = ledra::Stock::namerec(code);
    // An unknown code leaves name unchanged.
    if (!record) return false;
    // The length is bounded by the field's size because a completely filled field may have no
    // terminating null.
    name.assign(record->name, strnlen(record->name, sizeof record->name));
    return true;
}

void ChartDocumentServices::ShowMessage(const std::string& text, const char* caption) {
    // A null caption falls back to the application's display name, which needs wxTheApp to exist.
    platform::message_box(text, caption ? caption : platform::ui::from_wx(wxTheApp->GetAppDisplayName()),
                          platform::MbButtons::Ok, platform::MbIcon::Warning);
}

bool ChartDocumentServices::GetReplaceName() {
    return LumetApp::get().GetReplaceName();
}
bool ChartDocumentServices::GetReplaceNameWithCode() {
    return LumetApp::get().GetReplaceNameWithCode();
}
bool ChartDocumentServices::GetConfirmFailedReplacement() {
    return LumetApp::get().GetConfirmFailedReplacement();
}

WindowList<ChartFrameWindow>* ChartDocumentServices::ChartFrames() {
    return &LumetApp::get().chart_frames();
}

NameGroupWindow* ChartDocumentServices::CurrentNameGroup() {
    return LumetApp::get().current_name_group();
}

bool ChartDocumentServices::AskReplacement(SeriesInstrument& old, SeriesInstrument& replacement) {
    // The first call builds a sheet from old. After a failed check the same sheet returns with its
    // entries and old is not read; after a successful one a new sheet is built.
    if (!sheet_ || !retry_)
        sheet_ = std::make_unique<ReplaceStockSheet>(LumetApp::get().profile(), document_.doc().step(), old);
    // Cleared before the sheet runs, so a Cancel, with no check after it, also makes the next
    // question start afresh.
    retry_ = false;
    if (!sheet_->Run(parent_)) return false;
    // Both arguments are results: old is replaced by what the sheet holds, and neither changes on
    // Cancel.
    old = sheet_->Old();
    replacement = sheet_->Replacement();
    return true;
}

bool ChartDocumentServices::IsStockAvailable(const SeriesInstrument&) {
    // The argument is not used; the sheet judges its own replacement. Having no sheet counts as
    // unavailable.
    retry_ = !sheet_ || !sheet_->IsReplacementAvailable();
    return !retry_;
}

} // namespace chart
