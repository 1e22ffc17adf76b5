/*
 * Runs batches over many codes as documents: a scan for signals on one date, a search for the best
 * steps, and a list of one day's prices. In each, OpenWithValue asks the user for the date or
 * options and gives 0 when declined; it has to come before OnInitialFill, which runs the batch
 * with what was stored. EndBatchView then keeps the view or closes it. Later actions on a line
 * open its code, or in the optimiser offer to set the step found.
 */
#include "stock/docs/stock_batch_docs.h"

#include "core/data/string_table.h"
#include "core/docs/text_sink.h"
#include "stock/data/stock_code_tables.h"
#include "stock/data/stock_strings.h"
#include "stock/docs/stock_batches.h"
#include "stock/docs/stock_daily_list.h"
#include "stock/docs/stock_document_host.h"
#include "stock/docs/stock_documents.h"

#include <ledra/stock.h>

namespace morvid::stock {

OptimizerOptions RunOptions(const morvid::OptimizeOptions& options) {
    OptimizerOptions run;
    // The limits are unsigned in the dialog's options but int in the run: 3000000000 is held at
    // 2147483647 instead of turning negative in the cast.
    run.from = static_cast<int>(std::min<std::uint32_t>(options.lowest_n, INT32_MAX));
    run.to = static_cast<int>(std::min<std::uint32_t>(options.highest_n, INT32_MAX));
    run.interval = options.n_increment;
    run.years = options.years;
    run.taxMethod = options.tax_method;
    return run;
}

// Asks for the options of a run over one code and hands them to the overload that takes
// OptimizerOptions. When the dialog is declined the result is false and the record is untouched.
bool OptimizeCodeKizami(StockDocumentHost& host, const std::string& code, PKizami& record) {
    morvid::OptimizeOptions options;
    if (!host.OptimizerInfo(options, 1)) return false;
    morvid::WaitCursor wait(host);
    return OptimizeCodeKizami(code, record, RunOptions(options));
}

namespace {

bool Confirmed(morvid::DocumentHost& host, const std::string& question) {
    return host.Box(question, platform::MbButtons::YesNo, platform::MbIcon::Warning, 1) == platform::MbAnswer::Yes;
}

// Ends a batch view: the first line pending after a completed run, else an empty, closed view.
bool EndBatchView(morvid::DocumentHost& host, morvid::TextSink* view, int result) {
    if (result == 1) {
        view->SetPendingLine(0);
        return true;
    }
    view->Clear();
    // The close is posted rather than carried out here because the calling OnInitialFill still
    // works on its document after this returns.
    host.PostCommand(view, morvid::ID_FILE_CLOSE);
    return false;
}

} // namespace

// The scan.

StockBatchPositionDoc::StockBatchPositionDoc(StockDocumentHost& host) : CBaseDocument(host), stock_host_(host) {
    kind = morvid::DOC_BATCH_SIGNALS;
}

int StockBatchPositionDoc::OpenWithValue(std::int32_t command, morvid::PContext*) {
    open_value = command;
    if (command != COMMAND_SCAN_FAVOURITES && command != COMMAND_SCAN_ALL) {
        title_.clear();
        return 1;
    }
    const bool favourites = command == COMMAND_SCAN_FAVOURITES;
    const ledra::Date last = ledra::Stock::latest_date();
    date_ = host_.AskDate(
        ledra::Stock::earliest_date(), last, last,
        std::string(morvid::LoadString(favourites ? IDS_FAVOURITES_DATE_TITLE : IDS_ALL_CODES_DATE_TITLE)));
    // Declining the date, or the question below, gives 0 before any title is set.
    if (!date_) return 0;
    // Only the run over all codes takes long enough to ask first.
    if (!favourites && !Confirmed(host_, std::string(LoadStockString(IDS_LONG_RUN)))) return 0;
    title_ = ScanTitle(command, date_);
    return 1;
}

void StockBatchPositionDoc::OnInitialFill(morvid::TextSink* view) {
    if (!view) return;
    view->Clear();
    StockRevealer revealer(stock_host_);
    const int selection = open_value == COMMAND_SCAN_FAVOURITES ? SELECT_FAVOURITES : SELECT_ALL_CODES;
    const int result = revealer.RunForDate(view, date_, selection, title_);
    scan_lines_ = static_cast<int>(revealer.lines().size());
    if (result == 1 && view->GetLineCount() == 0)
        view->AppendText(std::string(morvid::LoadString(morvid::IDS_NO_SIGNALS)), 0);
    // A run that did not complete leaves a cleared view, so no line may count as a scan line any
    // more.
    if (!EndBatchView(host_, view, result)) scan_lines_ = 0;
}

void StockBatchPositionDoc::OnLineAction(morvid::TextSink* view, int line) {
    // The "no signal" line names no code.
    if (!view || line < 0 || line >= scan_lines_) return;
    const std::string code = CodeOfScanLine(view->GetLineText(line));
    if (!code.empty()) stock_host_.OpenCode(0, code);
}

std::string StockBatchPositionDoc::GetDefaultFileName() {
    return ScanFileName(date_);
}

void StockBatchPositionDoc::PrepareContextMenu(morvid::TextSink* view, std::vector<int>& menu) {
    // This command needs a selected line; the ones below are taken out whatever the selection.
    if (!view || !view->AnyLineSelected()) RemoveCommand(menu, morvid::ID_MORVID);
    for (int id : {morvid::ID_SET_SELECTED, morvid::ID_SET_ALL, morvid::ID_REPORT, morvid::ID_OTHER_STEP,
                   morvid::ID_CANDLE, morvid::ID_SHEET})
        RemoveCommand(menu, id);
    RemoveStockPeriodCommands(menu);
}

// The optimiser.

StockBatchOptimizeDoc::StockBatchOptimizeDoc(StockDocumentHost& host)
    : CBaseDocument(host), stock_host_(host), code_table_(host.settings().CodeTable()) {
    kind = morvid::DOC_BATCH_OPTIMISER;
}

int StockBatchOptimizeDoc::OpenWithValue(std::int32_t command, morvid::PContext*) {
    open_value = command;
    if (command != COMMAND_OPTIMISE_FAVOURITES && command != COMMAND_OPTIMISE_ALL) {
        title_.clear();
        return 1;
    }
    const bool favourites = command == COMMAND_OPTIMISE_FAVOURITES;
    // The dialog is told how many codes the run will cover: the favourites, or every code of the
    // spot kind.
    const int count = static_cast<int>(favourites ? stock_host_.settings().Favourites().size()
                                                  : code_table_->CollectCodes(morvid::CODE_KIND_SPOT).size());
    if (!host_.OptimizerInfo(options, count)) return 0;
    // Unlike the scan, both selections ask first here, each with its own question.
    if (!Confirmed(host_, std::string(morvid::LoadString(favourites ? morvid::IDS_LONG_RUN_QUESTION
                                                                    : morvid::IDS_VERY_LONG_RUN_QUESTION))))
        return 0;
    title_ = morvid::LoadString(favourites ? morvid::IDS_OPTIMIZE_FAVOURITES_TITLE : morvid::IDS_OPTIMIZE_ALL_TITLE);
    return 1;
}

void StockBatchOptimizeDoc::OnInitialFill(morvid::TextSink* view) {
    if (!view) return;
    view->SetHeaderText(std::string(LoadStockString(IDS_OPTIMISER_HEADER)));
    // The lists below run in parallel, one entry for each of the four columns.
    view->SetColumnWidths({2, 16, 12, 16});
    view->SetBodyAlignments({0, 0, 2, 2});
    view->SetHeaderAlignments({0, 1, 1, 1});
    view->Clear();
    StockOptimizerBatch optimizer(stock_host_, RunOptions(options));
    optimizer.SetTitle(title_);
    const int result =
        optimizer.Execute(view, open_value == COMMAND_OPTIMISE_FAVOURITES ? SELECT_FAVOURITES : SELECT_ALL_CODES);
    // Results are taken over only from a completed run. After any other the view is empty, so
    // CanCloseFrame finds no unmarked line and lets the posted close through without a question.
    if (EndBatchView(host_, view, result)) best_steps_ = optimizer.results();
}

// Reads a line's state back from its text: the code comes back only when the run found a step for
// it, else empty. The mark is reported separately, so a caller must test both to find a step still
// to be set.
std::string StockBatchOptimizeDoc::ResultCode(int line, bool& marked) const {
    marked = false;
    if (!view_ || line < 0 || line >= view_->GetLineCount()) return {};
    const std::string text = view_->GetLineText(line);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    marked = text.rfind(OptimizerResults::MARK, 0) == 0;
    std::string code = CodeOfOptimizerLine(text);
    return best_steps_.count(code) ? code : std::string();
}

void StockBatchOptimizeDoc::OnLineAction(morvid::TextSink* view, int line) {
    if (!view || line < 0 || line >= view->GetLineCount()) return;
    bool marked = false;
    const std::string code = ResultCode(line, marked);
    // A written line, or one without a result, opens its chart.
    if (marked || code.empty()) {
        stock_host_.OpenCode(0, CodeOfOptimizerLine(view->GetLineText(line)));
        return;
    }
    // The lookup cannot fail, since ResultCode gives only codes that best_steps_ holds.
    const std::int32_t n = best_steps_.at(code);
    const std::string question = morvid::FormatText(morvid::LoadString(morvid::IDS_SET_VARIABLE_STEP_QUESTION),
                                                    code_table_->FormatCodeLabel(code).c_str(), static_cast<int>(n));
    if (host_.Box(question, platform::MbButtons::YesNo, platform::MbIcon::Question) != platform::MbAnswer::Yes) return;
    ApplyStep(stock_host_.settings(), code, n);
    // The mark in the text is the document's only record that the step was set. ResultCode finds
    // it later, so the line is no longer counted or applied, and the next action on it opens the
    // chart.
    view->SetLineText(line, OptimizerResults::MARK + view->GetLineText(line));
}

// Has to pass over the same lines as ApplyLines, because the commands and the closing question
// rely on this count. Of five lines with results, two of them marked, it gives 3.
int StockBatchOptimizeDoc::CountUnmarked(bool selectedOnly) const {
    int count = 0;
    for (int i = 0; view_ && i < view_->GetLineCount(); ++i) {
        if (selectedOnly && !view_->IsLineSelected(i)) continue;
        bool marked = false;
        if (!ResultCode(i, marked).empty() && !marked) ++count;
    }
    return count;
}

int StockBatchOptimizeDoc::ApplyLines(bool selectedOnly) {
    int count = 0;
    for (int i = 0; view_ && i < view_->GetLineCount(); ++i) {
        if (selectedOnly && !view_->IsLineSelected(i)) continue;
        bool marked = false;
        const std::string code = ResultCode(i, marked);
        // Skipping marked lines keeps a second run from setting a step again or putting a second
        // mark before the text.
        if (code.empty() || marked) continue;
        ApplyStep(stock_host_.settings(), code, best_steps_.at(code));
        view_->SetLineText(i, OptimizerResults::MARK + view_->GetLineText(i));
        ++count;
    }
    return count;
}

bool StockBatchOptimizeDoc::OnCommand(int id) {
    switch (id) {
    case morvid::ID_SET_SELECTED:
    case morvid::ID_SET_ALL: {
        const int count = ApplyLines(id == morvid::ID_SET_SELECTED);
        // Without a newly set step no message appears, but the command still counts as handled.
        if (count > 0)
            host_.Box(
                morvid::FormatText(morvid::LoadString(id == morvid::ID_SET_SELECTED ? morvid::IDS_SELECTED_STEPS_APPLIED
                                                                                    : morvid::IDS_STEPS_APPLIED),
                                   count));
        return true;
    }
    case morvid::ID_MORVID:
        // Opens every marked line, selected or not; the code is taken from the text, as ResultCode
        // is called for the mark alone.
        for (int i = 0; view_ && i < view_->GetLineCount(); ++i) {
            bool marked = false;
            ResultCode(i, marked);
            if (marked) stock_host_.OpenCode(0, CodeOfOptimizerLine(view_->GetLineText(i)));
        }
        return true;
    default:
        return CBaseDocument::OnCommand(id);
    }
}

bool StockBatchOptimizeDoc::IsCommandEnabled(int id) {
    switch (id) {
    case morvid::ID_SET_SELECTED:
        return CountUnmarked(true) > 0;
    case morvid::ID_SET_ALL:
        return CountUnmarked(false) > 0;
    case morvid::ID_MORVID:
        // One marked line is enough, so the search stops at the first.
        for (int i = 0; view_ && i < view_->GetLineCount(); ++i) {
            bool marked = false;
            ResultCode(i, marked);
            if (marked) return true;
        }
        return false;
    default:
        return CBaseDocument::IsCommandEnabled(id);
    }
}

void StockBatchOptimizeDoc::PrepareContextMenu(morvid::TextSink*, std::vector<int>& menu) {
    if (!IsCommandEnabled(morvid::ID_SET_SELECTED)) RemoveCommand(menu, morvid::ID_SET_SELECTED);
    if (!IsCommandEnabled(morvid::ID_SET_ALL)) RemoveCommand(menu, morvid::ID_SET_ALL);
    // ID_MORVID leaves the context menu only; OnCommand still carries it out.
    for (int id : {morvid::ID_REPORT, morvid::ID_MORVID, morvid::ID_OTHER_STEP, morvid::ID_CANDLE, morvid::ID_SHEET})
        RemoveCommand(menu, id);
    RemoveStockPeriodCommands(menu);
}

// Never keeps the frame open: the answer only decides whether the remaining steps are set before
// closing.
bool StockBatchOptimizeDoc::CanCloseFrame() {
    const int unmarked = CountUnmarked(false);
    if (unmarked == 0) return true;
    if (host_.Box(morvid::FormatText(morvid::LoadString(morvid::IDS_SET_UNSET_STEPS_QUESTION), unmarked),
                  platform::MbButtons::YesNo, platform::MbIcon::Question) != platform::MbAnswer::Yes)
        return true;
    // ApplyLines runs while the message is being built, so the steps are already set when the box
    // appears, and the number shown is that of the lines really changed.
    host_.Box(morvid::FormatText(morvid::LoadString(morvid::IDS_STEPS_APPLIED), ApplyLines(false)));
    return true;
}

// The daily list.

StockAllListHiashiDoc::StockAllListHiashiDoc(StockDocumentHost& host) : CBaseDocument(host), stock_host_(host) {
    kind = morvid::DOC_ALL_CODES;
}

int StockAllListHiashiDoc::OpenWithValue(std::int32_t source, morvid::PContext*) {
    open_value = source;
    // Source 1 means the favourites; any other value lists all codes, and OnInitialFill makes the
    // same choice.
    const bool favourites = source == 1;
    const ledra::Date last = ledra::Stock::latest_date();
    date_ = host_.AskDate(ledra::Stock::earliest_date(), last, last,
                          favourites ? std::string(LoadStockString(IDS_FAVOURITES_DAILY)) : std::string());
    if (!date_) return 0;
    title_ = DailyListTitle(date_);
    return 1;
}

void StockAllListHiashiDoc::OnInitialFill(morvid::TextSink* view) {
    if (!view) return;
    view->Clear();
    StockAllListInitializer initializer(stock_host_);
    const int result = initializer.Execute(view, open_value == 1 ? 1 : 0, date_);
    // Kept by row, so that OnLineAction finds a row's code by its index and need not read it from
    // the text.
    row_codes_ = initializer.row_codes();
    if (EndBatchView(host_, view, result)) {
        view->SetHeaderText(DailyListHeader());
        std::vector<int> widths = {FIRST_COLUMN_WIDTH};
        view->SetColumnWidths(widths);
    }
}

void StockAllListHiashiDoc::OnLineAction(morvid::TextSink*, int row) {
    // The range check also covers a row without an entry in row_codes_, which then does nothing.
    if (row >= 0 && row < static_cast<int>(row_codes_.size()))
        stock_host_.OpenCode(0, row_codes_[static_cast<std::size_t>(row)]);
}

std::string StockAllListHiashiDoc::GetDefaultFileName() {
    return DailyListFileName(date_);
}

void StockAllListHiashiDoc::PrepareContextMenu(morvid::TextSink*, std::vector<int>& menu) {
    for (int id : {morvid::ID_SET_SELECTED, morvid::ID_SET_ALL, morvid::ID_REPORT, morvid::ID_OTHER_STEP,
                   morvid::ID_CANDLE, morvid::ID_SHEET})
        RemoveCommand(menu, id);
    RemoveStockPeriodCommands(menu);
}

// Passes a chosen batch command on to the host. Scans and optimiser runs open a document with the
// command as its value, by which OpenWithValue tells favourites from all codes. The reset acts at
// once on the settings without asking here, and any other result does nothing.
void RunStockBatchCommand(StockDocumentHost& host, int result) {
    switch (result) {
    case COMMAND_SCAN_FAVOURITES:
    case COMMAND_SCAN_ALL:
        host.OpenDocument(5, result, nullptr);
        break;
    case COMMAND_OPTIMISE_FAVOURITES:
    case COMMAND_OPTIMISE_ALL:
        host.OpenDocument(6, result, nullptr);
        break;
    case COMMAND_RESET_STEPS:
        host.settings().ResetAllKizami();
        break;
    default:
        break;
    }
}

} // namespace morvid::stock
