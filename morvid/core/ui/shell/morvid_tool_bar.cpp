#include "morvid_tool_bar.h"

#include "rules/shell_commands.h"
#include "shell_menus.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/settings.h>

#include <algorithm>

namespace morvid {

using platform::ui::to_wx;
using platform::ui::wx_id;

CActionComboBox::CActionComboBox(wxWindow* parent, std::vector<ActionItem> items, const wxFont& font,
                                 std::function<void(const std::string&)> prompt, std::function<void(int)> run)
    : items_(std::move(items)), prompt_(std::move(prompt)), run_(std::move(run)) {
    wxArrayString captions;
    for (const ActionItem& item : items_)
        captions.Add(to_wx(item.caption));
    Create(parent, wx_id(ID_ACTION_BAR_SELECT), wxEmptyString, wxDefaultPosition, wxSize(WIDTH, -1), captions,
           wxCB_READONLY | wxTAB_TRAVERSAL);
    SetFont(font);
    // At least its 200 pixels, and as wide as the face shows its longest caption beside the button.
    int widest = 0;
    for (const wxString& caption : captions)
        widest = std::max(widest, GetTextExtent(caption).x);
    const int needed = widest + CAPTION_MARGIN + GetButtonSize().x;
    if (needed > WIDTH) {
        SetMinSize(wxSize(needed, -1));
        SetSize(wxSize(needed, -1));
    }
    SetPopupMaxHeight(200);
    if (!items_.empty()) SetSelection(0);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { OnChoice(event.GetSelection()); });
    // A closed list hands the keyboard back to the windows: while the bar keeps it, it takes the
    // menus' Alt keys for its own item search.
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
        CallAfter([this] { ReturnFocus(); });
        event.Skip();
    });
}

void CActionComboBox::ReturnFocus() {
    auto* frame = dynamic_cast<wxMDIParentFrame*>(wxGetTopLevelParent(this));
    if (!frame) return;
    if (wxMDIChildFrame* child = frame->GetActiveChild())
        child->SetFocus();
    else if (wxWindow* client = frame->GetClientWindow())
        client->SetFocus();
}

void CActionComboBox::OnChoice(int item) {
    if (item < 0 || item >= static_cast<int>(items_.size())) return;
    const int command = items_[static_cast<std::size_t>(item)].command;
    SetSelection(0);
    // Run once the list has closed: the command may open a modal dialog.
    if (command != 0 && run_) CallAfter([run = run_, command] { run(command); });
}

void CActionComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item < 0 || item >= static_cast<int>(items_.size())) return;
    const ActionItem& action = items_[static_cast<std::size_t>(item)];
    const bool in_list = (flags & wxODCB_PAINTING_CONTROL) == 0;
    if (in_list && (flags & wxODCB_PAINTING_SELECTED) != 0) {
        // The highlighted item of the open list tells what it does in the status bar.
        if (last_highlighted_ != item && prompt_) prompt_(action.prompt);
        last_highlighted_ = item;
        dc.SetBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    } else {
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    dc.SetFont(GetFont());
    dc.DrawText(to_wx(action.caption), rect.x + 2, rect.y + (rect.height - dc.GetCharHeight()) / 2);
}

wxCoord CActionComboBox::OnMeasureItem(size_t) const {
    // 14 pixels, or what the face needs for a whole line.
    return std::max(ITEM_HEIGHT, GetCharHeight() + 2);
}

wxCoord CActionComboBox::OnMeasureItemWidth(size_t) const {
    return -1;
}

CMorvidToolBar::CMorvidToolBar(wxWindow* parent, wxWindowID id, long style)
    : wxToolBar(parent, id, wxDefaultPosition, wxDefaultSize, style) {
    SetToolBitmapSize(wxSize(16, 15));
}

CMorvidToolBar::~CMorvidToolBar() {
    delete removed_;
}

void CMorvidToolBar::Build(const std::vector<int>& buttons, CActionComboBox* action_bar, bool shown) {
    combo_ = action_bar;
    bool first = true;
    for (int command : buttons) {
        // The first place is the action bar's; the separator after it comes with it.
        if (first) {
            first = false;
            continue;
        }
        if (command == 0) {
            AddSeparator();
            continue;
        }
        const ToolTexts& texts = tool_texts(command);
        AddTool(wx_id(command), to_wx(texts.tip), tool_picture(command), to_wx(texts.tip));
        SetToolLongHelp(wx_id(command), to_wx(texts.prompt));
    }
    // The first separator after the action bar's place belongs to it.
    if (GetToolsCount() > 0 && GetToolByPos(0)->IsSeparator()) DeleteToolByPos(0);
    built_ = true;
    SetActionBar(shown, true);
}

void CMorvidToolBar::SetActionBar(bool shown, bool force) {
    if (shown_ == shown && !force) return;
    shown_ = shown;
    if (!built_ || !combo_) return;
    const bool present = FindControl(combo_->GetId()) != nullptr;
    if (shown && !present) {
        if (removed_)
            InsertTool(0, removed_);
        else
            InsertControl(0, combo_);
        removed_ = nullptr;
        InsertSeparator(1);
    } else if (!shown && present) {
        removed_ = RemoveTool(combo_->GetId());
        if (GetToolsCount() > 0 && GetToolByPos(0)->IsSeparator()) DeleteToolByPos(0);
    }
    combo_->Show(shown);
    Realize();
    if (auto* frame = dynamic_cast<wxFrame*>(GetParent())) frame->SendSizeEvent();
}

} // namespace morvid
