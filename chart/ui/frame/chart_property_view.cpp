#include "frame/chart_property_view.h"

#include <algorithm>

#include "view/chart_view.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/view_host.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

namespace chart {

namespace {

struct CommandText {
    int command;
    const char* menu;
    const char* popup;
};
constexpr CommandText texts[] = {
    {IdSettings, "設定(&P)...\tEnter", "設定(&P)..."},
    {IdHide, "非表示(&B)\tCtrl+B", "非表示(&B)"},
    {IdAdd, "追加(&A)\tIns", "追加(&A)"},
    {IdInsert, "挿入(&I)", "挿入(&I)"},
    {IdDelete, "削除(&D)\tDel", "削除(&D)"},
    {IdRename, "名前の変更(&M)\tF2", "名前の変更(&M)"},
    {IdUp, "上へ(&U)", "上へ(&U)"},
    {IdDown, "下へ(&N)", "下へ(&N)"},
};

} // namespace

bool ChartPropertyView::Classify(wxView& view, DocViewLink& link) {
    auto* tree = dynamic_cast<ChartPropertyView*>(&view);
    if (!tree) return false;
    link.kind = DocViewLink::PropertyView;
    link.view = &tree->GetTree();
    return true;
}

const char* ChartPropertyView::MenuText(int command, bool popup) {
    for (const auto& t : texts)
        if (t.command == command) return popup ? t.popup : t.menu;
    return "";
}

ChartPropertyView::ChartPropertyView(wxWindow* parent, PropertyTreeHost& host, ChartProfile& profile, int width)
    : host_(host), profile_(profile) {
    control_ = new wxTreeCtrl(parent, platform::ui::wx_id(ControlId), wxDefaultPosition, wxSize(width, 0),
                              wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_EDIT_LABELS | wxTR_LINES_AT_ROOT);
    items_ = std::make_unique<WxTreeItems>(*control_);
    tree_ = std::make_unique<PropertyTree>(*items_, host_);
    items_->SetSampleSource([this](TreeItem item) -> std::optional<SeriesPen> {
        ChartSeries* series = tree_->SeriesOf(item);
        if (!series || !series->IsVisible()) return std::nullopt;
        SeriesPen pen;
        SeriesBrush brush;
        series->SelectPens(pen, brush, false);
        return pen;
    });
    Bind();
}

ChartPropertyView::~ChartPropertyView() {
    // The document may delete its views before the frame destroys its windows.
    if (control_) control_->Destroy();
}

void ChartPropertyView::Bind() {
    wxTreeCtrl* c = control_;
    c->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { tree_->OnSelectionChanged(); });
    c->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
        // A cancelled series sheet leaves the default action: expand or collapse.
        if (!tree_->Settings() && event.GetItem().IsOk() && control_->ItemHasChildren(event.GetItem()))
            control_->Toggle(event.GetItem());
    });
    c->Bind(wxEVT_TREE_END_LABEL_EDIT, [this](wxTreeEvent& event) {
        const std::string text = platform::ui::from_wx(event.GetLabel());
        if (!tree_->EndLabelEdit(WxTreeItems::ToItem(event.GetItem()), event.IsEditCancelled() ? nullptr : &text))
            event.Veto();
    });
    c->Bind(wxEVT_TREE_KEY_DOWN, [this](wxTreeEvent& event) {
        const int key = event.GetKeyCode();
        const int vk = key == WXK_TAB      ? platform::ui::VkTab
                       : key == WXK_INSERT ? platform::ui::VkInsert
                       : key == WXK_DELETE ? platform::ui::VkDelete
                                           : 0;
        if (vk == platform::ui::VkTab)
            tree_->OnChar(vk);
        else if (vk)
            tree_->OnKeyDown(vk);
        else
            event.Skip();
    });
    c->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [this](wxTreeEvent& event) {
        if (event.GetItem().IsOk()) control_->SelectItem(event.GetItem());
        ShowPopup(control_->ClientToScreen(event.GetPoint()));
    });
    c->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        wxPoint at = event.GetPosition();
        if (at == wxDefaultPosition) at = control_->ClientToScreen(wxPoint(5, 5));
        ShowPopup(at);
    });
    // The tree shows a cut label whole in its tip while the pointer is over the item, but
    // keeps the tip when the pointer leaves it for the empty space below the items.
    c->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        int flags = 0;
        if (control_->GetToolTip() && !control_->HitTest(event.GetPosition(), flags).IsOk()) control_->UnsetToolTip();
    });
    c->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (!fitIn_ || !fitIn_->IsSplit() || !control_) return;
        const int wanted = std::min(TextsWidth(), fitIn_->GetClientSize().x / 2);
        if (wanted <= control_->GetSize().x) return;
        fitIn_->SetSashPosition(wanted);
        fitIn_->UpdateSize();
    });
}

void ChartPropertyView::TrackWidth(wxSplitterWindow* splitter, bool fit) {
    fitIn_ = fit ? splitter : nullptr;
    // Only a drag of the divider sends this: the splitter's own placing and the fitting above
    // set the position without it.
    // Splitters inside the chart pass theirs up through this one.
    splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this, splitter](wxSplitterEvent& event) {
        event.Skip();
        if (event.GetEventObject() != splitter || event.GetSashPosition() < 0) return;
        fitIn_ = nullptr;
        profile_.WriteInt("Geometry", "ChartPropertyPaneWidth", event.GetSashPosition());
    });
}

int ChartPropertyView::TextsWidth() const {
    int right = 0;
    for (wxTreeItemId item = control_->GetFirstVisibleItem(); item.IsOk(); item = control_->GetNextVisible(item)) {
        wxRect text;
        if (control_->GetBoundingRect(item, text, true)) right = std::max(right, text.GetRight() + 1);
    }
    // Scrolled sideways the rectangles move with the view; the border and a vertical scroll bar
    // take from the client width.
    int scrolled_x = 0, scrolled_y = 0;
    control_->GetViewStart(&scrolled_x, &scrolled_y);
    int unit_x = 0, unit_y = 0;
    control_->GetScrollPixelsPerUnit(&unit_x, &unit_y);
    return right + scrolled_x * unit_x + 4 + (control_->GetSize().x - control_->GetClientSize().x);
}

void ChartPropertyView::ShowPopup(wxPoint) {
    // The tip of a cut label under the pointer would stay over the menu's first items.
    control_->UnsetToolTip();
    platform::ui::CommandMenu menu;
    for (int command : PopupCommands) {
        if (!command) {
            menu.append_separator();
            continue;
        }
        const CommandState state = tree_->GetCommandState(command);
        if (command == IdHide)
            menu.append_check(command, platform::ui::to_wx(MenuText(command, true)), state.checked);
        else
            menu.append(command, platform::ui::to_wx(MenuText(command, true)));
        menu.enable(command, state.enabled);
    }
    if (int command = platform::ui::popup_menu(control_, menu)) tree_->OnCommand(command);
}

void ChartPropertyView::OnUpdate(wxView*, wxObject*) {
    if (!control_) return;
    if (const platform::ui::Font* font = ChartView::GetFont())
        control_->SetFont(platform::ui::to_wx_font(*font, control_->GetFont()));
    control_->Refresh();
}

} // namespace chart
