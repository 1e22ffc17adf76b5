#include "revealer.h"

#include "document_host.h"
#include "morvid_doc.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/engine/cmorvid.h"

namespace morvid {

struct CRevealer::ScanContext {
    explicit ScanContext(std::shared_ptr<const CodeTables> tables) : contract_data(std::move(tables)) {}
    CMorvid runner;
    // Made once: its day table is large to clear.
    PStockHiashiData contract_data;
    FuturesChainReads chain;
};

CRevealer::CRevealer(DocumentHost& host) : CBatch(host) {
    price_data_ = std::make_unique<PStockHiashiData>(tables_);
    day_data_ = std::make_unique<PStock1DayData>();
}

CRevealer::~CRevealer() = default;

int CRevealer::RunForDate(TextSink* view, ledra::Date date, int selection, const std::string& title) {
    SetTitle(title);
    date_ = date;
    return Execute(view, selection, -1);
}

void CRevealer::Prepare() {
    CBatch::Prepare();
    // Every code's settings are read here, on one thread, for workers that read no settings.
    PAppProfile& profile = host_.profile();
    // The parameter file and the step records are read once for every code.
    const PAppProfile::FuturesParamReader params(profile);
    const PAppProfile::KizamiReader steps(profile);
    settings_.assign(items_.size(), {});
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int code = OpenValueCode(items_[i]);
        steps.Get(code, settings_[i].step);
        settings_[i].params.code = code;
        // A code whose trading parameters cannot be read is refused, as the chart refuses it.
        settings_[i].params_read = params.Get(settings_[i].params);
    }
    results_.Reset(items_.size());
}

std::optional<CRevealer::Line> CRevealer::Scan(int index, const ItemSettings& settings, ScanContext& context) {
    CMorvid& runner = context.runner;
    const std::int32_t value = items_[static_cast<std::size_t>(index)];
    PKizami step = settings.step;
    if (!settings.params_read) return std::nullopt;
    // The run takes its bars' dates from the contracts: the futures trading days are not listed.
    std::vector<ledra::Date> months;
    int first = 0, line_count = 1;
    if (!context.chain.Prepare(host_, value, step, context.contract_data, months, first, line_count))
        return std::nullopt;
    // One futures engine serves every item of the thread: set up afresh for each, it keeps the
    // room of its tables, which fresh would cost more to clear and touch than a run.
    if (!runner.futures_engine()) runner.UseFuturesEngine();
    // The contracts' days go to the engine as kept, those the bar table keeps alone; the scan
    // reads no day table of the run.
    if (!runner.SetMorvidParamWithDays(step, ToFuturesParameters(settings.params), months,
                                       context.chain.Reader(context.contract_data, value)))
        return std::nullopt;
    // Only the scan date's line is shown: the texts and records of the other bars are not written.
    // Its bar is found by date among the engine's bars, which the set-up dates, so the runner's map
    // of input days is not made, and a chain without the date is not run.
    const int bar = runner.FindBarByDate(date_);
    if (bar < 0) return std::nullopt;
    runner.futures_engine()->KeepRecordsFrom(bar);
    if (!runner.CalcMorvidWithoutTexts(MorvidBarCallback())) return std::nullopt;
    int state = 0, thirds = 0;
    runner.engine().GetState(bar, state, thirds);
    std::string signal;
    if (bar < runner.count()) runner.engine().GetSignalText(bar, signal);
    return Line{tables_->FormatOpenValueLabel(value, LABEL_CONTRACT_MONTH | LABEL_MODE_NAME) + "  " + signal,
                state == 1 ? COLOUR_RED : 0u};
}

void CRevealer::DoItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    const std::int32_t value = items_[static_cast<std::size_t>(index)];
    current_value_ = callback_value_ = value;
    ItemSettings settings;
    if (index < static_cast<int>(settings_.size())) {
        settings = settings_[static_cast<std::size_t>(index)];
    } else {
        PAppProfile& profile = host_.profile();
        profile.GetKizami(OpenValueCode(value), settings.step);
        settings.params.code = OpenValueCode(value);
        settings.params_read = profile.GetFuturesParam(settings.params);
    }
    step_ = settings.step;
    if (!context_) context_ = std::make_unique<ScanContext>(tables_);
    if (auto line = Scan(index, settings, *context_)) AddLine(line->text, line->colour, value);
}

// One worker: a runner and price data of its own.
class CRevealer::Worker : public UnitWorker {
public:
    explicit Worker(CRevealer& scan) : scan_(scan), context_(scan.tables()) {}
    void Compute(int unit, int) override {
        scan_.results_.Put(unit, scan_.Scan(unit, scan_.settings_[static_cast<std::size_t>(unit)], context_));
    }

private:
    CRevealer& scan_;
    ScanContext context_;
};

std::unique_ptr<UnitWorker> CRevealer::MakeUnitWorker() {
    return std::make_unique<Worker>(*this);
}

void CRevealer::CommitUnit(int unit) {
    std::optional<Line> line = results_.Take(unit);
    const std::int32_t value = items_[static_cast<std::size_t>(unit)];
    current_value_ = callback_value_ = value;
    if (line) AddLine(line->text, line->colour, value);
}

void CRevealer::DropUnit(int unit) {
    results_.Drop(unit);
}

} // namespace morvid
