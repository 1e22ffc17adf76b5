#include "shell/lumet_wiring.h"

#include "shell/lumet_app.h"
#include "shell/main_frame.h"

#include "search/ledger_windows.h"
#include "search/option_ledger_document.h"
#include "search/spread_frm.h"
#include "search/spread_ledger_document.h"
#include "views/profit_curve_view.h"
#include "views/profit_curve_wx_document.h"

namespace chart {

namespace {

// The report's pens until the chart pens are read from the profile: black frame, coloured
// curves.
class ReportPens : public ProfitCurvePens {
public:
    SeriesPen GetPen(int index, bool) const override {
        static constexpr platform::ui::Colorref kCurves[] = {
            platform::ui::rgb(0, 0, 255),   platform::ui::rgb(255, 0, 0),   platform::ui::rgb(0, 128, 0),
            platform::ui::rgb(128, 0, 128), platform::ui::rgb(0, 128, 128), platform::ui::rgb(128, 128, 0),
            platform::ui::rgb(255, 0, 255), platform::ui::rgb(0, 0, 128),   platform::ui::rgb(128, 0, 0),
            platform::ui::rgb(64, 64, 64)};
        if (index < 0) return {platform::ui::PenStyle::Solid, 1, platform::ui::rgb(0, 0, 0)};
        return {platform::ui::PenStyle::Solid, 1, kCurves[index % std::size(kCurves)]};
    }
};

std::unique_ptr<platform::ui::View> make_report_view(wxDocument& document) {
    static const ReportPens pens;
    auto& report = dynamic_cast<ProfitCurveWxDocument&>(document);
    return std::make_unique<ProfitCurveView>(report.Doc(), pens, [](int) { return ledra::Date(); });
}

std::optional<TemplateParts> wire(TemplateId id, const ChildFrameMaker& frame) {
    switch (id) {
    case TemplateId::OptionLedger:
        return TemplateParts{wxCLASSINFO(OptionLedgerDocument), &OptionLedgerDocument::MakeTable,
                             OptionLedgerDocument::Frame(frame)};
    case TemplateId::SpreadLedger:
        return TemplateParts{wxCLASSINFO(SpreadLedgerDocument), &SpreadLedgerDocument::MakeTable,
                             SpreadFrm::Factory(frame)};
    case TemplateId::Performance:
        return TemplateParts{wxCLASSINFO(ProfitCurveWxDocument), &make_report_view,
                             [frame](wxDocument& document, platform::ui::DocView& view) {
                                 return frame(document, view);
                             }};
    default:
        return std::nullopt;
    }
}

} // namespace

void wire_lumet_documents() {
    LumetDocManager::set_wiring([](TemplateId id, const ChildFrameMaker& frame) {
        LedgerWindowsEnvironment& ledgers = LedgerWindowsEnvironment::Get();
        if (!ledgers.profile) {
            ledgers.profile = &LumetApp::get().profile();
            ledgers.openDailyChart = [] { LumetApp::get().OnNewDailyChart(); };
            CMainFrame::add_font_receiver([](const platform::ui::Font* font) {
                ProfitCurveView::SetFont(font ? std::optional<platform::ui::Font>(*font) : std::nullopt);
            });
        }
        return wire(id, frame);
    });
}

} // namespace chart
