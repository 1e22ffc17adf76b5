/*
 * Builds the chart's child window and routes its commands. The constructor creates the splitter,
 * then the property tree, then the chart through makeChart, and binds menu ids only once both
 * panes exist. Most menu events reach RunCommand, which handles the stock commands itself, then
 * offers the id to ChartFrameCommands and finally to the tree; line and print commands go straight
 * to the chart window. Update events follow a similar split to set the enabled and checked states.
 * The frame enters the application's list when construction succeeds and moves to its front on
 * activation.
 */
#include "frame/chart_frm.h"

#include "frame/chart_property_view.h"
#include "shell/lumet_commands.h"

#include <document/chart_document.h>
#include <view/indicator_view.h>

#include <platform/message_box.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_text.h>

#include <wx/mdi.h>

#include <vector>

namespace chart {

namespace {

// The constructor binds these ids to RunCommand and OnUpdateCommand. A new id in the
// ChartFrameCommands tables needs an entry here too, or its menu item does nothing in this frame.
constexpr int frameCommands[] = {IdWidthLargest,  IdWidthLarge,   IdWidthMedium, IdWidthSmall,
                                 IdWidthSmallest, IdStepDaily,    IdStepWeekly,  IdStepMonthly,
                                 IdStepYearly,    IdReplaceStock, IdNextStock,   IdPreviousStock};

// The edit menu's tree commands, in the menu's order.
constexpr int treeMenuCommands[] = {IdSettings, IdHide, IdAdd, IdInsert, IdDelete, IdRename, IdUp, IdDown};

// A menu bar's key text is a live key on this toolkit, taken before the focused control sees it:
// the tree's plain keys (Enter, Ins, Del, F2) stay with the tree, which handles them itself and
// must leave them to a label being edited. Keys with Ctrl or Shift stay in the text.
wxString MenuBarText(const char* text) {
    wxString shown = platform::ui::to_wx(text);
    const int tab = shown.Find('\t');
    // A plus sign marks a key with a modifier. "\tEnter" has none and is cut off together with its
    // tab, while "\tCtrl+B" stays and works as a menu key.
    if (tab != wxNOT_FOUND && !shown.Mid(tab + 1).Contains("+")) shown.Truncate(tab);
    return shown;
}

} // namespace

ChartFrm::ChartFrm(wxDocument* document, wxView* chartView, wxMDIParentFrame* parent, const wxString& title,
                   ChartFrameServices& services, const ChartFactory& makeChart)
    : ExtMDIChildWnd(document, chartView, parent, title), services_(services), commands_(services) {
    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, platform::ui::filling_size(this),
                                     wxSP_LIVE_UPDATE);
    splitter_->SetMinSize(wxDefaultSize);
    // With a minimum of zero, wxSplitterWindow would let the user drag the divider to the edge and
    // so remove a pane.
    splitter_->SetMinimumPaneSize(1);
    // -1 means no width was ever stored. A stored 250 opens the tree at 250 and turns fitting off;
    // with nothing stored it opens at 100, and TrackWidth gets true so that the tree may grow to
    // its texts. A stored 0 counts as a stored width.
    const int stored = services_.Profile().GetInt("Geometry", "ChartPropertyPaneWidth", -1);
    const int width = stored >= 0 ? stored : 100;
    propertyView_ = new ChartPropertyView(splitter_, *this, services_.Profile(), width);
    propertyView_->SetFrame(this);
    if (document) propertyView_->SetDocument(document);
    // The property view has to exist by now, because the factory ties the chart to its tree.
    ChartPart part = makeChart(splitter_, propertyView_->GetTree());
    // Leaving here keeps chartWindow_ null, so IsCreated returns false. No command is bound and
    // the frame never enters the list of chart frames.
    if (!part.window || !part.view) return; // the creation failed: the caller destroys the frame
    chartWindow_ = part.window;
    chartView_ = part.view;
    propertyView_->GetTree().Attach(chartView_);
    splitter_->SplitVertically(propertyView_->GetControl(), chartWindow_, width);
    propertyView_->TrackWidth(splitter_, stored < 0);

