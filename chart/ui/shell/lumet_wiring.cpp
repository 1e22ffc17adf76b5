/*
 * Supplies the document classes, views and frames of the ledger, search and performance templates,
 * and gives their windows menus and keys. wire_lumet_documents() only registers functions; the
 * wiring itself runs when the document manager adds its templates, and by then the application
 * object must exist. wire() picks the parts for one template id. For search and performance the
 * frame factory also carries a callback, searcher_list_ready() or report_ready(), that fits out
 * the window around the finished view.
 */
#include "shell/lumet_wiring.h"

#include "shell/ext_mdi_child_wnd.h"
#include "shell/lumet_app.h"
#include "shell/main_frame.h"

#include "ledgers/ledger_context_menu.h"
#include "ledgers/ledger_windows.h"
#include "ledgers/option_ledger_document.h"
#include "ledgers/spread_frm.h"
#include "ledgers/spread_ledger_document.h"
#include "search/profit_curve_chart_pens.h"
#include "search/profit_curve_wx_document.h"
#include "search/search_dialogs_search_property_dlg.h"
#include "search/search_dialogs_verification_dlg.h"
#include "search/searcher_table_wx_host.h"
#include "search/views/profit_curve_view.h"

#include "search/searcher_document.h"

#include <ledra/stock.h>
#include <view/stored_chart_profile.h>

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_text.h>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/weakref.h>

