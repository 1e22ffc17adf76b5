/*
 * Gives the stock windows their data and commands: a daily price sheet, a method chart and the
 * report that lists the chart's signals. StockDocument::OpenWithCode calls the virtual LoadData,
 * which reads one code's prices into lists indexed by row; the sheet formats those rows, and the
 * chart runs its engine over the closes. A chart and its report hold plain pointers to each other,
 * set when the report opens, and these must be cut before either goes away. The report loads no
 * prices and reads rows, states and texts from the chart.
 */
#include "stock/docs/stock_documents.h"

#include "core/data/string_table.h"
#include "core/docs/text_sink.h"
#include "stock/data/stock_code_tables.h"
#include "stock/data/stock_hiashi_data.h"
#include "stock/data/stock_strings.h"
#include "stock/docs/method_title.h"
#include "stock/docs/series.h"
#include "stock/docs/stock_daily_list.h"
#include "stock/docs/stock_document_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace morvid::stock {

bool IsStockPeriodCommand(int id) {
    return std::any_of(std::begin(STOCK_PERIOD_COMMANDS), std::end(STOCK_PERIOD_COMMANDS),
                       [id](const morvid::PeriodCommand& period) { return period.id == id; });
}

void RemoveStockPeriodCommands(std::vector<int>& menu) {
    for (const morvid::PeriodCommand& period : STOCK_PERIOD_COMMANDS)
        morvid::CBaseDocument::RemoveCommand(menu, period.id);
}

StockDocument::StockDocument(StockDocumentHost& host)
    : CBaseDocument(host), stock_host_(host), code_table_(host.settings().CodeTable()) {}

StockDocument::~StockDocument() = default;

// LoadData is virtual, so a derived document can refuse a code here too, as the sheet does when
// its volume fill returns 0. The context is applied last, over loaded data.
int StockDocument::OpenWithCode(const std::string& code, morvid::PContext* context) {
    if (!LoadData(code)) {
        // A code without prices (a futures code of the database, say) opens nothing: say why.
        char text[256];
        std::snprintf(text, sizeof text, std::string(LoadStockString(IDS_NO_PRICES)).c_str(), code.c_str());
        host_.Box(text);
        return 0;
    }
    SetTitle(code_table_->FormatCodeLabel(code));
    ApplyContext(context);
    return 1;
}

bool StockDocument::OnCommand(int id) {
    switch (id) {
    case morvid::ID_MORVID:
        stock_host_.OpenCode(0, code_);
        return true;
    case morvid::ID_CANDLE:
        stock_host_.OpenCode(3, code_);
        return true;
    case morvid::ID_SHEET:
        stock_host_.OpenCode(2, code_);
        return true;
    default:
        break;
    }
    // The frame's range dialog is the window's own (it never reaches a document).
    for (const morvid::PeriodCommand& period : STOCK_PERIOD_COMMANDS)
        if (period.id == id && period.days != morvid::PERIOD_ASK_DAYS) {
            SetFrameRange({}, period.days);
            return true;
        }
    return CBaseDocument::OnCommand(id);
}

bool StockDocument::LoadData(const std::string& code) {
    code_ = code;
    source_ = std::make_unique<PStockHiashiData>(code);
    return source_->IsValid();
}

bool StockDailySheet::LoadData(const std::string& code) {
    if (!StockDocument::LoadData(code)) return false;
    PStockHiashiData& s = *source_;
    if (s.FillValues(VALUE_VOLUME) == 0) return false;
    // The source keeps only the scale of its last fill: each is kept here.
    volume_scale_ = s.GetScale();
    volumes_ = s.values();
    s.FillValues(VALUE_EXRIGHTS);
    exrights_ = s.values();
    s.FillValues(VALUE_OPEN);
    opens_ = s.values();
    s.FillValues(VALUE_HIGH);
    highs_ = s.values();
    s.FillValues(VALUE_LOW);
    lows_ = s.values();
    s.FillValues(VALUE_CLOSE);
    closes_ = s.values();
    // GetScale must follow the fill of the closes directly: their scale serves all four prices of
    // a row.
    price_scale_ = s.GetScale();
    return true;
}

std::string StockDailySheet::Header() const {
    return std::string(LoadStockString(IDS_SHEET_HEADER));
}

void StockDailySheet::FillView(morvid::TextSink* view) {
    if (!view) return;
    ledra::Date date;
    GetFrameDate(date);
    int first = 0;
    const auto rows = FillView(GetFrameDays(), date, first);
    first_row = first;
    view->Clear();
    view->SetHeaderText(Header());
    for (const std::string& row : rows)
        view->AppendText(row);
}

