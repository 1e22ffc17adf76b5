/*
 * Starts the program, opens its windows and runs the commands that act on a whole document. An
 * opening command shows a dialog that fills a PendingSelection; Open keeps it in pending_,
 * CreateDocument opens a new document from it, and NewFrame lets the template build the view and
 * its frame. The factories set up in OnInit read the same pending_, so it has to be filled before
 * a window is made. Commands on an open document skip the first steps and add windows to it
 * through NewFrame alone.
 */
#include "ui/corspr_app.h"

#include "rules/action_list.h"
#include "rules/program_title.h"
#include "ui/child_frame.h"
#include "ui/dual_chart_frame.h"
#include "ui/main_frame.h"
#include "ui/monthly_chart_frame.h"
#include "ui/spread_dialogs.h"
#include "views/dual_chart_panes.h"
#include "views/monthly_charts.h"
#include "views/page_decoration.h"
#include "views/positioning_view.h"
#include "views/price_charts.h"
#include "views/spread_tables.h"

#include <platform/message_box.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/font_description.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/docmdi.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <clocale>
#include <functional>

namespace corspr {

using platform::ui::to_wx;

namespace {

constexpr int kAboutBox = 100;
constexpr const char* kUnregistered = "指定された銘柄は登録されていません。";
constexpr const char* kNoMonthOnDay = "指定された銘柄が登録されていないか、\nその日付にはどの限月も取引されていません。";
constexpr const char* kNotTogether = "指定された銘柄が登録されていないか、\n同時期に取引されていません。";
constexpr const char* kSearchPrompt = "検索する日付を入力してください。";
constexpr const char* kSearchTitle = "検索結果";

// The templates in their order: the window kind's resource, its document and its view.
struct TemplateSpec {
    int resource;
    // Tells apart the two templates that share MonthlyChartResource; it also says as what kind a
    // new document is opened.
    DocumentKind kind;
};
// The position in this list is the template index used throughout, since templates_ and untitled_
// follow the same order. The entries need static storage: each template, and the factories bound
// to it, keep references to them.
constexpr TemplateSpec kTemplates[] = {
    {FourPricesResource, DocumentKind::Single},   {AllMonthsResource, DocumentKind::Multi},
    {MonthlyChartResource, DocumentKind::Multi},  {MonthlyChartResource, DocumentKind::Multi2},
    {BlockResource, DocumentKind::Multi},         {Block2Resource, DocumentKind::Multi2},
    {CandleChartResource, DocumentKind::Single},  {DualChartResource, DocumentKind::Dual},
    {SearchResource, DocumentKind::Search},
};

// The frame both panes of a chart window share: its read-out goes to the main window's status bar.
std::shared_ptr<DualPaneFrame> MakePaneFrame() {
    // The main window is looked up for each message rather than captured. If the top window is
    // gone or is another kind, the text is dropped.
    return std::make_shared<DualPaneFrame>([](const std::string& text) {
        if (auto* main = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow())) main->SetStatusText(text);
    });
}

// The frame of a chart standing alone: its read-out goes to the main window's status bar.
class StatusChartFrame : public ChartFrame {
public:
    void SetStatusText(const std::string& text) override {
        if (auto* main = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow())) main->SetStatusText(text);
    }
};

// The lower pane of a chart window, sharing the upper pane's frame: the volume under the candles,
// the spread under two contracts' closes.
std::unique_ptr<platform::ui::View> MakeLowerPane(int resource, platform::ui::DocView& upper, SpreadDocument& document,
                                                  const platform::Profile& profile, const PendingSelection& pending) {
    auto* chart = dynamic_cast<ChartWindow*>(&upper.view());
    // A lower pane needs a chart above whose frame it can share. The document must answer single()
    // even when it holds two contracts; the next test tells the two cases apart.
    if (!chart || !document.single() || (resource != CandleChartResource && resource != DualChartResource))
        return nullptr;
    // Asked first because single() already holds for both kinds at this point; in the other order
    // a pair of contracts would get the volume chart.
    if (DualFuturesDoc* dual = document.dual())
        return std::make_unique<DualSpreadChart>(profile, chart->frame_link(), *dual, pending.markedPosition);
    return std::make_unique<VolumeChart>(profile, chart->frame_link(), *document.single());
}

