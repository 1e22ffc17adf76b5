#include "scroll_bar.h"

#include "controls.h"
#include "form.h"

#include <platform/ui/command_ids.h>

#include <algorithm>
#include <cstdlib>

namespace swellmark::forms {

ScrollBar::ScrollBar(Form& form, int id, const Twips& place, Orientation orientation)
    : wxScrollBar(form.client(), platform::ui::wx_id(id), wxDefaultPosition, wxDefaultSize,
                  orientation == Orientation::Horizontal ? wxSB_HORIZONTAL : wxSB_VERTICAL) {
    SetSize(screen_rect(GetParent(), place));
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
        move_to(value_at(position - small_change_));
    else if (type == wxEVT_SCROLL_LINEDOWN)
        move_to(value_at(position + small_change_));
    else if (type == wxEVT_SCROLL_PAGEUP)
        move_to(value_at(position - large_change_));
    else if (type == wxEVT_SCROLL_PAGEDOWN)
        move_to(value_at(position + large_change_));
    else if (type == wxEVT_SCROLL_TOP)
        move_to(min_);
    else if (type == wxEVT_SCROLL_BOTTOM)
        move_to(max_);
    else if (type == wxEVT_SCROLL_THUMBTRACK) {
        int tracked = value_at(event.GetPosition());
        if (tracked != value_) {
            value_ = tracked;
            if (on_scroll_) on_scroll_();
        }
    } else if (type == wxEVT_SCROLL_THUMBRELEASE) {
        move_to(value_at(event.GetPosition()));
    } else if (type == wxEVT_SCROLL_CHANGED && value_at(GetThumbPosition()) != value_) {
        // A move the events above did not announce (the wheel, a jump): the thumb's place.
        move_to(value_at(GetThumbPosition()));
    }
}

} // namespace swellmark::forms
