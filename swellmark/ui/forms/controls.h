#pragma once
// The plain controls of the program's windows, placed in twips with the program's own ids:
// labels, text fields, command buttons, a progress bar and a list box. Colours are COLORREF
// (&H00BBGGRR&) and texts code page 932, as the windows hold them.
#include "twips.h"

#include <platform/ui/canvas.h>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/generic/stattextg.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace swellmark::forms {

using platform::ui::Colorref;
using platform::ui::rgb;

class Form;

// The face the windows are designed in ("ＭＳ Ｐゴシック", 12 pixels), mapped to an installed
// Japanese Gothic.
wxFont control_font();

enum class Alignment { Left, Centre, Right };

// The widest and the tallest of `texts` in the window's font, in pixels.
wxSize widest_text(const wxWindow& window, const std::vector<wxString>& texts);

class Label : public wxGenericStaticText {
public:
    Label(Form& form, int id, const Twips& place, std::string_view text, Colorref fore = rgb(0, 0, 0),
          Alignment alignment = Alignment::Left);
    void set_text(std::string_view cp932);
    std::string text() const;
    void set_fore_color(Colorref color);
    void set_back_color(Colorref color);
    // The box is made wide and high enough for this text too (one the window shows later).
    void reserve(std::string_view cp932);
    // The box holds a blank beside its text as well: a read-out's caption and value stand side
    // by side, and a box grown to its text alone would run them together.
    void keep_apart() { apart_ = true; }

private:
    wxSize text_need() const;
    std::vector<wxString> reserved_;
    bool apart_ = false;
};

enum class Border { Fixed, None };

class TextField : public wxTextCtrl {
public:
    TextField(Form& form, int id, const Twips& place, Border border = Border::Fixed, Colorref fore = rgb(0, 0, 0),
              Colorref back = rgb(255, 255, 255));
    void set_text(std::string_view cp932);
    std::string text() const;
    void set_fore_color(Colorref color);
    void set_back_color(Colorref color);
    // The key press handler gets each typed character (13 for Enter). Enter goes to the
    // window's default button instead when it has one.
    void on_key(std::function<void(int key)> handler) { on_key_ = std::move(handler); }
    // The box is made wide enough for this text too (the widest the field is to show whole).
    void reserve(std::string_view cp932);

private:
    void key_typed(wxKeyEvent& event);
    wxSize text_need() const;

    std::vector<wxString> reserved_;
    Form& form_;
    std::function<void(int)> on_key_;
};

class CommandButton : public wxButton {
public:
    CommandButton(Form& form, int id, const Twips& place, std::string_view caption, std::function<void()> click);
    void set_caption(std::string_view cp932);
    // What a click does, also for Enter when this is the window's default button.
    void press();

private:
    std::function<void()> click_;
};

// A bar filled from Min to Value of Max; the range is at least one step.
class ProgressBar : public wxGauge {
public:
    ProgressBar(Form& form, int id, const Twips& place);
    void set_range(int min, int max);
    void set_value(int value);
    int value() const { return value_; }

private:
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
};

class ListBox : public wxListBox {
public:
    ListBox(Form& form, int id, const Twips& place);
    void add_item(std::string_view cp932);
    void clear_items();
    int list_count() const { return static_cast<int>(GetCount()); }
    std::string item(int index) const;
    // The box is made wide enough for this line too (the widest the list is to show whole).
    void reserve(std::string_view cp932);

private:
    wxSize text_need() const;
    std::vector<wxString> reserved_;
};

} // namespace swellmark::forms