// The view of a template over its document. The program makes each document of its template's
// kind from the pending selection before it asks for the view, so the view finds the document
// part it shows; a document without that part gets no view (and no window) rather than a view
// over nothing.
std::unique_ptr<platform::ui::View> MakeView(const TemplateSpec& spec, SpreadDocument& document, SpreadWindows& windows,
                                             const platform::Profile& profile, const PendingSelection& pending) {
    switch (spec.resource) {
    case MonthlyChartResource:
        // The two-code part is asked for first, so a document that offers both parts gets the
        // two-code chart.
        if (MultiFuturesDoc2* two = document.multi2())
            return std::make_unique<MonthlyChartBar2>(profile, std::make_shared<StatusChartFrame>(), *two);
        if (MultiFuturesDoc* multi = document.multi())
            return std::make_unique<MonthlyChartBar>(profile, std::make_shared<StatusChartFrame>(), *multi);
        return nullptr;
    case CandleChartResource:
        if (SingleFuturesDoc* single = document.single())
            return std::make_unique<FourPricesChart>(profile, MakePaneFrame(), *single);
        return nullptr;
    case DualChartResource:
        if (DualFuturesDoc* dual = document.dual())
            return std::make_unique<DualClosesChart>(profile, MakePaneFrame(), *dual, pending.markedPosition);
        return nullptr;
    case FourPricesResource:
        if (SingleFuturesDoc* single = document.single()) return std::make_unique<FourPricesTable>(*single);
        return nullptr;
    case AllMonthsResource:
        if (MultiFuturesDoc* multi = document.multi()) return std::make_unique<MonthlySpreadTable>(*multi, windows);
        return nullptr;
    case BlockResource:
        // The table's starting day is taken from the pending selection, not from the document.
        if (MultiFuturesDoc* multi = document.multi())
            return std::make_unique<SpreadBlockTable>(*multi, windows, pending.date1);
        return nullptr;
    case Block2Resource:
        if (MultiFuturesDoc2* two = document.multi2())
            return std::make_unique<SpreadBlockTable2>(*two, windows, pending.date1);
        return nullptr;
    case SearchResource:
    default:
        if (PositioningSearcher* searcher = document.searcher())
            return std::make_unique<PositioningView>(*searcher, windows);
        return nullptr;
    }
}

// An opening command's dialog, with the step that copies what was chosen in it into a selection.
struct OpeningDialog {
    // A raw pointer: OnOpeningCommand ends its life with Destroy(). The step below reads from the
    // dialog, so it may run only before that.
    SpreadSelectionDialog* dialog;
    std::function<void(PendingSelection&)> take;
};

OpeningDialog ContractDialog(wxWindow* parent, const platform::Profile& settings) {
    auto* contract = new ContractSelectionDlg(parent, settings);
    return {contract, [contract](PendingSelection& pending) {
                pending.code1 = contract->rules.code;
                // A contract is passed on by the date of its month, in the same field that holds a
                // trading day for the code-and-date dialogs and the first day of a period for the
                // search.
                pending.date1 = contract->rules.month.date();
            }};
}

// The contract's candles come with its volume below.
OpeningDialog CandleContractDialog(wxWindow* parent, const platform::Profile& settings) {
    OpeningDialog contract = ContractDialog(parent, settings);
    // Wraps the contract dialog's own step: that runs first and the pane is set after it, so both
    // commands share one dialog and one way of reading it.
    return {contract.dialog, [take = std::move(contract.take)](PendingSelection& pending) {
                take(pending);
                pending.lowerPane = LowerPane::VolumeChart;
            }};
}

OpeningDialog CodeDateDialog(wxWindow* parent, const platform::Profile& settings) {
    auto* codeDate = new CodeDateSelectionDlg(parent, settings);
    return {codeDate, [codeDate](PendingSelection& pending) {
                pending.code1 = codeDate->rules.code;
                pending.date1 = codeDate->rules.date;
            }};
}

