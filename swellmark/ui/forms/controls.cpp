#include "controls.h"

#include "form.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <algorithm>

namespace swellmark::forms {

using platform::ui::from_wx;
using platform::ui::to_wx;
using platform::ui::to_wx_colour;

namespace {

long alignment_style(Alignment alignment) {
    switch (alignment) {
    case Alignment::Centre:
        return wxALIGN_CENTRE_HORIZONTAL;
    case Alignment::Right:
        return wxALIGN_RIGHT;
    case Alignment::Left:
        break;
    }
    return wxALIGN_LEFT;
}

template <class Control> void place_on(Form& form, Control* control, const Twips& place, Form::TextNeed need = {}) {
    control->SetFont(control_font());
    form.lay_out(control, place, std::move(need));
}

std::vector<wxString> with(std::vector<wxString> texts, const wxString& current) {
    texts.push_back(current);
    return texts;
}

// Room round the text inside a text field or a list: GTK's padding, measured as what the
// toolkit's best size adds to the text's own height.
int field_padding(const wxWindow& window) {
    return std::max(window.GetBestSize().y - window.GetCharHeight(), 0);
}

} // namespace

wxSize widest_text(const wxWindow& window, const std::vector<wxString>& texts) {
    // As a device context draws them, the way the labels paint.
    wxMemoryDC measuring;
    measuring.SetFont(window.GetFont());
    wxSize widest;
    for (const wxString& text : texts)
        if (!text.empty()) widest.IncTo(measuring.GetMultiLineTextExtent(text));
    return widest;
}

wxFont control_font() {
    return platform::ui::to_wx_font({"ＭＳ Ｐゴシック", -12});
}

Label::Label(Form& form, int id, const Twips& place, std::string_view text, Colorref fore, Alignment alignment)
    : wxGenericStaticText(form.client(), platform::ui::wx_id(id), to_wx(text), wxDefaultPosition, wxDefaultSize,
                          wxST_NO_AUTORESIZE | alignment_style(alignment)) {
    place_on(form, this, place, [this] { return text_need(); });
    set_fore_color(fore);
    set_back_color(form.back_color());
}

void Label::reserve(std::string_view cp932) {
    reserved_.push_back(to_wx(cp932));
}

wxSize Label::text_need() const {
    wxSize need = widest_text(*this, with(reserved_, GetLabel()));
    if (apart_ && need.x > 0) need.x += widest_text(*this, {" "}).x;
    return need;
}

void Label::set_text(std::string_view cp932) {
    SetLabel(to_wx(cp932));
    Refresh();
}

std::string Label::text() const {
    return from_wx(GetLabel());
}

void Label::set_fore_color(Colorref color) {
    SetForegroundColour(to_wx_colour(color));
    Refresh();
}

void Label::set_back_color(Colorref color) {
    SetBackgroundColour(to_wx_colour(color));
    Refresh();
}

TextField::TextField(Form& form, int id, const Twips& place, Border border, Colorref fore, Colorref back)
    : wxTextCtrl(form.client(), platform::ui::wx_id(id), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxTE_PROCESS_ENTER | (border == Border::None ? wxBORDER_NONE : wxBORDER_DEFAULT)),
      form_(form) {
    place_on(form, this, place, [this] { return text_need(); });
    set_fore_color(fore);
    set_back_color(back);
    Bind(wxEVT_CHAR, &TextField::key_typed, this);
}

void TextField::reserve(std::string_view cp932) {
    reserved_.push_back(to_wx(cp932));
}

wxSize TextField::text_need() const {
    // Its height is the toolkit's for a field in this font, text or none; the width is the
    // toolkit's for a field that shows the text whole (its frame and margins beside the text).
    // The text is measured as the field lays it out, which may round otherwise than a device
    // context, with a pixel for the caret after it.
    int widest = 0;
    for (const wxString& text : with(reserved_, GetValue()))
        if (!text.empty()) widest = std::max(widest, GetTextExtent(text).x + 1);
    int padding = field_padding(*this);
    return {widest > 0 ? std::max(GetSizeFromTextSize(widest).x, widest + padding) : 0, GetCharHeight() + padding};
}

void TextField::set_text(std::string_view cp932) {
    ChangeValue(to_wx(cp932));
}

std::string TextField::text() const {
    return from_wx(GetValue());
}

void TextField::set_fore_color(Colorref color) {
    SetForegroundColour(to_wx_colour(color));
}

void TextField::set_back_color(Colorref color) {
    SetBackgroundColour(to_wx_colour(color));
}

void TextField::key_typed(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        if (CommandButton* button = form_.default_button())
            button->press();
        else if (on_key_)
            on_key_(13);
        return;
    }
    if (on_key_ && event.GetUnicodeKey() != WXK_NONE) on_key_(static_cast<int>(event.GetUnicodeKey()));
    event.Skip();
}

CommandButton::CommandButton(Form& form, int id, const Twips& place, std::string_view caption,
                             std::function<void()> click)
    : wxButton(form.client(), platform::ui::wx_id(id), to_wx(caption)), click_(std::move(click)) {
    // The toolkit's best size: the caption with the button's frame and padding.
    place_on(form, this, place, [this] { return GetBestSize(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (click_) click_();
    });
}

void CommandButton::set_caption(std::string_view cp932) {
    SetLabel(to_wx(cp932));
}

void CommandButton::press() {
    // Through the toolkit's event, as a click: a failure nobody handles is reported the same way.
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

ProgressBar::ProgressBar(Form& form, int id, const Twips& place)
    : wxGauge(form.client(), platform::ui::wx_id(id), 100) {
    place_on(form, this, place);
}

void ProgressBar::set_range(int min, int max) {
    min_ = min;
    max_ = std::max(max, min + 1);
    SetRange(max_ - min_);
    set_value(value_);
}

void ProgressBar::set_value(int value) {
    value_ = std::clamp(value, min_, max_);
    SetValue(value_ - min_);
}

ListBox::ListBox(Form& form, int id, const Twips& place) : wxListBox(form.client(), platform::ui::wx_id(id)) {
    place_on(form, this, place, [this] { return text_need(); });
}

void ListBox::reserve(std::string_view cp932) {
    reserved_.push_back(to_wx(cp932));
}

wxSize ListBox::text_need() const {
    std::vector<wxString> lines = reserved_;
    for (unsigned i = 0; i < GetCount(); ++i)
        lines.push_back(GetString(i));
    wxSize text = widest_text(*this, lines);
    if (text.x == 0) return {};
    // Beside the lines: the rows' padding and a vertical scroll bar.
    return {text.x + FromDIP(12) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), 0};
}

void ListBox::add_item(std::string_view cp932) {
    Append(to_wx(cp932));
}

void ListBox::clear_items() {
    Clear();
}

std::string ListBox::item(int index) const {
    return index >= 0 && index < list_count() ? from_wx(GetString(static_cast<unsigned>(index))) : std::string();
}

} // namespace swellmark::forms
