#pragma once
// The program's windows: each a single instance known by its name. Loading a window creates it
// with its controls and runs its load handler, leaving it hidden; showing it loads it when
// needed and makes it visible; unloading it destroys it with all its state, so the next load
// starts afresh. Whoever needs a window that may not be loaded yet (to set its caption, to
// highlight a cell) asks for it through load(), which loads it hidden; a load handler that
// unloads its own window again cancels that access (load() answers nothing).
#include "twips.h"

#include <platform/ui/canvas.h>

#include <wx/frame.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class wxPanel;

namespace swellmark::forms {

using platform::ui::Colorref;

class CommandButton;
class FormSet;

enum class Placement { TopLeft, Centred };

// How a window is designed: its name, its size in twips (the window's client area) and where
// it opens.
//   FormDesign(window::Picker, 11880, 8595).at_top_left().back(0x00C0C0C0)
struct FormDesign {
    FormDesign(std::string name, int width, int height) : name(std::move(name)), width(width), height(height) {}
    FormDesign& titled(std::string cp932) {
        caption = std::move(cp932);
        return *this;
    }
    FormDesign& at_top_left() {
        placement = Placement::TopLeft;
        return *this;
    }
    // Closing by the title bar is refused.
    FormDesign& without_close_box() {
        close_box = false;
        return *this;
    }
    FormDesign& back(Colorref color) {
        back_color = color;
        return *this;
    }
    // Opens over the named window, which stays loaded under it: at least as large, so none of
    // it shows beside this one.
    FormDesign& covering(std::string window) {
        covers = std::move(window);
        return *this;
    }

    std::string name;
    int width;
    int height;
    std::string caption; // code page 932
    Placement placement = Placement::Centred;
    bool close_box = true;
    std::optional<Colorref> back_color; // none: the button face
    std::string covers;                 // empty: none
};

class Form : public wxFrame {
public:
    Form(FormSet& forms, const FormDesign& design);
    ~Form() override;

    const std::string& name() const { return name_; }
    // The set the window belongs to; nothing once the set has gone.
    FormSet* forms() const { return forms_; }
    // The panel the controls sit on.
    wxPanel* client() const { return client_; }
    Colorref back_color() const { return back_color_; }

    void set_caption(std::string_view cp932);
    std::string caption() const;

    // Unloads this window. Safe inside its own handlers: the object lives on until the program
    // is idle, but the set forgets it at once and the next load makes a new one.
    void unload();

    // Places a control of the window at its designed place; `need` measures the size its text
    // needs (pixels, 0 where it has no need), asked at each fit_to_text().
    using TextNeed = std::function<wxSize()>;
    void lay_out(wxWindow* control, const Twips& place, TextNeed need = {});
    // Grows each box too small for its text and moves the controls after it on, keeping their
    // order and the rows and columns they share; the window grows round them. From the designed
    // places each time, so it may run again when texts have changed. The set runs it before and
    // after the load handler (the handler draws on pictures at their final size: a control whose
    // text changes later reserves room for its widest text beforehand). A window that covers
    // another grows to that one's size as well.
    void fit_to_text();

    // The button that Enter in any text field of the window presses; none at first.
    void set_default_button(CommandButton* button);
    CommandButton* default_button() const { return default_button_; }

protected:
    // The load handler: runs once per load, after the controls exist, with the window hidden.
    virtual void on_load() {}
    // A close by the close box: false keeps the window loaded.
    virtual bool on_close_box() { return true; }

private:
    friend class FormSet;
    void place();
    // Gives the focus to the first control made that takes it, unless one of the window's has it.
    void focus_first_control();

    struct Placed {
        wxWindow* control;
        Twips place;
        TextNeed need;
    };

    FormSet* forms_;
    std::string name_;
    int design_width_;
    int design_height_;
    Placement placement_;
    std::string covers_;
    std::vector<Placed> placed_;
    wxPanel* client_ = nullptr;
    Colorref back_color_;
    CommandButton* default_button_ = nullptr;
};

class FormSet {
public:
    // Makes a window with its controls (not yet loaded: its load handler has not run).
    using Factory = std::function<Form*()>;

    FormSet() = default;
    ~FormSet(); // unloads every window
    FormSet(const FormSet&) = delete;
    FormSet& operator=(const FormSet&) = delete;

    void define(const std::string& name, Factory make);
    bool defined(std::string_view name) const;

    // The loaded window, loading it hidden when it is not; nothing when its load handler
    // unloaded it again (or no window has the name).
    Form* load(std::string_view name);
    template <class W> W* load_as(std::string_view name) { return dynamic_cast<W*>(load(name)); }
    // Loads the window when needed and shows it in front; nothing as for load().
    Form* show(std::string_view name);
    void unload(std::string_view name);
    // The window when it is loaded, else nothing.
    Form* loaded(std::string_view name) const;
    bool any_shown() const;

    // Runs when a close by a close box leaves no window shown.
    void on_last_closed(std::function<void()> then) { last_closed_ = std::move(then); }

private:
    friend class Form;
    void closed_by_box(Form& form);
    void forget(Form& form);

    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, Form*, std::less<>> loaded_;
    std::function<void()> last_closed_;
};

} // namespace swellmark::forms