namespace chart {

namespace {

// The profile and pens are made at the first report and shared by all later ones, so the
// application must exist by then. The cast throws for any other document class; wire() pairs this
// function with ProfitCurveWxDocument.
std::unique_ptr<platform::ui::View> make_report_view(wxDocument& document) {
    // The chart windows' pens, read from the profile each time the report draws.
    static StoredChartProfile chartProfile(LumetApp::get().profile());
    // Built from chartProfile, so it is declared after it and destroyed before it.
    static const ProfitCurveChartPens pens(chartProfile);
    auto& report = dynamic_cast<ProfitCurveWxDocument&>(document);
    return std::make_unique<ProfitCurveView>(report.Doc(), pens, &ledra::Stock::date);
}

// The condition list with its dialogs' host and its polling timer; the host comes first, the
// table holds it.
struct SearcherListParts {
    // The callbacks keep references to the document and to this object, so the document must
    // outlive the list and the parts must stay where they were built. The timer does not run until
    // the host calls the third callback.
    SearcherListParts(wxDocument& document)
        : dialogs(wxTheApp->GetTopWindow(), LumetApp::get().profile(), &ledra::Stock::latest_date,
                  &search_dialogs::IsDatabaseTradingDay,
                  {[&document] { return document.IsModified(); },
                   [&document] { document.Save(); },
                   [this] { poll.Start(kPollMilliseconds); },
                   {}}) {}
    // The timer repeats at this interval until it is stopped.
    static constexpr int kPollMilliseconds = 600;
    wxTimer poll;
    SearcherTableWxHost dialogs;
};

// The parts are a base class, not members, because bases are built in the order listed and before
// any member: `dialogs` is ready when SearcherTable receives it, and is destroyed only after the
// table.
class SearcherList : private SearcherListParts, public SearcherTable {
public:
    explicit SearcherList(SearcherDocument& document)
        : SearcherListParts(document), SearcherTable(document.searcher(), dialogs) {
        // Every timer event polls the run.
        poll.Bind(wxEVT_TIMER, [this](wxTimerEvent& event) { OnTimer(event.GetId()); });
    }
    // Polling ends while the table is still whole; the timer itself lives in the base that is
    // destroyed last.
    ~SearcherList() override { poll.Stop(); }
};

std::unique_ptr<platform::ui::View> make_searcher_list(wxDocument& document) {
    return std::make_unique<SearcherList>(dynamic_cast<SearcherDocument&>(document));
}

// The condition list's edit menu or its context menu: the same commands, the
// context menu's verify item without its key text.
LedgerContextMenu searcher_menu(SearcherTable& table, bool context) {
    // Command 0 stands for a separator. The enabling function holds the table by reference, so the
    // table has to outlive every menu built from these items.
    return {context ? SearcherTable::ContextMenu : SearcherTable::EditMenu,
            {{SearcherTable::CommandProperties, "設定(&P)...\tEnter"},
             {0, ""},
             {SearcherTable::CommandAdd, "追加(&A)"},
             {SearcherTable::CommandInsert, "挿入(&I)\tIns"},
             {SearcherTable::CommandDelete, "削除(&D)\tDel"},
             {0, ""},
             {SearcherTable::CommandUp, "上へ(&U)"},
             {SearcherTable::CommandDown, "下へ(&N)"},
             {0, ""},
             {SearcherTable::CommandSearch, "検索(&S)...\tF5"},
             {SearcherTable::CommandVerify, context ? "検証(&T)..." : "検証(&T)...\tF8"},
             {SearcherTable::CommandStop, "検索中止(&S)\tShift+F5"}},
            [&table](int command) { return table.IsCommandEnabled(command); },
            {}};
}

// The document window around a view's window gets an edit menu in its menu bar holding the
// items of `items`: their commands run on the view, their state is asked each time the menu
// opens. The window has its menu bar from the start; the edit menu is added once.
void give_edit_menu(platform::ui::ViewWindow& shown, wxDocument& document, const LedgerContextMenu& items) {
    const wxString title = platform::ui::to_wx("編集(&E)");
    ExtMDIChildWnd* child = nullptr;
    // Climbs from the view's window through its parents to the nearest document window; without
    // one there is no menu bar to extend.
    for (wxWindow* w = &shown; w && !child; w = w->GetParent())
        child = dynamic_cast<ExtMDIChildWnd*>(w);
    if (!child) return;
    if (const wxMenuBar* bar = child->GetMenuBar(); bar && bar->FindMenu(title) != wxNOT_FOUND) return;
    platform::ui::CommandMenu built;
    std::vector<int> commands;
    // Separators enter the menu but not `commands`, which lists what is to be enabled and routed.
    // The condition list's twelve items give three separators and nine commands.
    for (const LedgerMenuItem& item : items.items) {
        if (item.command == 0) {
            built.append_separator();
            continue;
        }
        built.append(item.command, platform::ui::to_wx(item.text));
        commands.push_back(item.command);
    }
    // release() gives up the built menu, and the same pointer then serves both to place it in the
    // menu bar and to enable its items.
    wxMenu* edit = built.release();
    child->set_document_menus(LumetApp::get().doc_manager(), {{title, edit}});
    child->enable_when_opened(edit, commands, items.enabled);
    // The menu belongs to the document window, so its commands have to be routed to the view that
    // carries them out; a view that is not a DocView is passed over.
    if (auto* view = dynamic_cast<platform::ui::DocView*>(FindDocView(document, shown.view())))
        view->route_commands(commands);
}

// Runs once the condition list has its window. Both menus come from searcher_menu(), so their
// commands and enabling rules stay the same.
void searcher_list_ready(platform::ui::ViewWindow& shown, wxDocument& document) {
    auto* table = dynamic_cast<SearcherTable*>(shown.view());
    if (!table) return;
    BindLedgerContextMenu(shown, searcher_menu(*table, true));
    give_edit_menu(shown, document, searcher_menu(*table, false));
    // These keys match the key texts of the edit menu's search, verify and stop items; a change to
    // one needs the same change to the other. The table copies the entries, so the local array may
    // go.
    const wxAcceleratorEntry keys[] = {
        platform::ui::accelerator(wxACCEL_NORMAL, WXK_F5, SearcherTable::CommandSearch),
        platform::ui::accelerator(wxACCEL_NORMAL, WXK_F8, SearcherTable::CommandVerify),
        platform::ui::accelerator(wxACCEL_SHIFT, WXK_F5, SearcherTable::CommandStop),
    };
    shown.SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

// The report's adding command, offered on its window.
constexpr int kCommandAddReports = 32853;

void report_ready(platform::ui::ViewWindow& shown, wxDocument& document) {
    // The weak reference turns null when the window is destroyed, and the handler then does
    // nothing. The document is held by plain reference and must outlive the window.
    wxWeakRef<wxWindow> window(&shown);
    shown.Bind(wxEVT_CONTEXT_MENU, [window, &document](wxContextMenuEvent& event) {
        if (!window) return;
        platform::ui::CommandMenu menu;
        menu.append(kCommandAddReports, platform::ui::to_wx("加算(&D)..."));
        // The popup returns the chosen command, so the result is compared here and no menu handler
        // is bound; closing the menu without a choice does nothing.
        if (platform::ui::popup_menu(window.get(), menu, platform::ui::context_menu_point(*window, event)) ==
            kCommandAddReports)
            if (auto* report = dynamic_cast<ProfitCurveWxDocument*>(&document)) report->AddReports();
    });
}

// The parts are listed as document class, view factory, frame factory and own view. The last is
// left empty throughout, so the template uses the two factories.
std::optional<TemplateParts> wire(TemplateId id, const ChildFrameMaker& frame) {
    switch (id) {
    case TemplateId::OptionLedger:
        return TemplateParts{wxCLASSINFO(OptionLedgerDocument),
                             &OptionLedgerDocument::MakeTable,
                             OptionLedgerDocument::Frame(frame),
                             {}};
    case TemplateId::SpreadLedger:
        return TemplateParts{
            wxCLASSINFO(SpreadLedgerDocument), &SpreadLedgerDocument::MakeTable, SpreadFrm::Factory(frame), {}};
    case TemplateId::Search:
        return TemplateParts{wxCLASSINFO(SearcherDocument),
                             &make_searcher_list,
                             platform::ui::held_view_frame(frame, searcher_list_ready),
                             {}};
    case TemplateId::Performance:
        return TemplateParts{wxCLASSINFO(ProfitCurveWxDocument),
                             &make_report_view,
                             platform::ui::held_view_frame(frame, report_ready),
                             {}};
    // Chart, ChartTable and NameGroup end here, which leaves them to the other wirings.
    default:
        return std::nullopt;
    }
}

} // namespace

void wire_lumet_documents() {
    // main() calls this function before it creates the application object, so LumetApp::get() is
    // used only inside the functions registered here.
    LumetDocManager::add_wiring([](TemplateId id, const ChildFrameMaker& frame) {
        LedgerWindowsEnvironment& ledgers = LedgerWindowsEnvironment::Get();
        // The wiring is called once per template id, up to seven times in add_templates(), but
        // this setup must happen once; the profile pointer set first marks it as done. Without the
        // check a further font receiver would be added at each call.
        if (!ledgers.profile) {
            ledgers.profile = &LumetApp::get().profile();
            ledgers.openDailyChart = [](const LedgerChartRequest& request) {
                LumetApp::get().OnNewDailyChart(BuilderFor(request));
            };
            // The font is copied, so the pointer is not kept after the call; null resets the
            // reports to no font of their own.
            CMainFrame::add_font_receiver([](const platform::ui::Font* font) {
                ProfitCurveView::SetFont(font ? std::optional<platform::ui::Font>(*font) : std::nullopt);
            });
        }
        return wire(id, frame);
    });
    // The batch asks its settings through the same dialogs as the condition list.
    LumetApp::batch_settings_dialog() = [](wxWindow*, BatchSettings& settings) {
        const platform::Profile& profile = LumetApp::get().profile();
        // Search runs get the search dialog and every other kind the inspect dialog. The settings
        // are written only after OK, so a cancelled dialog returns false and leaves them as they
        // were.
        if (settings.kind == RunKind::Search) {
            SearchPropertyDlg dialog(nullptr, profile, ledra::Stock::latest_date(),
                                     &search_dialogs::IsDatabaseTradingDay);
            if (dialog.ShowModal() != wxID_OK) return false;
            settings.search = dialog.settings;
            return true;
        }
        InspectPropertyDlg dialog(nullptr, profile, ledra::Stock::latest_date(), 0);
        if (dialog.ShowModal() != wxID_OK) return false;
        settings.inspect = dialog.settings;
        return true;
    };
}

} // namespace chart