// Gives the rows from first up to, but not including, last. With 1000 rows and 250 days, no date
// gives rows 750 to 999, a date at row 400 gives 400 to 649, and a date at row 900 gives the 100
// rows left. A day count below 1 sets no limit.
std::vector<std::string> StockDailySheet::FillView(int days, ledra::Date date, int& first) const {
    std::vector<std::string> rows;
    const int count = static_cast<int>(closes_.size());
    first = 0;
    int last = count;
    if (date && source_) {
        first = source_->FindRowOfDate(date);
        // A date that finds no row moves first to the end, so the loop writes nothing.
        if (first < 0) first = count;
        if (days >= 1 && count - first > days) last = first + days;
    } else if (days >= 1 && count > days) {
        first = count - days;
    }
    for (int r = first; r < last; ++r) {
        const ledra::Date d = source_->DateOfRow(r);
        char cell[16];
        std::snprintf(cell, sizeof cell, "%04d/%02d/%02d", d.year(), d.month(), d.day());
        const auto i = static_cast<std::size_t>(r);
        rows.push_back(
            PriceRow(cell, price_scale_, opens_[i], highs_[i], lows_[i], closes_[i], volumes_[i], exrights_[i]));
    }
    return rows;
}

bool StockMethodDocument::LoadData(const std::string& code) {
    if (!StockDocument::LoadData(code)) return false;
    PStockHiashiData& s = *source_;
    s.FillValues(VALUE_VOLUME);
    volume_scale_ = s.GetScale();
    volumes_ = s.values();
    // The closes in whole currency units, as the scan and the optimiser run them, so that a
    // code whose price unit is not 1 shows the signals they report.
    const Series series = ReadSeries(s, 0);
    exrights_ = series.exrights;
    closes_ = series.closes;
    // Scale and extremes are read after ReadSeries so that they belong to the prices, not to the
    // volumes filled before. The limits lose their fraction: a maximum of 12345 at scale 0.1 is
    // 1234.5 and is kept as 1234.
    price_scale_ = s.GetScale();
    maximum_ = static_cast<std::int64_t>(std::trunc(s.GetMaxValue() * price_scale_));
    minimum_ = static_cast<std::int64_t>(std::trunc(s.GetMinValue() * price_scale_));
    return true;
}

int StockMethodDocument::DoMorvid(const PKizami& record, std::string& error) {
    record_ = record;
    if (!runner_.CalcMorvid(record, closes_, exrights_)) {
        error = RUN_FAILURE;
        return 0;
    }
    title_ = MethodTitle(*code_table_, code_, record, minimum_, maximum_);
    SetTitle(title_);
    // The report's lines come from the runner's bar map and texts, which the new run has changed,
    // so it must be filled again. The null argument makes it write to the view it already has.
    if (report_) report_->Fill(nullptr);
    return 1;
}

StockMethodDocument::~StockMethodDocument() {
    // The report uses its plain pointer to this document in Fill and in its own destructor, so the
    // link must be cut first.
    if (report_) report_->Unlink();
}

bool StockMethodDocument::OnCommand(int id) {
    if (id == morvid::ID_REPORT) {
        if (!report_) {
            // The new report finds its chart through this context and registers itself with
            // set_report, so report_ is not assigned here.
            morvid::PContext context;
            context.document = this;
            stock_host_.OpenCode(1, code_, &context);
        }
        return true;
    }
    // Here ID_MORVID changes the step of this window, where the base class would open another
    // chart.
    if (id != morvid::ID_MORVID && id != morvid::ID_OTHER_STEP) return StockDocument::OnCommand(id);
    ChangeStep();
    return true;
}

bool StockMethodDocument::IsCommandEnabled(int id) {
    if (id == morvid::ID_REPORT) return report_ == nullptr;
    return StockDocument::IsCommandEnabled(id);
}

// Both links are cut before CloseDocument, so that neither side reaches the other while the report
// closes. A second call, such as OnCloseDocument after CanCloseFrame, finds null and returns.
void StockMethodDocument::CloseReport() {
    if (!report_) return;
    StockReportDocument* report = report_;
    report_ = nullptr;
    report->Unlink();
    host_.CloseDocument(*report);
}

bool StockMethodDocument::CanCloseFrame() {
    CloseReport();
    return StockDocument::CanCloseFrame();
}

void StockMethodDocument::OnCloseDocument() {
    CloseReport();
}

// bar_map gives the engine's bar for a row, negative when the row has none; such a row counts as
// having no signal.
bool StockMethodDocument::RowHasSignal(int row) const {
    const auto& map = runner_.bar_map();
    if (row < 0 || row >= static_cast<int>(map.size()) || map[static_cast<std::size_t>(row)] < 0) return false;
    return runner_.engine().GetFlags(map[static_cast<std::size_t>(row)]) != 0;
}

