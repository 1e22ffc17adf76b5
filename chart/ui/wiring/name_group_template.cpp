#include "wiring/name_group_template.h"

#include "document/chart_document.h"
#include "frame/chart_frm.h"
#include "namegroup/name_group_view.h"
#include "search/name_group_chart.h"
#include "shell/ext_mdi_child_wnd.h"
#include "shell/lumet_app.h"
#include "shell/lumet_doc_manager.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/mdi.h>
#include <wx/menu.h>

namespace chart {

namespace {

// The application's active chart frame (the most recently focused) as a name group steps it.
class ActiveChart : public NameGroupChart {
public:
    explicit ActiveChart(const NameGroupView& table) : table_(table) {}

    bool HasActiveChart() override { return Frame() != nullptr; }
    bool IsTableMaximized() override {
        for (wxWindow* w = table_.window(); w; w = w->GetParent())
            if (auto* child = dynamic_cast<wxMDIChildFrame*>(w)) return child->IsMaximized();
        return false;
    }
    void BringChartToTop() override {
        if (ChartFrm* frame = Frame()) frame->Activate();
    }
    NameGroupEntry GetStock() override {
        SeriesInstrument stock;
        ChartFrm* frame = Frame();
        if (!frame || !frame->GetCommands().GetStock(stock)) return {};
        return NameGroupStock(stock);
    }
    void ReplaceStock(const NameGroupEntry& oldStock, const NameGroupEntry& newStock) override {
        if (ChartFrm* frame = Frame())
            frame->GetCommands().ReplaceStock(NameGroupInstrument(oldStock), NameGroupInstrument(newStock));
    }
    // The chart document's cursor position is the chart's own cursor, which every update of the
    // chart takes up again. A remark's date is put there before the stock is replaced; putting
    // the old position back afterwards would leave the document and the shown cursor apart, and
    // the next update would move the cursor back. So nothing is pending between replacements.
    int GetPendingCursor() override { return -1; }
    void SetPendingCursor(int position) override {
        if (position < 0) return;
        if (document::ChartDocument* chart = Document()) chart->doc().SetCursorPosition(position);
    }
    void NewChart(const NameGroupEntry& stock, int cursor) override {
        LumetApp::get().OnNewDailyChart(BuilderFor(NameGroupChartRequest(stock, cursor)));
    }

private:
    static ChartFrm* Frame() { return dynamic_cast<ChartFrm*>(LumetApp::get().chart_frames().front()); }
    static document::ChartDocument* Document() {
        ChartFrm* frame = Frame();
        return frame ? dynamic_cast<document::ChartDocument*>(frame->GetDocument()) : nullptr;
    }
    const NameGroupView& table_;
};

// The table with its chart; the chart comes first, the table holds it.
struct ActiveChartPart {
    explicit ActiveChartPart(const NameGroupView& table) : activeChart(table) {}
    ActiveChart activeChart;
};

class LumetNameGroupView : private ActiveChartPart, public NameGroupView {
public:
    explicit LumetNameGroupView(NameGroupDocument& document)
        : ActiveChartPart(static_cast<const NameGroupView&>(*this)),
          NameGroupView(document, activeChart, &LumetApp::get().name_group_windows(), LumetApp::get().profile()) {}
};

std::unique_ptr<platform::ui::View> make_table(wxDocument& document) {
    return std::make_unique<LumetNameGroupView>(dynamic_cast<NameGroupDocument&>(document));
}

// The document window: menu 147 (the edit menu among the main menu's) whose commands, like the
// main frame's accelerators, reach the table through its view.
platform::ui::FrameFactory table_frame(const ChildFrameMaker& make) {
    return [make](wxDocument& document, platform::ui::DocView& view) -> wxWindow* {
        wxWindow* frame = make ? make(document, view) : nullptr;
        auto* table = dynamic_cast<NameGroupView*>(&view.view());
        auto* child = dynamic_cast<ExtMDIChildWnd*>(frame);
        if (!table || !child) return frame;
        wxMenu* edit = table->MakeEditMenu(false).release();
        child->set_document_menus(LumetApp::get().doc_manager(), {{platform::ui::to_wx("編集(&E)"), edit}});
        child->enable_when_opened(edit, NameGroupView::EditCommands(),
                                  [table](int command) { return table->IsCommandEnabled(command); });
        view.route_commands(NameGroupView::EditCommands());
        return frame;
    };
}

} // namespace

void wire_name_group_template() {
    LumetDocManager::add_wiring([](TemplateId id, const ChildFrameMaker& frame) -> std::optional<TemplateParts> {
        if (id != TemplateId::NameGroup) return std::nullopt;
        return TemplateParts{wxCLASSINFO(NameGroupDocument), &make_table, table_frame(frame), {}};
    });
}

} // namespace chart
