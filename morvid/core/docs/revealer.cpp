#include "revealer.h"

#include "document_host.h"
#include "morvid_doc.h"
#include "text_sink.h"

#include "core/data/code_tables.h"
#include "core/engine/cmorvid.h"

namespace morvid {

CRevealer::CRevealer(DocumentHost& host) : CBatch(host) {
    price_data_ = std::make_unique<PStockHiashiData>();
    day_data_ = std::make_unique<PStock1DayData>();
}

int CRevealer::RunForDate(TextSink* view, ledra::Date date, int selection, const std::string& title) {
    SetTitle(title);
    date_ = date;
    return Execute(view, selection, -1);
}

void CRevealer::DoItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    CMorvid runner;
    const std::int32_t value = items_[index];
    current_value_ = callback_value_ = value;
    PAppProfile& profile = host_.profile();
    profile.GetKizami(OpenValueCode(value), step_);
    PFuturesParam param;
    param.code = OpenValueCode(value);
    // A code whose trading parameters cannot be read is refused, as the chart refuses it.
    if (!profile.GetFuturesParam(param)) return;
    std::vector<ledra::Date> months, dates;
    int first = 0, line_count = 1;
    if (!PrepareFuturesRun(host_, value, step_, *price_data_, months, dates, first, line_count)) return;
    runner.UseFuturesEngine();
    FuturesDayTable table;
    if (!runner.SetMorvidParam(step_, ToFuturesParameters(param), dates, table, months, MakeContractLoader(value)))
        return;
    runner.SetIdentityMap();
    if (!runner.CalcMorvid(MorvidBarCallback())) return;
    const int bar = runner.FindBarByDate(date_);
    if (bar < 0) return;
    int state = 0, thirds = 0;
    runner.engine().GetState(bar, state, thirds);
    const std::string signal = bar < static_cast<int>(runner.texts().size()) ? runner.texts()[bar] : std::string();
    AddLine(FormatOpenValueLabel(value, LABEL_CONTRACT_MONTH | LABEL_MODE_NAME) + "  " + signal,
            state == 1 ? COLOUR_RED : 0, value);
}

} // namespace morvid
