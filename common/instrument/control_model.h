#pragma once
// The headless dialog: every control a record of its state. Writing an edit's text raises the text
// reaction; the user's acts (typing, choosing a list item, clicking a button, a radio or a check
// box) raise theirs, so a dialog's rules run here as they do over real windows.
#include "common/instrument/dialog_controls.h"

#include <functional>
#include <map>
#include <vector>

namespace common::instrument {

class ControlModel : public DialogControls {
public:
    struct Item {
        std::string text;
        long data = 0;
    };
    struct Control {
        std::string text;
        bool checked = false;
        bool enabled = true;
        bool shown = true;
        std::vector<Item> items;
        int selection = -1;
    };

    // Reactions of the dialog: an edit's text changed, a list's selection changed, a button,
    // radio or check box clicked, a list item double-clicked.
    std::function<void(int id)> on_text;
    std::function<void(int id)> on_selection;
    std::function<void(int id)> on_click;
    std::function<void(int id)> on_double_click;

    // Declares a control (any id used before is declared on first use).
    Control& add(int id) { return controls_[id]; }
    // Radios whose user clicks uncheck each other.
    void radio_group(std::vector<int> ids) { groups_.push_back(std::move(ids)); }
    Control& at(int id) { return controls_[id]; }
    int focused() const { return focus_; }

    // The user's acts.
    void type(int id, const std::string& text) { set_text(id, text); }
    void choose(int id, int position);
    void click(int id);
    void double_click(int id, int position);

    bool has(int id) const override { return controls_.count(id) != 0; }
    std::string text(int id) const override;
    void set_text(int id, const std::string& text) override;
    bool checked(int id) const override;
    void set_checked(int id, bool checked) override { controls_[id].checked = checked; }
    bool enabled(int id) const override;
    void enable(int id, bool enabled) override { controls_[id].enabled = enabled; }
    bool shown(int id) const override;
    void show(int id, bool shown) override { controls_[id].shown = shown; }
    void focus(int id) override { focus_ = id; }
    void clear_items(int id) override;
    int append_item(int id, const std::string& text, long data) override;
    int item_count(int id) const override;
    std::string item_text(int id, int position) const override;
    long item_data(int id, int position) const override;
    int selection(int id) const override;
    void select(int id, int position) override;
    void begin_wait() override { ++waits_; }
    void end_wait() override {}
    // How often a wait cursor was shown.
    int waits() const { return waits_; }

private:
    const Control* find(int id) const;

    std::map<int, Control> controls_;
    std::vector<std::vector<int>> groups_;
    int focus_ = 0;
    int waits_ = 0;
};

} // namespace common::instrument
