#include "scroll_bar.h"

#include "controls.h"
#include "form.h"

#include <platform/ui/command_ids.h>

#include <algorithm>
#include <dlfcn.h>
#include <cstdlib>

namespace swellmark::forms {

namespace {

// A click in the track moves a scroll bar by its LargeChange, towards the click. GTK would
// jump the thumb to the click instead (announced as a drag, of which the end may never come);
// the setting is made once, through GTK as the toolkit loaded it.
void page_on_track_clicks() {
    static const bool done = [] {
        using DefaultSettings = void* (*)();
        using SetProperty = void (*)(void* object, const char* name, ...);
        auto settings = reinterpret_cast<DefaultSettings>(::dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
        auto set = reinterpret_cast<SetProperty>(::dlsym(RTLD_DEFAULT, "g_object_set"));
        if (void* object = settings && set ? settings() : nullptr)
            set(object, "gtk-primary-button-warps-slider", 0, static_cast<void*>(nullptr));
        return true;
    }();
    (void)done;
}

} // namespace

ScrollBar::ScrollBar(Form& form, int id, const Twips& place, Orientation orientation)
    : wxScrollBar(form.client(), platform::ui::wx_id(id), wxDefaultPosition, wxDefaultSize,
                  orientation == Orientation::Horizontal ? wxSB_HORIZONTAL : wxSB_VERTICAL) {
    page_on_track_clicks();
    form.lay_out(this, place);
    show();
    for (const wxEventTypeTag<wxScrollEvent>& type :
         {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
          wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        Bind(type, &ScrollBar::scrolled, this);
}

int ScrollBar::span() const {
    return std::abs(max_ - min_);
}

int ScrollBar::position_of(int value) const {
    return std::abs(value - min_);
}

int ScrollBar::value_at(int position) const {
    position = std::clamp(position, 0, span());
    return max_ >= min_ ? min_ + position : min_ - position;
}

int ScrollBar::clamped(int value) const {
    return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

void ScrollBar::show() {
    SetScrollbar(position_of(value_), 1, span() + 1, std::max(large_change_, 1));
}

void ScrollBar::set_large_change(int change) {
    large_change_ = change;
    show();
}

void ScrollBar::move_to(int value) {
    int old = settled_;
    value_ = clamped(value);
    settled_ = value_;
    show();
    if (value_ != old && on_change_) on_change_();
}

void ScrollBar::moved_by_user(int value) {
    int old = settled_;
    value_ = clamped(value);
    settled_ = value_;
    show();
    // Raised once the toolkit has finished with the mouse: a handler that shows a box at once
    // would take the button's release from GTK, which then goes on paging by itself.
    if (value_ != old && on_change_)
        CallAfter([this] {
            if (on_change_) on_change_();
        });
}

void ScrollBar::set_value(int value) {
    move_to(value);
}

void ScrollBar::set_min(int min) {
    min_ = min;
    move_to(value_);
}

void ScrollBar::set_max(int max) {
    max_ = max;
    move_to(value_);
}

void ScrollBar::scrolled(wxScrollEvent& event) {
    // The toolkit has moved the thumb by its own steps; the bar's steps are its own.
    int position = position_of(settled_);
    wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_LINEUP)
        moved_by_user(value_at(position - small_change_));
    else if (type == wxEVT_SCROLL_LINEDOWN)
        moved_by_user(value_at(position + small_change_));
    else if (type == wxEVT_SCROLL_PAGEUP)
        moved_by_user(value_at(position - large_change_));
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        moved_by_user(value_at(position + large_change_));
    else if (type == wxEVT_SCROLL_TOP)
        moved_by_user(min_);
    else if (type == wxEVT_SCROLL_BOTTOM)
        moved_by_user(max_);
    else if (type == wxEVT_SCROLL_THUMBTRACK) {
        int tracked = value_at(event.GetPosition());
        if (tracked != value_) {
            value_ = tracked;
            if (on_scroll_) on_scroll_();
        }
    } else if (type == wxEVT_SCROLL_THUMBRELEASE) {
        moved_by_user(value_at(event.GetPosition()));
    } else if (type == wxEVT_SCROLL_CHANGED && value_at(GetThumbPosition()) != settled_) {
        // A move the events above did not announce or did not end (the wheel, a jump): the
        // thumb's place.
        moved_by_user(value_at(GetThumbPosition()));
    }
}

} // namespace swellmark::forms