OpeningDialog TwoCommodityDialog(wxWindow* parent, const platform::Profile& settings) {
    auto* two = new TwoCommoditySelectionDlg(parent, settings);
    return {two, [two](PendingSelection& pending) {
                pending.code1 = two->rules.code1;
                pending.code2 = two->rules.code2;
                pending.date1 = two->rules.date;
                // Both ratios travel with the selection, because the document of two commodities
                // needs them for its cross block.
                pending.ratio1 = two->rules.ratio1;
                pending.ratio2 = two->rules.ratio2;
            }};
}

OpeningDialog ContractPairDialog(wxWindow* parent, const platform::Profile& settings) {
    auto* pair = new ContractPairSelectionDlg(parent, settings);
    return {pair, [pair](PendingSelection& pending) {
                pending.code1 = pair->rules.code1;
                pending.code2 = pair->rules.code2;
                pending.date1 = pair->rules.month1.date();
                pending.date2 = pair->rules.month2.date();
                pending.ratio1 = pair->rules.ratio1;
                pending.ratio2 = pair->rules.ratio2;
                // The selection starts as a copy of the last one used, which may carry a position
                // marked from a block table; -1 overwrites it.
                pending.markedPosition = -1;
                pending.lowerPane = LowerPane::DualSpreadChart;
            }};
}

OpeningDialog PeriodDialog(wxWindow* parent, const platform::Profile& settings) {
    auto* period = new PeriodSelectionDlg(parent, settings);
    // Set before the dialog is shown, since the period dialog has no prompt of its own for a
    // search.
    period->rules.prompt = kSearchPrompt;
    return {period, [period](PendingSelection& pending) {
                pending.date1 = period->rules.first;
                pending.date2 = period->rules.last;
            }};
}

// The opening commands of the main window: the dialog each shows, the window kind it opens and
// the refusal shown when no window can be made from the selection.
struct OpeningCommand {
    int command;
    int resource;
    const char* refusal;
    // A function rather than a dialog, so nothing is built until the command is chosen.
    OpeningDialog (*makeDialog)(wxWindow* parent, const platform::Profile& settings);
};
const OpeningCommand kOpeningCommands[] = {
    {CmdFourPrices, FourPricesResource, kUnregistered, ContractDialog},
    {CmdAllMonths, AllMonthsResource, kNoMonthOnDay, CodeDateDialog},
    {CmdBlock, BlockResource, kNoMonthOnDay, CodeDateDialog},
    {CmdBlock2, Block2Resource, kNoMonthOnDay, TwoCommodityDialog},
    {CmdCandleChart, CandleChartResource, kUnregistered, CandleContractDialog},
    {CmdDualChart, DualChartResource, kNotTogether, ContractPairDialog},
    {CmdSearch, SearchResource, NoTradingDayMessage, PeriodDialog},
};

// Returns a pointer into the static table, which stays valid, or null for a command that opens
// nothing.
const OpeningCommand* FindOpeningCommand(int command) {
    for (const OpeningCommand& opening : kOpeningCommands)
        if (opening.command == command) return &opening;
    return nullptr;
}

} // namespace

// A template of the program: its documents are never read from files; the program makes each
// from the pending selection before it asks for the frame.
class SpreadTemplate : public platform::ui::ViewTemplate {
public:
    // The file filter and directory are empty because nothing is loaded from disk, and the
    // resource number serves as description and type names. The invisible flag keeps the template
    // out of the library's own lists of file types.
    SpreadTemplate(wxDocManager* manager, const TemplateSpec& spec, platform::ui::ViewTemplate::ViewFactory view,
                   platform::ui::FrameFactory frame)
        : ViewTemplate(manager, wxString::Format("%d", spec.resource), wxEmptyString, wxEmptyString,
                       wxString::Format("%d", spec.resource), wxString::Format("%d", spec.resource),
                       wxCLASSINFO(SpreadDocument), std::move(view), std::move(frame), wxTEMPLATE_INVISIBLE),
          spec_(spec) {}

    const TemplateSpec& spec() const { return spec_; }
    // Gives the program access to the library's protected creation step, which makes a document
    // without a view. CreateDocument can then refuse a selection before any window exists.
    wxDocument* NewDocument() { return DoCreateDocument(); }

private:
    // A reference, so the entry must outlive the template; the entries of kTemplates do.
    const TemplateSpec& spec_;
};

