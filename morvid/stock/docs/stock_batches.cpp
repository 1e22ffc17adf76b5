#include "stock/docs/stock_batches.h"

#include "core/docs/text_sink.h"
#include "stock/data/stock_hiashi_data.h"
#include "stock/docs/stock_daily_list.h"
#include "stock/docs/stock_document_host.h"
#include "stock/docs/stock_documents.h"

namespace morvid::stock {

StockBatch::StockBatch(StockDocumentHost& host) : CBatchProgressBar(host), stock_host_(host) {}

void StockBatch::BuildItemList(int selection, const std::string& single) {
    items_ = morvid::stock::BuildItemList(selection, stock_host_.settings(), single);
}

void StockBatch::Prepare() {
    SetRange(1, static_cast<int>(items_.size()));
    SetProgressCount(static_cast<int>(items_.size()));
}

int StockBatch::Execute(morvid::TextSink* view, int selection, const std::string& single) {
    BuildItemList(selection, single);
    Prepare();
    const int result = DoModal();
    if (view)
        for (std::size_t i = 0; i < lines_.size(); ++i)
            view->AppendText(lines_[i], colours_[i]);
    return result;
}

void StockBatch::AddLine(const std::string& line, std::uint32_t colour) {
    lines_.push_back(line);
    colours_.push_back(colour);
}

int StockRevealer::RunForDate(morvid::TextSink* view, ledra::Date date, int selection, const std::string& title) {
    if (!title.empty()) SetTitle(title);
    scan_position_ = ledra::Stock::datepos(date);
    return Execute(view, selection);
}

void StockRevealer::DoItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size()) || scan_position_ < 0) return;
    const std::string& code = items_[static_cast<std::size_t>(index)];
    if (auto line = ScanCode(code, scan_position_, stock_host_.settings().GetKizami(code)))
        AddLine(line->text, line->red ? morvid::COLOUR_RED : 0);
}

StockOptimizerBatch::StockOptimizerBatch(StockDocumentHost& host, const OptimizerOptions& options)
    : StockBatch(host), options_(options) {}

void StockOptimizerBatch::Prepare() {
    optimizer_ = std::make_unique<StockKizamiOptimizer>(options_, items_);
    // One box per code at most, from the worker through the host.
    optimizer_->set_failure_handler([this] {
        if (failure_shown_) return;
        failure_shown_ = true;
        host_.Box(StockMethodDocument::RUN_FAILURE);
    });
    const std::int64_t steps = optimizer_->total_steps();
    const int last = steps > INT32_MAX ? INT32_MAX : static_cast<int>(steps);
    SetRange(1, last);
    SetProgressCount(static_cast<int>(items_.size()));
}

void StockOptimizerBatch::DoItem(int) {
    if (!optimizer_) return;
    const std::size_t item_before = optimizer_->lines().size();
    optimizer_->Step();
    const auto& lines = optimizer_->lines();
    if (lines.size() != item_before) failure_shown_ = false;
    for (; lines_seen_ < lines.size(); ++lines_seen_)
        AddLine(lines[lines_seen_].text, lines[lines_seen_].red ? morvid::COLOUR_RED : 0);
}

const std::map<std::string, std::int32_t>& StockOptimizerBatch::results() const {
    static const std::map<std::string, std::int32_t> none;
    return optimizer_ ? optimizer_->results() : none;
}

const std::vector<OptimizerLine>& StockOptimizerBatch::result_lines() const {
    static const std::vector<OptimizerLine> none;
    return optimizer_ ? optimizer_->lines() : none;
}

StockAllListInitializer::StockAllListInitializer(StockDocumentHost& host) : StockBatch(host) {}

StockAllListInitializer::~StockAllListInitializer() = default;

int StockAllListInitializer::Execute(morvid::TextSink* view, int source, ledra::Date date) {
    day_ = std::make_unique<PStockListData>(source, stock_host_.settings().Favourites());
    day_->SetDate(date);
    items_ = day_->codes();
    Prepare();
    const int result = DoModal();
    if (view)
        for (const std::string& row : lines_)
            view->AppendText(row);
    return result;
}

void StockAllListInitializer::DoItem(int index) {
    if (!day_) return;
    DailyBar bar;
    double scale = 1;
    const std::string code = day_->GetBarAt(index, bar, scale);
    if (code.empty()) return;
    AddLine(DailySheetRow(code, scale, bar.open, bar.high, bar.low, bar.close, bar.volume, bar.exrights), 0);
    row_codes_.push_back(code);
}

} // namespace morvid::stock
