#pragma once
// The control interface over a window's real controls, each registered under the dialog's own id.
// The window id is that number where wx accepts it; an id of 32767 or more (and one inside wx's
// own range) gets a generated window id, while the dialog's number stays its identity here.
#include "common/instrument/dialog_controls.h"

#include <wx/window.h>

#include <functional>
#include <map>

namespace common::instrument {

class WxDialogControls : public DialogControls {
public:
    // The window id to create a control with for a dialog id.
    static wxWindowID WindowId(int id);

    void add(int id, wxWindow* window) { windows_[id] = window; }

    // The reactions of a dialog, by the dialog's ids of the controls that raised them.
    struct Reactions {
        std::function<void(int id)> text;         // an edit's (or combo box's) text changed
        std::function<void(int id)> selection;    // a list's selection changed
        std::function<void(int id)> click;        // a button, radio or check box was clicked
        std::function<void(int id)> double_click; // a list item was double-clicked
    };
    // Routes the control events that reach parent to the reactions.
    void bind(wxWindow* parent, Reactions reactions);
    wxWindow* window(int id) const;
    // The dialog id of a registered window; 0 when it is none of them.
    int id_of(const wxObject* window) const;

    bool has(int id) const override { return window(id) != nullptr; }
    std::string text(int id) const override;
    void set_text(int id, const std::string& text) override;
    bool checked(int id) const override;
    void set_checked(int id, bool checked) override;
    bool enabled(int id) const override;
    void enable(int id, bool enabled) override;
    bool shown(int id) const override;
    void show(int id, bool shown) override;
    void focus(int id) override;
    void clear_items(int id) override;
    int append_item(int id, const std::string& text, long data) override;
    int item_count(int id) const override;
    std::string item_text(int id, int position) const override;
    long item_data(int id, int position) const override;
    int selection(int id) const override;
    void select(int id, int position) override;
    void begin_wait() override;
    void end_wait() override;

private:
    std::map<int, wxWindow*> windows_;
};

} // namespace common::instrument