// Takes over the lock obtained before this object was made and holds it until OnExit releases it.
CCorsprApp::CCorsprApp(std::unique_ptr<platform::InstanceLock> startLock)
    : App(ProgramTitle), instance_(std::move(startLock)) {}

// Registers the templates, builds the main window and binds its commands before showing it.
// Returning false ends the program at once.
bool CCorsprApp::OnInit() {
    if (!App::OnInit()) return false;
    // Keeps the full stop as decimal point in the C library's number formatting and parsing,
    // whatever the user's locale. It follows the base class's start so that a locale chosen there
    // does not override it.
    std::setlocale(LC_NUMERIC, "C");

    manager_ = new wxDocManager;
    for (const TemplateSpec& spec : kTemplates)
        templates_.push_back(new SpreadTemplate(
            manager_, spec,
            [this, &spec](wxDocument& document) -> std::unique_ptr<platform::ui::View> {
                // The cast holds because the template is declared with the SpreadDocument class.
                // pending_ is read when the view is made, not when the template is registered.
                return MakeView(spec, static_cast<SpreadDocument&>(document), *this, profile(), pending_);
            },
            [this, &spec](wxDocument& document, platform::ui::DocView& view) -> wxWindow* {
                // The templates are registered before the main window is created, so the factory
                // checks for it when called.
                if (!frame_) return nullptr;
                // The monthly bar chart has a frame class of its own, which is not given the
                // document command callback.
                if (spec.resource == MonthlyChartResource) return new MonthlyChartBarFrame(&document, view, frame_);
                // Captures only the program, while the document, command and window kind arrive
                // with each call; one callback therefore suits either frame below.
                auto runDocumentCommand = [this](wxDocument& shown, int command, int resource) {
                    RunDocumentCommand(shown, command, resource);
                };
                // Whether a lower pane can be made decides the frame. With one, the view's parent
                // is the pane area inside a DualChartFrame, not the frame itself; otherwise the
                // window is a plain child frame.
                if (std::unique_ptr<platform::ui::View> lower =
                        MakeLowerPane(spec.resource, view, static_cast<SpreadDocument&>(document), profile(), pending_))
                    return (new DualChartFrame(&document, view, frame_, spec.resource, runDocumentCommand, profile(),
                                               std::move(lower)))
                        ->pane_parent();
                return new CorsprMDIChildWnd(&document, view, frame_, spec.resource, runDocumentCommand);
            }));
    // One counter for each template, starting from zero; CreateDocument uses it to number search
    // results.
    untitled_.assign(templates_.size(), 0);

    frame_ = new CMainFrame(manager_, profile());
    // A main window without its tool bar or status bar is treated as a failed start.
    if (!frame_->GetToolBar() || !frame_->GetStatusBar()) {
        frame_->Destroy();
        return false;
    }
    SetTopWindow(frame_);
    platform::ui::forget_when_destroyed(frame_);
    for (const OpeningCommand& opening : kOpeningCommands)
        frame_->Bind(
            wxEVT_MENU, [this, command = opening.command](wxCommandEvent&) { OnOpeningCommand(command); },
            platform::ui::wx_id(opening.command));
    frame_->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnCloseAll(); }, platform::ui::wx_id(CmdCloseAll));
    frame_->Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The action list gets the same handler as the menu, so a listed command opens its
            // window in exactly the same way.
            RunActionList(frame_, profile(), [this](int command) { OnOpeningCommand(command); });
        },
        platform::ui::wx_id(CmdActionList));
    frame_->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowAbout(); }, platform::ui::wx_id(CmdAbout));
    // The printer holds a pointer to this object, so OnExit has to replace it.
    platform::ui::set_page_header_printer(
        [this](platform::ui::Canvas& canvas, const platform::ui::PrintInfo& info) { PrintPageHeader(canvas, info); });

    // The first run writes the font it starts with.
    if (profile().get_string(platform::ui::kFontSection, "FaceName").empty()) frame_->font_description().save(profile());

    // Only the first start answers a second one.
    if (instance_.holds_lock()) instance_.answer_raise(InstanceName, ProgramTitle, [this] { return frame_; });

    frame_->SendSizeEvent();
    // The saved state is applied before Show(), so the window need not appear at its normal size
    // first.
    if (profile().get_int("Geometry", "Maximized", 0) != 0) frame_->Maximize();
    frame_->Show();
    frame_->Update();
    if (frame_->GetClientWindow()) frame_->GetClientWindow()->SetFocus();
    // Deferred until the event loop handles pending calls, after start-up has returned. The main
    // window may be gone by then, hence the second test.
    if (ActionListShowOnBoot(profile()))
        CallAfter([this] {
            if (frame_) RunActionList(frame_, profile(), [this](int command) { OnOpeningCommand(command); });
        });
    return true;
}

