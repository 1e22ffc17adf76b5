/*
 * Keeps a dialog's controls as records in a map keyed by id, so dialog rules can run without
 * windows. Queries go through find and answer with a default for an unknown id, while changes
 * create the record on first use. Acts that have a reaction update the state first and call it
 * last, so the callback sees the new values.
 */
#include "common/instrument/control_model.h"

#include <algorithm>

namespace common::instrument {

const ControlModel::Control* ControlModel::find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

std::string ControlModel::text(int id) const {
    const Control* c = find(id);
    return c ? c->text : std::string();
}

// The reaction runs even when the text is unchanged, so a callback that sets the same edit's text
// again unconditionally would recurse.
void ControlModel::set_text(int id, const std::string& text) {
    controls_[id].text = text;
    if (on_text) on_text(id);
}

bool ControlModel::checked(int id) const {
    const Control* c = find(id);
    return c && c->checked;
}

// An unknown id counts as enabled, as a newly created record would; shown follows the same rule.
bool ControlModel::enabled(int id) const {
    const Control* c = find(id);
    return !c || c->enabled;
}

bool ControlModel::shown(int id) const {
    const Control* c = find(id);
    return !c || c->shown;
}

// The selection is reset because its position would point into the removed items. The text stays.
void ControlModel::clear_items(int id) {
    Control& c = controls_[id];
    c.items.clear();
    c.selection = -1;
}

int ControlModel::append_item(int id, const std::string& text, long data) {
    Control& c = controls_[id];
    c.items.push_back({text, data});
    return static_cast<int>(c.items.size()) - 1;
}

int ControlModel::item_count(int id) const {
    const Control* c = find(id);
    return c ? static_cast<int>(c->items.size()) : 0;
}

std::string ControlModel::item_text(int id, int position) const {
    const Control* c = find(id);
    return c && position >= 0 && position < static_cast<int>(c->items.size()) ? c->items[position].text : "";
}

long ControlModel::item_data(int id, int position) const {
    const Control* c = find(id);
    return c && position >= 0 && position < static_cast<int>(c->items.size()) ? c->items[position].data : 0;
}

int ControlModel::selection(int id) const {
    const Control* c = find(id);
    return c ? c->selection : -1;
}

// Copies the item's text into the control without raising on_text or on_selection. A position
// outside the list, such as -1, clears both selection and text.
void ControlModel::select(int id, int position) {
    Control& c = controls_[id];
    if (position >= 0 && position < static_cast<int>(c.items.size())) {
        c.selection = position;
        c.text = c.items[position].text;
    } else {
        c.selection = -1;
        c.text.clear();
    }
}

void ControlModel::choose(int id, int position) {
    select(id, position);
    if (on_selection) on_selection(id);
}

// In a group of 1, 2 and 3, clicking 2 checks it and unchecks the others, and clicking it again
// leaves it checked. An ungrouped control toggles instead. The reference c stays valid while the
// loop adds records, because std::map does not move its elements.
void ControlModel::click(int id) {
    Control& c = controls_[id];
    bool grouped = false;
    for (const auto& group : groups_) {
        if (std::find(group.begin(), group.end(), id) == group.end()) continue;
        for (int other : group)
            controls_[other].checked = other == id;
        grouped = true;
    }
    if (!grouped) c.checked = !c.checked;
    if (on_click) on_click(id);
}

// Selects the item first, so the callback can read it; on_selection is not raised.
void ControlModel::double_click(int id, int position) {
    select(id, position);
    if (on_double_click) on_double_click(id);
}

} // namespace common::instrument
