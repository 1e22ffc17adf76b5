/*
 * Runs three jobs over a list of stock codes, a signal scan, a step optimiser and a daily price
 * list, inside the modal progress bar of the base class. Execute fills items_, Prepare sizes the
 * run, DoModal drives it, and the collected lines then go to the view. DoItem handles an item
 * directly, while the unit route computes on workers, parks each result in a slot and lets
 * CommitUnit turn it into lines. Workers therefore never touch lines_, colours_ or the view; both
 * routes end in AddLine.
 */
#include "stock/docs/stock_batches.h"

#include "core/docs/text_sink.h"
#include "stock/data/stock_hiashi_data.h"
#include "stock/docs/stock_daily_list.h"
#include "stock/docs/stock_document_host.h"
#include "stock/docs/stock_documents.h"

namespace morvid::stock {

StockBatch::StockBatch(StockDocumentHost& host)
    : CBatchProgressBar(host), stock_host_(host), code_table_(host.settings().CodeTable()) {}

void StockBatch::BuildItemList(int selection, const std::string& single) {
    items_ = morvid::stock::BuildItemList(selection, stock_host_.settings(), single);
}

void StockBatch::Prepare() {
    SetRange(1, static_cast<int>(items_.size()));
    SetProgressCount(static_cast<int>(items_.size()));
}

// Prepare must follow BuildItemList, as it takes its sizes from items_. With a null view the run
// still takes place and its lines stay readable through lines().
int StockBatch::Execute(morvid::TextSink* view, int selection, const std::string& single) {
    BuildItemList(selection, single);
    Prepare();
    const int result = DoModal();
    if (view)
        for (std::size_t i = 0; i < lines_.size(); ++i)
            view->AppendText(lines_[i], colours_[i]);
    return result;
}

// The two lists grow only together, as Execute pairs them by index.
void StockBatch::AddLine(std::string line, std::uint32_t colour) {
    lines_.push_back(std::move(line));
    colours_.push_back(colour);
}

// scan_position_ has to be set before Execute, since DoItem, UnitSteps and the workers read it
// during the run. A negative position makes UnitSteps 0 and DoItem return at once, so no code is
// scanned.
int StockRevealer::RunForDate(morvid::TextSink* view, ledra::Date date, int selection, const std::string& title) {
    if (!title.empty()) SetTitle(title);
    scan_position_ = ledra::Stock::datepos(date);
    return Execute(view, selection);
}

void StockRevealer::Prepare() {
    StockBatch::Prepare();
    // Every code's step is read here, on one thread, for workers that read no settings.
    steps_.clear();
    for (const std::string& code : items_)
        steps_.push_back(stock_host_.settings().GetKizami(code));
    results_.Reset(items_.size());
}

void StockRevealer::DoItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size()) || scan_position_ < 0) return;
    const std::string& code = items_[static_cast<std::size_t>(index)];
    const PKizami step = index < static_cast<int>(steps_.size()) ? steps_[static_cast<std::size_t>(index)]
                                                                 : stock_host_.settings().GetKizami(code);
    if (auto line = scanner_.Scan(*code_table_, code, scan_position_, step))
        AddLine(line->text, line->red ? morvid::COLOUR_RED : 0);
}

// Each worker owns a CodeScanner. What the workers share is the input, unchanged during the run,
// and results_, where each fills the slot of its own unit.
class StockRevealer::Worker : public morvid::UnitWorker {
public:
    explicit Worker(StockRevealer& scan) : scan_(scan) {}
    void Compute(int unit, int) override {
        const auto u = static_cast<std::size_t>(unit);
        scan_.results_.Put(unit,
                           scanner_.Scan(*scan_.code_table_, scan_.items_[u], scan_.scan_position_, scan_.steps_[u]));
    }

private:
    StockRevealer& scan_;
    CodeScanner scanner_;
};

std::unique_ptr<morvid::UnitWorker> StockRevealer::MakeUnitWorker() {
    return std::make_unique<Worker>(*this);
}

void StockRevealer::CommitUnit(int unit) {
    const std::optional<ScanLine> line = results_.Take(unit);
    if (line) AddLine(line->text, line->red ? morvid::COLOUR_RED : 0);
}

void StockRevealer::DropUnit(int unit) {
    results_.Drop(unit);
}