    for (int id : frameCommands) {
        Bind(
            wxEVT_MENU, [this, id](wxCommandEvent&) { RunCommand(id); }, platform::ui::wx_id(id));
        Bind(wxEVT_UPDATE_UI, &ChartFrm::OnUpdateCommand, this, platform::ui::wx_id(id));
    }
    for (int id : ChartPropertyView::PopupCommands) {
        // Zero stands for a separator in the popup list and is no command to bind.
        if (!id) continue;
        Bind(
            wxEVT_MENU, [this, id](wxCommandEvent&) { RunCommand(id); }, platform::ui::wx_id(id));
        Bind(wxEVT_UPDATE_UI, &ChartFrm::OnUpdateCommand, this, platform::ui::wx_id(id));
    }
    // The line commands of the menu bar go to the chart view, as from its context menu.
    for (int id : IndicatorView::LineCommands) {
        Bind(
            wxEVT_MENU,
            [this, id](wxCommandEvent&) {
                if (auto* chart = dynamic_cast<platform::ui::ViewWindow*>(chartWindow_)) chart->run_command(id);
            },
            platform::ui::wx_id(id));
        Bind(
            wxEVT_UPDATE_UI,
            [this, id](wxUpdateUIEvent& event) {
                if (!chartView_) return;
                event.Enable(chartView_->IsCommandEnabled(id));
                // Only these two are added as check items in MakeDocumentMenus, and wxWidgets
                // allows a check mark only on checkable items.
                if (id == IndicatorView::RangeMode || id == IndicatorView::LineMode)
                    event.Check(chartView_->IsCommandChecked(id));
            },
            platform::ui::wx_id(id));
    }
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (auto* chart = dynamic_cast<document::ChartDocument*>(GetDocument())) chart->OnViewTable();
        },
        platform::ui::wx_id(ChartDoc::ViewTableCommand));
    // The file menu's print commands reach the document's active view, the chart or its tree:
    // either prints the chart (with the tree as its legend).
    for (wxView* view : {chartView, static_cast<wxView*>(propertyView_.get())})
        for (int id : {platform::ui::kCommandFilePrint, platform::ui::kCommandFilePrintPreview})
            if (view)
                view->Bind(
                    wxEVT_MENU,
                    [this, id](wxCommandEvent&) {
                        if (auto* chart = dynamic_cast<platform::ui::ViewWindow*>(chartWindow_)) chart->run_command(id);
                    },
                    platform::ui::wx_id(id));
    Bind(wxEVT_ACTIVATE, &ChartFrm::OnActivate, this);
    // Comes last, so that the list holds only frames with a working chart.
    if (auto* frames = services_.ChartFrames()) frames->bring_to_front(this);
}

ChartFrm::~ChartFrm() {
    // Also runs for a frame whose creation failed, so the list is asked to remove a frame it never
    // held.
    if (auto* frames = services_.ChartFrames()) frames->remove(this);
    // The status bar stops showing this chart's cursor text once the frame is gone: the child
    // frame leaves it to the window then in front, or to the idle text.
}

ChartFrm* ChartFrm::FromView(wxView* view) {
    return view ? dynamic_cast<ChartFrm*>(view->GetFrame()) : nullptr;
}

// Needs a live property view. The weak reference turns null once the document has deleted its
// views, so RunCommand and OnUpdateCommand test it first.
PropertyTree& ChartFrm::GetPropertyTree() {
    return propertyView_->GetTree();
}

void ChartFrm::ActivateChartView() {
    if (chartWindow_) chartWindow_->SetFocus();
}

void ChartFrm::ActivatePropertyView() {
    if (propertyView_ && propertyView_->GetControl()) propertyView_->GetControl()->SetFocus();
}

void ChartFrm::ShowNotice(const char* text) {
    platform::message_box(text, platform::ui::from_wx(wxTheApp->GetAppDisplayName()), platform::MbButtons::Ok,
                          platform::MbIcon::Information);
}

void ChartFrm::InvalidateChart() {
    if (chartWindow_) chartWindow_->Refresh();
}

platform::ui::CommandMenu ChartFrm::MakeWidthMenu() {
    platform::ui::CommandMenu menu;
    // Check items, because OnUpdateCommand marks the width in use; the steps below are plain items
    // and get no mark.
    for (int id : ChartFrameCommands::WidthCommands())
        menu.append_check(id, platform::ui::to_wx(ChartFrameCommands::MenuText(id)));
    return menu;
}

platform::ui::CommandMenu ChartFrm::MakeStepMenu() {
    platform::ui::CommandMenu menu;
    for (int id : ChartFrameCommands::StepCommands())
        menu.append(id, platform::ui::to_wx(ChartFrameCommands::MenuText(id)));
    return menu;
}

