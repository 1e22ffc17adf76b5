#pragma once
// A dialog's controls addressed by their ids, as the instrument and selection rules see them:
// texts, check marks, enabled and shown flags, list items with data, the focus. The headless
// ControlModel implements it for tests; WxDialogControls binds it to a window's controls.
#include <string>

namespace common::instrument {

class DialogControls {
public:
    virtual ~DialogControls() = default;

    virtual bool has(int id) const = 0;

    // The text of an edit, a combo box's edit field or a label.
    virtual std::string text(int id) const = 0;
    // Writing an edit's text raises its change reaction, as the user typing does.
    virtual void set_text(int id, const std::string& text) = 0;

    virtual bool checked(int id) const = 0;
    virtual void set_checked(int id, bool checked) = 0;
    virtual bool enabled(int id) const = 0;
    virtual void enable(int id, bool enabled) = 0;
    virtual bool shown(int id) const = 0;
    virtual void show(int id, bool shown) = 0;
    virtual void focus(int id) = 0;

    // Lists (combo boxes and list boxes). Emptying a list keeps a combo box's edit text.
    virtual void clear_items(int id) = 0;
    // Returns the new item's position.
    virtual int append_item(int id, const std::string& text, long data) = 0;
    virtual int item_count(int id) const = 0;
    virtual std::string item_text(int id, int position) const = 0;
    virtual long item_data(int id, int position) const = 0;
    virtual int selection(int id) const = 0;
    // Selects a position (its text goes into a combo box's edit field) or nothing (-1: the edit
    // field is emptied). Raises no reaction.
    virtual void select(int id, int position) = 0;

    // A wait cursor while a long walk runs.
    virtual void begin_wait() {}
    virtual void end_wait() {}
};

// Enables or disables each id given (0 stands for a control the dialog does not have).
inline void enable_all(DialogControls& controls, std::initializer_list<int> ids, bool enabled) {
    for (int id : ids)
        if (id) controls.enable(id, enabled);
}

inline void show_all(DialogControls& controls, std::initializer_list<int> ids, bool shown) {
    for (int id : ids)
        if (id) controls.show(id, shown);
}

} // namespace common::instrument