StockOptimizerBatch::StockOptimizerBatch(StockDocumentHost& host, const OptimizerOptions& options)
    : StockBatch(host), options_(options) {}

void StockOptimizerBatch::Prepare() {
    optimizer_ = std::make_unique<StockKizamiOptimizer>(code_table_, options_, items_);
    // One box per code at most, from the worker through the host.
    optimizer_->set_failure_handler([this] {
        if (failure_shown_) return;
        failure_shown_ = true;
        host_.Box(StockMethodDocument::RUN_FAILURE);
    });
    // The total is items times candidates and may pass 32 bits, so it is clamped: 4,000,000,000
    // sub-steps give a range that ends at 2,147,483,647. The progress count still runs over codes.
    const std::int64_t steps = optimizer_->total_steps();
    const int last = steps > INT32_MAX ? INT32_MAX : static_cast<int>(steps);
    SetRange(1, last);
    SetProgressCount(static_cast<int>(items_.size()));
    units_.clear();
    units_.resize(items_.size());
}

void StockOptimizerBatch::TakeNewLines() {
    const auto& lines = optimizer_->lines();
    for (; lines_seen_ < lines.size(); ++lines_seen_)
        AddLine(lines[lines_seen_].text, lines[lines_seen_].red ? morvid::COLOUR_RED : 0);
}

void StockOptimizerBatch::DoItem(int) {
    if (!optimizer_) return;
    const std::size_t item_before = optimizer_->lines().size();
    optimizer_->Step();
    // A new line ends a code, so the next code may show a box of its own.
    if (optimizer_->lines().size() != item_before) failure_shown_ = false;
    TakeNewLines();
}

// One worker: each code it takes optimised by an optimiser of the code alone.
class StockOptimizerBatch::Worker : public morvid::UnitWorker {
public:
    explicit Worker(StockOptimizerBatch& batch) : batch_(batch) {}
    // The sub-steps of a unit must reach the same worker in order from 0, because result_ carries
    // the optimiser between calls. With 5 candidates, position 0 builds it, each call steps it
    // once, and position 4 hands it over and leaves result_ empty until the next unit's 0.
    void Compute(int unit, int position) override {
        if (position == 0) {
            result_ = std::make_unique<UnitResult>();
            result_->optimizer = std::make_unique<StockKizamiOptimizer>(
                batch_.code_table_, batch_.options_,
                std::vector<std::string>{batch_.items_[static_cast<std::size_t>(unit)]});
            // A plain pointer is enough: the UnitResult lives on the heap and owns the optimiser
            // that holds this handler, so its address stays the same when the unique_ptr moves
            // into units_.
            UnitResult* result = result_.get();
            result_->optimizer->set_failure_handler([result] {
                // The worker records the first refusal and shows nothing itself: refusals at
                // positions 3 and 5 leave 3 for TakeStep.
                if (result->failed_at < 0) result->failed_at = result->position;
            });
        }
        result_->position = position;
        result_->optimizer->Step();
        if (position == batch_.UnitSteps() - 1) {
            std::lock_guard lock(batch_.units_mutex_);
            batch_.units_[static_cast<std::size_t>(unit)] = std::move(result_);
        }
    }

private:
    StockOptimizerBatch& batch_;
    std::unique_ptr<UnitResult> result_;
};

int StockOptimizerBatch::UnitSteps() const {
    return optimizer_ ? static_cast<int>(optimizer_->candidates().size()) : 0;
}

std::unique_ptr<morvid::UnitWorker> StockOptimizerBatch::MakeUnitWorker() {
    return std::make_unique<Worker>(*this);
}

// The result is moved out under the lock but absorbed after its release, so workers handing over
// theirs do not wait for Absorb. An empty slot, as after DropUnit, adds nothing.
void StockOptimizerBatch::CommitUnit(int unit) {
    std::unique_ptr<UnitResult> result;
    {
        std::lock_guard lock(units_mutex_);
        result = std::move(units_[static_cast<std::size_t>(unit)]);
    }
    if (!result || !optimizer_) return;
    optimizer_->Absorb(*result->optimizer);
    TakeNewLines();
}