std::vector<std::pair<wxString, wxMenu*>> ChartFrm::MakeDocumentMenus() {
    using platform::ui::to_wx;
    platform::ui::CommandMenu edit;
    // Only the tree's texts need MenuBarText. The frame commands' keys all carry Ctrl or Shift, so
    // their texts are used whole.
    for (int id : treeMenuCommands) {
        if (id == IdHide)
            edit.append_check(id, MenuBarText(ChartPropertyView::MenuText(id, false)));
        else
            edit.append(id, MenuBarText(ChartPropertyView::MenuText(id, false)));
    }
    edit.append_separator();
    for (int id : IndicatorView::LineCommands) {
        if (id == IndicatorView::RangeMode || id == IndicatorView::LineMode)
            edit.append_check(id, to_wx(IndicatorView::CommandText(id)));
        else
            edit.append(id, to_wx(IndicatorView::CommandText(id)));
    }
    edit.append_separator();
    edit.append_submenu(to_wx("時間枠変更(&T)"), MakeStepMenu());
    edit.append_separator();
    for (int id : {IdReplaceStock, IdNextStock, IdPreviousStock})
        edit.append(id, to_wx(ChartFrameCommands::MenuText(id)));

    platform::ui::CommandMenu view;
    view.append_submenu(to_wx("幅(&W)"), MakeWidthMenu());
    view.append(ChartDoc::ViewTableCommand, to_wx("表形式(&B)"));
    view.append_separator();
    view.append(kCommandFont, to_wx("フォント(&F)..."));
    // The caller receives bare wxMenu pointers and has to pass them to an owner, such as a menu
    // bar.
    return {{to_wx("編集(&E)"), edit.release()}, {to_wx("表示(&V)"), view.release()}};
}

bool ChartFrm::RunCommand(int id) {
    switch (id) {
    case IdReplaceStock:
        OnReplaceStock();
        return true;
    case IdNextStock:
        OnWalkNameGroup(true);
        return true;
    case IdPreviousStock:
        OnWalkNameGroup(false);
        return true;
    default:
        break;
    }
    // False here means neither a width nor a step. IdDelete, for example, gives 0 from WidthOf and
    // -1 from StepOf, and so goes on to the tree.
    if (commands_.OnCommand(id)) return true;
    return propertyView_ && GetPropertyTree().OnCommand(id);
}

void ChartFrm::OnReplaceStock() {
    SeriesInstrument old, replacement;
    commands_.GetStock(old);
    // Asks again until the stock is available or the user cancels, and cancelling leaves the chart
    // unchanged. Both instruments live outside the loop, so values the sheet wrote are passed back
    // to it next time.
    for (;;) {
        if (!services_.AskReplacement(old, replacement)) return;
        if (services_.IsStockAvailable(replacement)) break;
        services_.ShowMessage(ReplacementNotFound, ReplaceCaption);
    }
    commands_.ReplaceStock(old, replacement);
}

void ChartFrm::OnWalkNameGroup(bool next) {
    // The name group window does the stepping; this frame only picks the direction, or tells the
    // user that no group is current.
    NameGroupWindow* group = services_.CurrentNameGroup();
    if (!group) {
        services_.ShowMessage(NoNameGroup, nullptr);
        return;
    }
    if (next)
        group->ShowNextStock();
    else
        group->ShowPreviousStock();
}

void ChartFrm::OnUpdateCommand(wxUpdateUIEvent& event) {
    // The event carries the toolkit's id, which must be turned back into a command id before any
    // table lookup.
    const int id = platform::ui::command_id(event.GetId());
    CommandState state = ChartFrameCommands::WidthOf(id) || ChartFrameCommands::StepOf(id) >= 0
                             ? commands_.GetCommandState(id)
                         : propertyView_ ? GetPropertyTree().GetCommandState(id)
                                         : CommandState{};
    event.Enable(state.enabled);
    // Limited to the items built as check items. At a column width of 8, IdWidthMedium is checked,
    // while IdWidthLarge, whose value is 12, is cleared.
    if (ChartFrameCommands::WidthOf(id) || id == IdHide) event.Check(state.checked);
}

void ChartFrm::OnActivate(wxActivateEvent& event) {
    // Lets the base classes see the event as well; without it their own activation handling would
    // not run. Losing activation leaves the list order alone.
    event.Skip();
    if (event.GetActive())
        if (auto* frames = services_.ChartFrames()) frames->bring_to_front(this);
}

} // namespace chart
