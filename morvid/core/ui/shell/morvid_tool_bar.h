#pragma once
// CMorvidToolBar: the main window's tool bar (resource 158), its first place holding the action
// bar CActionComboBox, a drop-down list of the program's main actions. Hidden, the action bar
// leaves the tool bar and the separator after it goes too.
#include "rules/action_items.h"

#include <wx/odcombo.h>
#include <wx/toolbar.h>

#include <functional>
#include <vector>

namespace morvid {

class CActionComboBox : public wxOwnerDrawnComboBox {
public:
    static constexpr int WIDTH = 200;
    static constexpr int ITEM_HEIGHT = 14;
    // The caption's room left of it and between it and the button.
    static constexpr int CAPTION_MARGIN = 8;

    // `prompt` shows an item's prompt in the status bar; `run` sends a command to the main window.
    CActionComboBox(wxWindow* parent, std::vector<ActionItem> items, const wxFont& font,
                    std::function<void(const std::string& prompt)> prompt, std::function<void(int command)> run);

    const std::vector<ActionItem>& items() const { return items_; }
    // A choice: its command goes to the main window and the selection returns to item 0.
    void OnChoice(int item);
    // Gives the keyboard to the active child window, or to the empty client area.
    void ReturnFocus();
    // What the box shows: the chosen item's caption.
    wxString GetLabel() const override { return GetValue(); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    std::vector<ActionItem> items_;
    std::function<void(const std::string&)> prompt_;
    std::function<void(int)> run_;
    mutable int last_highlighted_ = -1;
};

class CMorvidToolBar : public wxToolBar {
public:
    CMorvidToolBar(wxWindow* parent, wxWindowID id, long style);
    ~CMorvidToolBar() override;

    // Adds the buttons (0 a separator; the first place is the action bar's) and the action bar,
    // then applies the flag.
    void Build(const std::vector<int>& buttons, CActionComboBox* action_bar, bool shown);
    // Does nothing when the flag is already `shown` unless forced; otherwise shows or hides the
    // action bar and lays the frame out again.
    void SetActionBar(bool shown, bool force);
    bool action_bar_shown() const { return shown_; }
    CActionComboBox* action_bar() const { return combo_; }

private:
    CActionComboBox* combo_ = nullptr;
    // The action bar's tool while it is out of the bar (deleting it would destroy the control).
    wxToolBarToolBase* removed_ = nullptr;
    bool shown_ = false;
    bool built_ = false;
};

} // namespace morvid