int CCorsprApp::OnExit() {
    // Child windows are tabs here: the value is kept as it was read.
    profile().write_int("Geometry", "ChildMaximized", profile().get_int("Geometry", "ChildMaximized", 0));
    // The header printer and the answer to a second start both call back into this object, so both
    // are withdrawn before anything is taken apart.
    platform::ui::set_page_header_printer({});
    instance_.stop_answering();
    // The document manager owns its templates and deletes them too, so the pointers in templates_
    // must not be used after this line.
    delete manager_;
    manager_ = nullptr;
    // The lock is given up only after the documents are gone.
    instance_.release();
    return App::OnExit();
}

// The kind counts only for the monthly chart, the one resource listed twice: with Multi it gives
// 2, with Multi2 it gives 3. BlockResource gives 4 whatever the kind. An unknown resource gives
// -1, which callers must not use as an index.
int CCorsprApp::TemplateOf(int resource, DocumentKind kind) const {
    for (std::size_t i = 0; i < templates_.size(); ++i)
        if (templates_[i]->spec().resource == resource &&
            (resource != MonthlyChartResource || templates_[i]->spec().kind == kind))
            return static_cast<int>(i);
    return -1;
}

// Makes a document from pending_ and then its window or windows. A null result means that the
// selection was refused or that no main view could be made, and the caller shows one refusal for
// both.
SpreadDocument* CCorsprApp::CreateDocument(int index) {
    SpreadTemplate* templ = templates_[index];
    auto* document = dynamic_cast<SpreadDocument*>(templ->NewDocument());
    if (!document) return nullptr;
    // The wait cursor lasts until the function returns, so it covers the making of the windows as
    // well as the reading of prices.
    wxBusyCursor wait;
    // The document is not yet known to the manager, so a refused one can simply be deleted.
    if (!document->Open(templ->spec().kind, pending_)) {
        delete document;
        return nullptr;
    }
    // The template and the manager are linked only now, when the document holds its data and
    // before any view is created on it.
    document->SetDocumentTemplate(templ);
    manager_->AddDocument(document);
    // A search has no contract to be named after. The counter rises before use, giving 検索結果1, then
    // 検索結果2, and a number is not used again after its window closes.
    if (templ->spec().kind == DocumentKind::Search)
        document->SetTitle(to_wx(kSearchTitle + std::to_string(++untitled_[index])));
    else
        document->SetTitle(to_wx(document->EngineTitle()));
    // The all-months and block tables open with their document's bar chart.
    int companion = -1;
    // The companion's kind must match the document's: the one-code tables take the Multi chart,
    // the two-code block the Multi2 chart.
    if (templ->spec().resource == AllMonthsResource || templ->spec().resource == BlockResource)
        companion = TemplateOf(MonthlyChartResource, DocumentKind::Multi);
    if (templ->spec().resource == Block2Resource) companion = TemplateOf(MonthlyChartResource, DocumentKind::Multi2);
    // The companion opens before the table because NewFrame activates and focuses what it makes;
    // the table, opened last, ends up in front.
    if (companion >= 0) document->SetCompanion(NewFrame(*document, companion));
    if (!NewFrame(*document, index)) {
        // The companion takes the document along; without one it goes here.
        if (document->GetViewsVector().empty()) {
            manager_->RemoveDocument(document);
            delete document;
        } else {
            document->DeleteAllViews();
        }
        return nullptr;
    }
    // The window is shown: its search starts.
    if (templ->spec().kind == DocumentKind::Search) document->StartSearch();
    return document;
}

