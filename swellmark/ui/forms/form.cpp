#include "form.h"

#include "controls.h"
#include "text_fit.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/display.h>
#include <wx/panel.h>
#include <wx/settings.h>

namespace swellmark::forms {

namespace {

long frame_style(bool close_box) {
    // A fixed size, as designed; no maximize box.
    long style = wxCAPTION | wxMINIMIZE_BOX;
    if (close_box) style |= wxCLOSE_BOX | wxSYSTEM_MENU;
    return style;
}

} // namespace

Form::Form(FormSet& forms, const FormDesign& design)
    : wxFrame(nullptr, wxID_ANY, platform::ui::to_wx(design.caption), wxDefaultPosition, wxDefaultSize,
              frame_style(design.close_box)),
      forms_(&forms), name_(design.name), design_width_(design.width), design_height_(design.height),
      placement_(design.placement), covers_(design.covers),
      back_color_(design.back_color ? *design.back_color
                                    : platform::ui::from_wx_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))) {
    SetClientSize(screen_size(this, design.width, design.height));
    client_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, GetClientSize(), wxTAB_TRAVERSAL | wxBORDER_NONE);
    client_->SetBackgroundColour(platform::ui::to_wx_colour(back_color_));
    client_->SetFont(control_font());
    SetBackgroundColour(platform::ui::to_wx_colour(back_color_));
    place();
    Bind(wxEVT_CLOSE_WINDOW, [this, close_box = design.close_box](wxCloseEvent& event) {
        if (event.CanVeto() && (!close_box || !on_close_box())) {
            event.Veto();
            return;
        }
        if (forms_ && event.CanVeto()) {
            forms_->closed_by_box(*this);
        } else {
            unload();
        }
    });
}

Form::~Form() {
    if (forms_) forms_->forget(*this);
}

void Form::place() {
    if (placement_ == Placement::Centred) {
        wxRect screen = wxDisplay(0u).GetGeometry();
        wxSize size = GetSize();
        Move((screen.width - size.x) / 2, (screen.height - size.y) / 2);
    } else {
        Move(0, 0);
    }
}

void Form::lay_out(wxWindow* control, const Twips& place, TextNeed need) {
    control->SetSize(screen_rect(client_, place));
    placed_.push_back({control, place, std::move(need)});
}

void Form::fit_to_text() {
    // Along each axis: the designed boxes in pixels, with what their texts need.
    std::vector<Extent> across, down;
    std::vector<bool> has_text;
    for (const Placed& p : placed_) {
        wxRect box = screen_rect(client_, p.place);
        wxSize need = p.need ? p.need() : wxSize();
        across.push_back({box.x, box.x + box.width, need.x});
        down.push_back({box.y, box.y + box.height, need.y});
        has_text.push_back(need.x > 0 || need.y > 0);
    }
    wxSize designed = screen_size(client_, design_width_, design_height_);
    std::map<int, int> x = stretched_edges(across, {0, designed.x});
    std::map<int, int> y = stretched_edges(down, {0, designed.y});
    wxSize client(x[designed.x], y[designed.y]);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const Extent& a = across[i];
        const Extent& d = down[i];
        placed_[i].control->SetSize(x[a.from], y[d.from], x[a.to] - x[a.from], y[d.to] - y[d.from]);
        // A box with text lies inside the window (a picture may reach past its edge, as designed).
        if (has_text[i]) client.IncTo(wxSize(x[a.to], y[d.to]));
    }
    // The window underneath grew round its own texts: a strip of it would show beside this one.
    if (!covers_.empty() && forms_)
        if (Form* under = forms_->loaded(covers_); under && under != this) client.IncTo(under->GetClientSize());
    if (client != GetClientSize()) {
        SetClientSize(client);
        client_->SetSize(client);
        place();
    }
}

void Form::set_caption(std::string_view cp932) {
    SetTitle(platform::ui::to_wx(cp932));
}

std::string Form::caption() const {
    return platform::ui::from_wx(GetTitle());
}

void Form::unload() {
    if (forms_) forms_->forget(*this);
    // The set may go before the window is deleted at idle time.
    forms_ = nullptr;
    Hide();
    Destroy();
}

void Form::set_default_button(CommandButton* button) {
    default_button_ = button;
    if (button) button->SetDefault();
}

void Form::focus_first_control() {
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
        if (focus == this) return;
    client_->SetFocus(); // the panel passes it to its first child that takes it
}

FormSet::~FormSet() {
    auto windows = std::move(loaded_);
    loaded_.clear();
    for (auto& [name, form] : windows) {
        form->forms_ = nullptr;
        form->Hide();
        form->Destroy();
    }
}

void FormSet::define(const std::string& name, Factory make) {
    factories_[name] = std::move(make);
}

bool FormSet::defined(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

Form* FormSet::loaded(std::string_view name) const {
    auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second;
}

Form* FormSet::load(std::string_view name) {
    if (Form* form = loaded(name)) return form;
    auto factory = factories_.find(name);
    if (factory == factories_.end()) return nullptr;
    Form* form = factory->second();
    // Known before its load handler runs: the handler (and what it calls) may refer to it.
    loaded_[std::string(name)] = form;
    form->fit_to_text();
    form->on_load();
    if (loaded(name) == form) form->fit_to_text();
    return loaded(name) == form ? form : nullptr;
}

Form* FormSet::show(std::string_view name) {
    Form* form = load(name);
    if (!form) return nullptr;
    form->Show();
    form->Raise();
    // A window shown takes keys in its first control at once. Without a window manager to
    // activate it, GTK would give the focus to the control highest on the screen (a dialog's
    // "終了" beside its first field, so that Enter ended the program).
    form->focus_first_control();
    return form;
}

void FormSet::unload(std::string_view name) {
    if (Form* form = loaded(name)) form->unload();
}

bool FormSet::any_shown() const {
    for (const auto& [name, form] : loaded_)
        if (form->IsShown()) return true;
    return false;
}

void FormSet::forget(Form& form) {
    auto it = loaded_.find(form.name());
    if (it != loaded_.end() && it->second == &form) loaded_.erase(it);
}

void FormSet::closed_by_box(Form& form) {
    form.unload();
    if (!any_shown() && last_closed_) last_closed_();
}

} // namespace swellmark::forms
