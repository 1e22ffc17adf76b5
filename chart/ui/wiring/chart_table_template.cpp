/*
 * Supplies what the shell needs to show a chart document as a table: a view factory, a frame
 * factory that adds menus and command routing, and two ways to recognise the table among a
 * document's views. The wiring function only registers a callback; the table and its window are
 * made later, when the factories are called. Both lookups go through the platform's view wrapper,
 * since the table is not itself a wxView.
 */
#include "wiring/chart_table_template.h"

#include "document/chart_document.h"
#include "frame/chart_table_links.h"
#include "frame/indicator_table.h"
#include "shell/ext_mdi_child_wnd.h"
#include "shell/lumet_commands.h"
#include "shell/lumet_doc_manager.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/wx_text.h>

#include <wx/menu.h>

namespace chart {

namespace {

using platform::ui::to_wx;
using platform::ui::wx_id;

// The links come first: the table holds them.
struct ChartTableLinksPart {
    explicit ChartTableLinksPart(document::ChartDocument& document) : links(document, document.doc().set()) {}
    ChartTableLinks links;
};

// Bases are constructed in the order listed and destroyed in reverse, so links is ready when
// IndicatorTable receives it and lives until that base is gone. As an ordinary member it would be
// constructed too late.
class ChartTableView : private ChartTableLinksPart, public IndicatorTable {
public:
    explicit ChartTableView(document::ChartDocument& document) : ChartTableLinksPart(document), IndicatorTable(links) {}
};

std::unique_ptr<platform::ui::View> make_table(wxDocument& document) {
    return std::make_unique<ChartTableView>(dynamic_cast<document::ChartDocument&>(document));
}

// The table's own commands, which reach it through its view.
constexpr int kTableCommands[] = {IndicatorTable::IdShowChart, IndicatorTable::kCommandExport,
                                  IndicatorTable::kCommandCopy};

// Menu 131: the document menu with the table's text export above printing in the file menu, its
// copy in the edit menu and the way back to the chart in the view menu (beside the font).
void set_table_menus(ExtMDIChildWnd& child, wxDocManager& manager) {
    platform::ui::CommandMenu edit;
    edit.append(IndicatorTable::kCommandCopy, to_wx("コピー(&C)\tCtrl+C"));
    child.set_document_menus(manager, {{to_wx("編集(&E)"), edit.release()}});
    wxMenuBar* bar = child.GetMenuBar();
    wxMenu* view = nullptr;
    wxMenu* file = bar->GetMenu(0);
    if (bar->FindItem(wx_id(kCommandFont), &view) && view)
        view->Insert(0, wx_id(IndicatorTable::IdShowChart), to_wx("チャート(&C)"));
    size_t position = 0;
    if (file && file->FindChildItem(wx_id(kCommandPrint), &position)) {
        // Each insertion pushes the print item down by one: with print at 5, the export goes in at
        // 5, the separator at 6, and print ends at 7.
        file->Insert(position++, wx_id(IndicatorTable::kCommandExport), to_wx("テキストファイルへ出力(&S)..."));
        file->InsertSeparator(position++);
    }
}

platform::ui::FrameFactory table_frame(const ChildFrameMaker& make) {
    // The maker is captured by copy because the factory runs after this function has returned.
    return [make](wxDocument& document, platform::ui::DocView& view) -> wxWindow* {
        wxWindow* frame = make ? make(document, view) : nullptr;
        auto* child = dynamic_cast<ExtMDIChildWnd*>(frame);
        wxDocManager* manager = document.GetDocumentManager();
        // A null frame, or one of another class, is handed back as it is, without the table's
        // menus or routing.
        if (!child || !manager) return frame;
        set_table_menus(*child, *manager);
        view.route_commands({std::begin(kTableCommands), std::end(kTableCommands)});
        return frame;
    };
}

} // namespace

IndicatorTable* FindChartTable(wxDocument& document) {
    for (wxView* view : document.GetViewsVector())
        if (auto* shown = dynamic_cast<platform::ui::DocView*>(view); shown && shown->window())
            if (auto* table = dynamic_cast<IndicatorTable*>(&shown->view())) return table;
    return nullptr;
}

// Leaves the link untouched when it returns false, so a caller can go on to another classifier.
// Unlike FindChartTable, it does not require the view to have a window.
bool ClassifyChartTable(wxView& view, DocViewLink& link) {
    auto* shown = dynamic_cast<platform::ui::DocView*>(&view);
    if (!shown || !dynamic_cast<IndicatorTable*>(&shown->view())) return false;
    link.kind = DocViewLink::TableView;
    link.view = &view;
    return true;
}

void wire_chart_table_template() {
    LumetDocManager::add_wiring([](TemplateId id, const ChildFrameMaker& frame) -> std::optional<TemplateParts> {
        if (id != TemplateId::ChartTable) return std::nullopt;
        return TemplateParts{wxCLASSINFO(document::ChartDocument), &make_table, table_frame(frame), {}};
    });
}

} // namespace chart