// Adds a window on a document that is already open. Null means that the index was negative or that
// the template made no view; the document itself is left for the caller to deal with.
wxWindow* CCorsprApp::NewFrame(SpreadDocument& document, int index) {
    if (index < 0) return nullptr;
    // The library deletes a document that loses its last view. If creating the view fails, that
    // would free the document while CreateDocument still has to inspect and delete it, so it is
    // held back for the length of the call.
    document.SuspendAutoDelete(true);
    wxView* view = templates_[index]->CreateView(&document, wxDOC_NEW);
    document.SuspendAutoDelete(false);
    if (!view) return nullptr;
    wxWindow* frame = view->GetFrame();
    auto* dual = dynamic_cast<DualChartFrame*>(frame);
    // The panes are split before the window is shown, and each pane gets its first update only
    // after the layout below.
    if (dual) dual->split();
    if (frame) frame->Show();
    // The tab takes its page's size before the table is laid out: a table opening at its last
    // rows must know how many rows the page shows.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
    if (auto* shown = dynamic_cast<platform::ui::DocView*>(view)) shown->initial_update();
    // The lower pane follows the upper one, whose frame it shares.
    if (dual) dual->initial_update_lower();
    if (auto* companion = dynamic_cast<MonthlyChartBarFrame*>(frame)) companion->PlaceAtRightOf(*frame_);
    if (auto* child = dynamic_cast<wxMDIChildFrame*>(frame)) child->Activate();
    // Focus is set last, after activation, so that the keyboard ends up in the view's own window
    // and not in its frame.
    if (auto* shown = dynamic_cast<platform::ui::DocView*>(view); shown && shown->window()) shown->window()->SetFocus();
    return frame;
}

// Looks the template up as Multi, which fits the opening commands because the kind matters only
// for the monthly chart. The selection stays in pending_ even if the document is refused, and
// becomes the starting point for the next one.
bool CCorsprApp::Open(int resource, const PendingSelection& pending) {
    const int index = TemplateOf(resource, DocumentKind::Multi);
    if (index < 0) return false;
    pending_ = pending;
    return CreateDocument(index) != nullptr;
}

// Shows the given text's date as the starting value. Cancelling gives an empty result, which
// differs from any date the user confirmed.
std::optional<ledra::Date> CCorsprApp::AskDay(const std::string& prompt, const std::string& dateText) {
    DayDialog dialog(frame_);
    dialog.prompt = prompt;
    dialog.date = ledra::Date(dateText.c_str());
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.date;
}

void CCorsprApp::Refuse(const std::string& text) {
    platform::message_box(text, "", platform::MbButtons::Ok, platform::MbIcon::Warning);
}

// Applies a command to the window in front, passing its kind along so that a new window can be of
// the same kind. Nothing happens if that window is another class of frame or has no document.
void CCorsprApp::RunDocumentCommand(int command) {
    if (!frame_) return;
    if (auto* child = dynamic_cast<CorsprMDIChildWnd*>(frame_->GetActiveChild()))
        if (child->GetDocument()) RunDocumentCommand(*child->GetDocument(), command, child->resource());
}

void CCorsprApp::RunDocumentCommand(wxDocument& base, int command, int resource) {
    auto* document = dynamic_cast<SpreadDocument*>(&base);
    if (!document) return;
    switch (command) {
    case CmdNewWindow: {
        // Passing the document's own kind matters for the monthly chart, where it picks the
        // template that fits one code or two.
        const int index = TemplateOf(resource, document->kind());
        if (index >= 0) NewFrame(*document, index);
        break;
    }
    case CmdCandleOfMonth:
        pending_.lowerPane = LowerPane::VolumeChart;
        // The new window shares this document instead of opening a second one. A failed lookup is
        // harmless, as NewFrame returns null for a negative index.
        NewFrame(*document, TemplateOf(CandleChartResource, document->kind()));
        break;
    case CmdFourPricesOfMonth:
        NewFrame(*document, TemplateOf(FourPricesResource, document->kind()));
        break;
    case CmdTradeRatios:
        EditTradeRatios(*document);
        break;
    case CmdSwap:
        if (DualFuturesDoc* dual = document->dual()) dual->SwapContracts();
        if (MultiFuturesDoc2* multi = document->multi2()) multi->SwapCommodities();
        // The title is renewed after the exchange, so it follows the new order, and then the views
        // are told to redraw.
        document->SyncTitle();
        document->UpdateAllViews(nullptr, 0);
        break;
    default:
        break;
    }
}

