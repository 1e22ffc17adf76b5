/*
 * Puts the name-group table into a real window. The table asks its services for dialogs,
 * clipboard, drags and preferences, and the services reach back to the view only to find the
 * parent window. Mouse, drop and menu events of that window are turned into table calls and
 * command numbers. The view also keeps itself in the application's list, moving to the front when
 * it is created or gets the focus and leaving the list when destroyed.
 */
#include "namegroup/name_group_view.h"

#include "namegroup/memo_dlg.h"
#include "model/series_definition.h"
#include "selection/name_selection_page.h"
#include "selection/name_selection_page_window.h"

#include <platform/process.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/property_sheet.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_text.h>

#include <wx/clipbrd.h>
#include <wx/dnd.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <cstdlib>

namespace chart {

using platform::ui::from_wx;
using platform::ui::to_wx;

namespace {

// Where the system opens a URL; never looked up on PATH.
constexpr const char* kUrlOpener = "/usr/bin/xdg-open";

// Passes text drags over the window to the table. The base class owns the text object; the table
// is only referenced and must outlive the target.
class NameGroupDropTarget : public wxDropTarget {
public:
    explicit NameGroupDropTarget(NameGroupTable& table) : wxDropTarget(new wxTextDataObject), table_(table) {}

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override {
        return effect(table_.OnDragOver({x, y}, wxGetKeyState(WXK_CONTROL)));
    }
    // GetData has to succeed first, because it fills the text object that is read next. A drop the
    // table refuses is reported as wxDragNone, so the drag source learns that nothing was taken.
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult fallback) override {
        if (!GetData()) return wxDragNone;
        const auto* text = static_cast<wxTextDataObject*>(GetDataObject());
        return table_.OnDrop(from_wx(text->GetText()), {x, y}) ? fallback : wxDragNone;
    }

private:
    static wxDragResult effect(int e) {
        return e == NameGroupTable::EffectCopy ? wxDragCopy : e == NameGroupTable::EffectMove ? wxDragMove : wxDragNone;
    }
    NameGroupTable& table_;
};

struct MenuItem {
    int command;
    const char* text;
};

// The order here is the order in the menu. MakeEditMenu and EditCommands both read this table, so
// a new command needs just one entry.
constexpr MenuItem kEditMenu[] = {
    {NameGroupTable::CommandCut, "切り取り(&T)\tCtrl+X"},
    {NameGroupTable::CommandCopy, "コピー(&C)\tCtrl+C"},
    {NameGroupTable::CommandCopyAll, "全銘柄コピー(&C)\tCtrl+Shift+C"},
    {NameGroupTable::CommandPaste, "貼り付け(&P)\tCtrl+V"},
    {NameGroupTable::CommandAdd, "追加(&A)"},
    {NameGroupTable::CommandInsert, "挿入(&I)\tIns"},
    {NameGroupTable::CommandDelete, "削除(&D)\tDel"},
    {NameGroupTable::CommandUp, "上へ(&U)"},
    {NameGroupTable::CommandDown, "下へ(&N)"},
    {NameGroupTable::CommandSort, "並べ替え(&S)"},
    {NameGroupTable::CommandReplace, "銘柄置換(&E)\tEnter"},
    {NameGroupTable::CommandNext, "次の銘柄(&X)\tShift+Down"},
    {NameGroupTable::CommandPrevious, "前の銘柄(&R)\tShift+Up"},
    {NameGroupTable::CommandStockInfo, "銘柄情報(&I)"},
};

} // namespace

WxNameGroupServices::WxNameGroupServices(NameGroupView& view, platform::Profile profile)
    : view_(view), profile_(std::move(profile)) {}

wxWindow* WxNameGroupServices::Window() const {
    return view_.window();
}

// Returns false on cancel and leaves the entry alone. An instrument that is not available still
// returns true, with `exists` false, and the page is kept: if 9999 was typed and not found, the
// next call shows 9999 again. A cancel or an available instrument drops the page, so the call
// after that starts with a new one.
bool WxNameGroupServices::ChooseInstrument(NameGroupEntry& entry, bool& exists) {
    if (!retryPage_) retryPage_ = std::make_unique<selection::NameSelectionPageWithoutIndicator>(profile_);
    selection::NameSelectionPageWithoutIndicator& page = *retryPage_;
    bool chosen = false;
    {
        // The sheet's page window goes before the page it shows.
        platform::ui::PropertySheet sheet(Window(), to_wx("銘柄選択"));
        sheet.AddPage(new selection::NameSelectionPageWindow(page));
        chosen = runDialog(sheet) == wxID_OK;
    }
    if (!chosen) {
        retryPage_.reset();
        return false;
    }
    // The copy and the availability are both taken before the reset, which destroys the object
    // `page` refers to.
    CopyInstrument(page, entry);
    exists = page.IsStockAvailable();
    if (exists) retryPage_.reset();
    return true;
}

// The dialog works on its own copy, so a cancel leaves the caller's remark unchanged.
bool WxNameGroupServices::EditRemark(std::string& remark) {
    MemoDlg dialog(Window());
    dialog.text = remark;
    if (runDialog(dialog) != wxID_OK) return false;
    remark = dialog.text;
    return true;
}

// The locker closes the clipboard again on return. If the clipboard cannot be opened, the answer
// is false.
bool WxNameGroupServices::ClipboardHasText() {
    wxClipboardLocker lock;
    return !!lock && (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT));
}