// The dialog edits a copy, so a cancel leaves record_ as it was. Answer 1 carries the new step to
// another chart through the context; answer 2 runs it here and lays the window out again only if
// the run succeeded.
int StockMethodDocument::ChangeStep() {
    PKizami step = record_;
    const int answer = stock_host_.CodeProperties(code(), step);
    if (answer == 1) {
        StockStepContext context;
        FillContext(context);
        context.step = step;
        stock_host_.OpenCode(0, code(), &context);
    } else if (answer == 2 && DoMorvid(step)) {
        // The window lays its bars out again over the new run.
        ledra::Date date;
        GetFrameDate(date);
        SetFrameRange(date, GetFrameDays());
    }
    return answer;
}

int StockMethodDocument::DoMorvid(const PKizami& record) {
    std::string error;
    if (DoMorvid(record, error)) return 1;
    host_.Box(error);
    return 0;
}

// -1 means that the row has no bar in the run; Fill colours it like any state other than 1.
int StockMethodDocument::RowState(int row) const {
    const auto& map = runner_.bar_map();
    if (row < 0 || row >= static_cast<int>(map.size()) || map[static_cast<std::size_t>(row)] < 0) return -1;
    int state = 0, thirds = 0;
    runner_.engine().GetState(map[static_cast<std::size_t>(row)], state, thirds);
    return state;
}

std::string StockMethodDocument::RowSignal(int row) const {
    const auto& map = runner_.bar_map();
    if (row < 0 || row >= static_cast<int>(map.size())) return {};
    const int bar = map[static_cast<std::size_t>(row)];
    const auto& texts = runner_.texts();
    return bar >= 0 && bar < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(bar)] : std::string();
}

// The chart's pointer is cleared only while it still names this report, so a chart that has let go
// of it is left alone.
StockReportDocument::~StockReportDocument() {
    if (method_ && method_->report() == this) method_->set_report(nullptr);
}

// A chart has one report at most: without a chart in the context, or with a report already set,
// nothing opens.
int StockReportDocument::OpenWithCode(const std::string& code, morvid::PContext* context) {
    auto* method = context ? dynamic_cast<StockMethodDocument*>(context->document) : nullptr;
    if (!method || method->report()) return 0;
    code_ = code;
    method_ = method;
    method_->set_report(this);
    SetTitle(method_->title() + std::string(morvid::LoadString(morvid::IDS_REPORT_TITLE)));
    return 1;
}

void StockReportDocument::Fill(morvid::TextSink* view) {
    morvid::TextSink* target = view ? view : view_;
    if (!method_ || !target) return;
    const int rows = method_->row_count();
    const int days = method_->GetFrameDays();
    const int first = days < 1 || rows - days < 0 ? 0 : rows - days;
    line_rows_.clear();
    target->Clear();
    for (int row = first; row < rows; ++row) {
        if (row != first && !method_->RowHasSignal(row)) continue;
        const ledra::Date d = method_->source() ? method_->source()->DateOfRow(row) : ledra::Date();
        char date[32];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d  ", d.year() % 100, d.month(), d.day());
        line_rows_.push_back(row);
        target->AppendText(date + method_->RowSignal(row),
                           method_->RowState(row) == 1 ? morvid::COLOUR_STATE_YO : morvid::COLOUR_STATE_IN);
    }
    target->SetPendingLine(-1);
    if (!view) target->Refresh();
}

int StockReportDocument::RowOfLine(int line) const {
    return line >= 0 && line < static_cast<int>(line_rows_.size()) ? line_rows_[static_cast<std::size_t>(line)] : -1;
}

void StockReportDocument::OnLineAction(morvid::TextSink*, int line) {
    if (method_ && RowOfLine(line) >= 0) host_.ScrollToBar(*method_, RowOfLine(line));
}

bool StockReportDocument::OnCommand(int id) {
    // A disabled command counts as handled, so it stops here and does not reach the base class,
    // where a period command would change this window's range.
    if (!IsCommandEnabled(id)) return true;
    if (id == morvid::ID_MORVID) {
        if (method_) host_.ActivateDocument(*method_);
        return true;
    }
    return StockDocument::OnCommand(id);
}

bool StockReportDocument::IsCommandEnabled(int id) {
    return id != morvid::ID_REPORT && !IsStockPeriodCommand(id);
}

void StockReportDocument::OnCloseDocument() {
    if (method_ && method_->report() == this) method_->set_report(nullptr);
    // The destructor tests method_ again later, so clearing it here keeps it from using a chart
    // that may be gone by then.
    method_ = nullptr;
}

} // namespace morvid::stock