void StockOptimizerBatch::TakeStep(int unit, int position) {
    // The code's one message, shown at the sub-step whose run the engine refused first.
    int failed_at = -1;
    {
        std::lock_guard lock(units_mutex_);
        if (const UnitResult* result = units_[static_cast<std::size_t>(unit)].get()) failed_at = result->failed_at;
    }
    // The box opens outside the lock, so workers can still deliver while it is up. A code without
    // a refusal has -1, which matches no position.
    if (position == failed_at) host_.Box(StockMethodDocument::RUN_FAILURE);
}

void StockOptimizerBatch::DropUnit(int unit) {
    std::lock_guard lock(units_mutex_);
    if (unit < static_cast<int>(units_.size())) units_[static_cast<std::size_t>(unit)].reset();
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

// Defined here because the header only declares PStockListData, which must be complete for the
// unique_ptr to delete it.
StockAllListInitializer::~StockAllListInitializer() = default;

// The items come from the day's own codes instead of BuildItemList, so an index means the same
// code in items_, codes() and names(). day_ must exist before DoModal, as UnitSteps, DoItem and
// the workers read it.
int StockAllListInitializer::Execute(morvid::TextSink* view, int source, ledra::Date date) {
    day_ = std::make_unique<PStockListData>(*code_table_, source, stock_host_.settings().Favourites());
    day_->SetDate(date);
    items_ = day_->codes();
    Prepare();
    // Room for a row of every code at once, as the futures edition's list takes.
    lines_.reserve(items_.size());
    colours_.reserve(items_.size());
    row_codes_.reserve(items_.size());
    read_.Reset(items_.size());
    const int result = DoModal();
    read_.Clear();
    if (view)
        for (const std::string& row : lines_)
            view->AppendText(row);
    return result;
}

void StockAllListInitializer::DoItem(int index) {
    if (!day_) return;
    RowBar read;
    read.code = day_->GetBarAt(index, read.bar, read.scale);
    if (!read.code.empty()) read.text = RowText(index, read);
    AddRow(std::move(read));
}

std::string StockAllListInitializer::RowText(int item, const RowBar& read) const {
    const DailyBar& bar = read.bar;
    const auto row = static_cast<std::size_t>(item);
    return CodePriceRow(day_->codes()[row], day_->names()[row], read.scale, bar.open, bar.high, bar.low, bar.close,
                        bar.volume, bar.exrights);
}

void StockAllListInitializer::AddRow(RowBar read) {
    if (read.code.empty()) return;
    AddLine(std::move(read.text), 0);
    row_codes_.push_back(std::move(read.code));
}

// One worker: a price source of its own, reading a code's bar of the chosen day as the day's list
// does.
class StockAllListInitializer::Worker : public morvid::UnitWorker {
public:
    explicit Worker(StockAllListInitializer& list) : list_(list) {}
    void Compute(int unit, int) override {
        RowBar read;
        const auto& codes = list_.day_->codes();
        const int position = list_.day_->chosen_position();
        if (unit < static_cast<int>(codes.size()) && position >= 0)
            reader_.Read(codes[static_cast<std::size_t>(unit)], position, read);
        // The row is written here too: the batch's thread that lists the rows in order is left
        // only the listing.
        if (!read.code.empty()) read.text = list_.RowText(unit, read);
        // Put is called even when nothing was read; the empty code then makes AddRow skip the
        // unit.
        list_.read_.Put(unit, std::move(read));
    }

private:
    // Reads only the chosen day of a code: the rest of its history is never looked at, and a
    // code whose days do not reach it gives no row, as the list's own read does.
    class Reader : public PStockHiashiData {
    public:
        void Read(const std::string& code, int position, RowBar& read) {
            if (!ReadDays(code, position, position + 1) || !stock().is_inbound(position)) return;
            BarAt(position, read.bar);
            read.scale = stock().is_traded(position) ? PriceScale() : 1.0;
            read.code = code;
        }
    };
    StockAllListInitializer& list_;
    Reader reader_;
};

std::unique_ptr<morvid::UnitWorker> StockAllListInitializer::MakeUnitWorker() {
    return std::make_unique<Worker>(*this);
}

void StockAllListInitializer::CommitUnit(int unit) {
    std::optional<RowBar> read = read_.Take(unit);
    if (read) AddRow(std::move(*read));
}

void StockAllListInitializer::DropUnit(int unit) {
    read_.Drop(unit);
}

} // namespace morvid::stock
