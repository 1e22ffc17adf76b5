/*
 * Lists a linked method document's signals as text lines and maps each line back to a chart bar.
 * Opening sets a pointer in both documents, and closing or destruction clears the method
 * document's one. Fill reads the engine's result through the method document and records each
 * line's bar in line_bars_. Status text, scrolling, the current date and related windows then go
 * through BarOfLine, so they depend on the last fill.
 */
#include "morvid_report_doc.h"

#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"

#include <cstdio>

namespace morvid {

CMorvidReportDoc::~CMorvidReportDoc() {
    // The back pointer is cleared only if it still names this report, so another report's link is
    // left intact.
    if (method_ && method_->report() == this) method_->set_report(nullptr);
}

int CMorvidReportDoc::OpenWithValue(std::int32_t value, PContext* context) {
    method_ = context ? dynamic_cast<CMorvidDoc*>(context->document) : nullptr;
    // A method document takes one report at a time: a second open returns 0 and leaves the first
    // linked.
    if (!method_ || method_->report()) return 0;
    method_->set_report(this);
    if (!CHiashiDoc::OpenWithValue(value, context)) {
        method_->set_report(nullptr);
        method_ = nullptr;
        return 0;
    }
    return DoMorvid(step_);
}

int CMorvidReportDoc::DoMorvid(const PKizami&) {
    if (!method_) return 0;
    title_ = method_->title() + std::string(LoadString(IDS_REPORT_TITLE));
    Fill(nullptr);
    return 1;
}

void CMorvidReportDoc::Fill(TextSink* view) {
    // busy_ turns a nested call into a no-op, which keeps line_bars_ and the text in step.
    if (busy_ || !method_) return;
    TextSink* target = view ? view : view_;
    busy_ = true;
    WaitCursor wait(host_);
    const int bars = method_->bar_count();
    const int n = method_->GetFrameDays();
    // Lists the last n bars: 300 bars with n = 200 start at bar 100. With n below 1 or above the
    // bar count, the list starts at bar 0.
    const int first = n < 1 || bars - n < 0 ? 0 : bars - n;
    line_bars_.clear();
    if (target) target->Clear();
    const auto& map = method_->runner().bar_map();
    const auto& texts = method_->runner().texts();
    for (int bar = first; bar < bars; ++bar) {
        const int engine_bar = bar < static_cast<int>(map.size()) ? map[bar] : -1;
        // The first bar of the range is listed even without flags; later ones need an engine bar
        // with non-zero flags.
        if (bar != first && (engine_bar < 0 || method_->runner().engine().GetFlags(engine_bar) == 0)) continue;
        const ledra::Date d = method_->dates()[bar];
        char date[32];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d  ", d.year() % 100, d.month(), d.day());
        std::string line = date;
        if (engine_bar >= 0 && engine_bar < static_cast<int>(texts.size())) line += texts[engine_bar];
        line_bars_.push_back(bar);
        if (target) target->AppendText(line, method_->GetBarState(bar) == 1 ? COLOUR_STATE_YO : COLOUR_STATE_IN);
    }
    if (target) {
        target->SetPendingLine(-1);
        if (!view) target->Refresh();
    }
    busy_ = false;
}

int CMorvidReportDoc::BarOfLine(int line) const {
    return line >= 0 && line < static_cast<int>(line_bars_.size()) ? line_bars_[line] : -1;
}

std::string CMorvidReportDoc::GetLineStatus(TextSink*, int line) {
    return method_ ? method_->RowText(BarOfLine(line)) : std::string();
}

void CMorvidReportDoc::OnLineAction(TextSink*, int line) {
    if (method_ && BarOfLine(line) >= 0) host_.ScrollToBar(*method_, BarOfLine(line));
}

void CMorvidReportDoc::GetCurrentDate(ledra::Date& date) {
    if (!method_ || !view_) return;
    const int bar = BarOfLine(view_->CurrentLine());
    if (bar >= 0) date = method_->dates()[bar];
}

CBaseDocument* CMorvidReportDoc::OpenRelatedAtCursor(int template_index, int line) {
    if (!method_) return nullptr;
    return method_->OpenRelatedAtCursor(template_index, BarOfLine(line));
}

std::string CMorvidReportDoc::GetDefaultFileName() {
    char text[16];
    std::snprintf(text, sizeof text, "C%04d", OpenValueCode(open_value));
    return text;
}

void CMorvidReportDoc::PrepareContextMenu(TextSink*, std::vector<int>& menu) {
    for (int id : {ID_SET_SELECTED, ID_SET_ALL, ID_REPORT, ID_MORVID})
        RemoveCommand(menu, id);
    RemovePeriodCommands(menu);
}

bool CMorvidReportDoc::OnCommand(int id) {
    // A disabled command counts as handled, so it never reaches CMorvidDoc::OnCommand.
    if (!IsCommandEnabled(id)) return true;
    switch (id) {
    case ID_MORVID:
        if (method_) host_.ActivateDocument(*method_);
        return true;
    case ID_CANDLE:
    case ID_SHEET:
        // Pass a text line here, not a bar: the override converts it itself.
        OpenRelatedAtCursor(id == ID_CANDLE ? 3 : 2, view_ ? view_->CurrentLine() : -1);
        return true;
    default:
        return CMorvidDoc::OnCommand(id);
    }
}

bool CMorvidReportDoc::IsCommandEnabled(int id) {
    return id != ID_REPORT && !IsPeriodCommand(id);
}

void CMorvidReportDoc::OnCloseDocument() {
    if (method_ && method_->report() == this) method_->set_report(nullptr);
    method_ = nullptr;
}

} // namespace morvid