// Fills the dialog from whichever two-sided part the document has and writes the ratios back to
// the same part. A document with neither returns before the dialog is shown.
void CCorsprApp::EditTradeRatios(SpreadDocument& document) {
    TradeRatioSelectionDlg dialog(frame_, profile());
    if (DualFuturesDoc* dual = document.dual()) {
        // Either contract may be absent, and its name is then left blank.
        dialog.rules.name1 = dual->stock ? dual->stock->name() : "";
        dialog.rules.name2 = dual->stock2 ? dual->stock2->name() : "";
        dialog.rules.ratio1 = dual->ratio1;
        dialog.rules.ratio2 = dual->ratio2;
    } else if (MultiFuturesDoc2* multi = document.multi2()) {
        // The first month's name stands for the whole commodity, so both series need at least one
        // month.
        dialog.rules.name1 = multi->futuresSpread->get_futures(0).name();
        dialog.rules.name2 = multi->futuresSpread2->get_futures(0).name();
        dialog.rules.ratio1 = multi->ratio1;
        dialog.rules.ratio2 = multi->ratio2;
    } else {
        return;
    }
    // Cancelling leaves the ratios as they were and redraws nothing.
    if (dialog.ShowModal() != wxID_OK) return;
    if (DualFuturesDoc* dual = document.dual()) {
        // A pair of contracts takes its ratios through a method, whereas the two-code document has
        // plain fields; the update below covers both.
        dual->SetTradeRatios(dialog.rules.ratio1, dialog.rules.ratio2);
    } else if (MultiFuturesDoc2* multi = document.multi2()) {
        multi->ratio1 = dialog.rules.ratio1;
        multi->ratio2 = dialog.rules.ratio2;
    }
    document.UpdateAllViews(nullptr, 0);
}

// Repeats dialog and opening until a window is made or the user cancels. Commands that open
// nothing are ignored.
void CCorsprApp::OnOpeningCommand(int command) {
    const OpeningCommand* opening = FindOpeningCommand(command);
    if (!frame_ || !opening) return;
    // The dialog is made once: a refused selection reopens it as it was left.
    OpeningDialog shown = opening->makeDialog(frame_, profile());
    while (shown.dialog->ShowModal() == wxID_OK) {
        // Each attempt starts from the last stored selection, so fields this dialog does not set
        // keep their earlier values.
        PendingSelection pending = pending_;
        shown.take(pending);
        if (Open(opening->resource, pending)) break;
        Refuse(opening->refusal);
    }
    // The dialog is a window on the heap and is released through Destroy(), once its take step is
    // no longer needed.
    shown.dialog->Destroy();
}

// Searches are stopped before their documents are closed. The close is not forced, so a document
// may refuse it, and the bell reports that.
void CCorsprApp::OnCloseAll() {
    stop_searches(*manager_);
    if (!manager_->CloseDocuments(false)) wxBell();
}

// Called for printed pages through the hook set in OnInit. The title is that of the document in
// front; with no such window it stays empty, and the heading and footer are still drawn.
void CCorsprApp::PrintPageHeader(platform::ui::Canvas& canvas, const platform::ui::PrintInfo& info) {
    std::string title;
    if (frame_)
        if (auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame_->GetActiveChild()))
            if (child->GetDocument()) title = platform::ui::from_wx(child->GetDocument()->GetUserReadableName());
    PrintPageTitle(canvas, info, title);
    PrintPageFooter(canvas, info);
}

void CCorsprApp::ShowAbout() {
    // The dialog lives on the stack because ShowModal() does not return until it is closed; it
    // deletes the sizer and the controls made with new.
    wxDialog box(frame_, platform::ui::wx_id(kAboutBox), to_wx("ﾊﾞｰｼﾞｮﾝ情報"));
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(new wxStaticText(&box, wxID_ANY, to_wx(std::string(ProgramTitle) + " Version " + CORSPR_VERSION)), 0,
              wxALL, 12);
    body->Add(new wxButton(&box, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxBOTTOM, 12);
    box.SetSizerAndFit(body);
    box.ShowModal();
}

} // namespace corspr