// No value means that the clipboard could not be opened, offers no Unicode text or failed to
// deliver it; an empty string is a successful read.
std::optional<std::string> WxNameGroupServices::ClipboardText() {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return std::nullopt;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return std::nullopt;
    return from_wx(data.GetText());
}

// Blocks until the button is released or the drag has ended. Releasing inside the threshold gives
// EffectNone, which a caller can't tell from a drag that was refused.
int WxNameGroupServices::DoDragDrop(const std::string& text) {
    wxWindow* window = Window();
    if (!window) return NameGroupTable::EffectNone;
    // The drag starts only once the pointer, still pressed, leaves the threshold around the press.
    const wxPoint start = wxGetMousePosition();
    // A system metric may be unavailable and come back negative; the lower bound of 1 keeps such a
    // value from starting a drag without movement. With a threshold of 4, a move of 4 pixels still
    // waits and a move of 5 starts the drag.
    const int dx = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_X, window));
    const int dy = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, window));
    for (;;) {
        const wxMouseState state = wxGetMouseState();
        if (!state.LeftIsDown()) return NameGroupTable::EffectNone;
        const wxPoint now = state.GetPosition();
        if (std::abs(now.x - start.x) > dx || std::abs(now.y - start.y) > dy) break;
        wxMilliSleep(10);
    }
    wxTextDataObject data(to_wx(text));
    wxDropSource source(data, window);
    // wxDrag_AllowMove permits a move as well as a copy; the target's choice is translated into
    // the table's own effect values.
    switch (source.DoDragDrop(wxDrag_AllowMove)) {
    case wxDragCopy:
        return NameGroupTable::EffectCopy;
    case wxDragMove:
        return NameGroupTable::EffectMove;
    default:
        return NameGroupTable::EffectNone;
    }
}

bool WxNameGroupServices::IsShiftDown() {
    return wxGetKeyState(WXK_SHIFT);
}

int WxNameGroupServices::ProfileInt(const char* section, const char* key, int fallback) {
    return profile_.get_int(section, key, fallback);
}

std::string WxNameGroupServices::ProfileString(const char* section, const char* key, const char* fallback) {
    return profile_.get_string(section, key, fallback);
}

void WxNameGroupServices::OpenUrl(const std::string& url) {
    platform::SpawnOptions options;
    options.detached = true;
    platform::Process::start(kUrlOpener, {"xdg-open", url}, options);
}

// The services base comes first in the class, so it is already built when the table receives it.
// At that point the services may only store the reference to this view, whose own construction has
// not finished.
NameGroupView::NameGroupView(NameGroupDocument& document, NameGroupChart& chart, WindowList<NameGroupWindow>* list,
                             platform::Profile profile)
    : NameGroupViewParts(*this, std::move(profile)),
      NameGroupTable(document.doc(), chart, NameGroupViewParts::services), list_(list) {
    if (list_) list_->bring_to_front(this);
}

// Without this the list would keep a pointer to a destroyed view.
NameGroupView::~NameGroupView() {
    if (list_) list_->remove(this);
}

// Null while the view has no host, or when the host is not a wxWindow; callers have to check.
wxWindow* NameGroupView::window() const {
    return has_host() ? dynamic_cast<wxWindow*>(&host()) : nullptr;
}

// Runs the table's own set-up first, then wires the window. The window takes ownership of the drop
// target, and the handlers capture this view, so the view must stay alive as long as the window
// can send events.
void NameGroupView::OnInitialUpdate() {
    NameGroupTable::OnInitialUpdate();
    wxWindow* w = window();
    if (!w) return;
    w->SetDropTarget(new NameGroupDropTarget(*this));
    // A right press selects like a left click (without starting a drag), then the menu follows.
    w->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) {
        SelectionTable::OnLButtonDown(0, {event.GetX(), event.GetY()});
        // Skipping lets default handling continue after the press, so the context menu can still
        // follow.
        event.Skip();
    });
    w->Bind(wxEVT_CONTEXT_MENU, [this, w](wxContextMenuEvent& event) {
        ShowContextMenu(platform::ui::context_menu_point(*w, event));
    });
}

void NameGroupView::OnSetFocus() {
    NameGroupTable::OnSetFocus();
    if (list_) list_->bring_to_front(this);
}

// Enabled states are those at the time of the call, so the menu is built anew for each use. The
// context menu differs only in the mnemonic of the replace command.
platform::ui::CommandMenu NameGroupView::MakeEditMenu(bool context) {
    platform::ui::CommandMenu menu;
    for (const MenuItem& item : kEditMenu) {
        const char* text = item.text;
        if (context && item.command == CommandReplace) text = "銘柄置換(&R)\tEnter";
        menu.append(item.command, to_wx(text));
        menu.enable(item.command, IsCommandEnabled(item.command));
    }
    return menu;
}

std::vector<int> NameGroupView::EditCommands() {
    std::vector<int> commands;
    for (const MenuItem& item : kEditMenu)
        commands.push_back(item.command);
    return commands;
}

void NameGroupView::ShowContextMenu(const wxPoint& at) {
    wxWindow* w = window();
    if (!w) return;
    platform::ui::CommandMenu menu = MakeEditMenu(true);
    // A result of 0 means the menu was dismissed without a choice, and no command runs.
    if (const int command = platform::ui::popup_menu(w, menu, at)) OnCommand(command);
}

} // namespace chart
