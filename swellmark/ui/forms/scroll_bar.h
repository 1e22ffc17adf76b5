#pragma once
// A scroll bar as the charts use it: a Value between Min and Max (Min may lie above Max: the bar
// then runs from Min down to Max), moved by SmallChange with the arrows (and the arrow keys) and
// by LargeChange in the track. Every change of Value raises Change: a click, the release of the
// thumb (just after the toolkit's event), and a program setting Value, Min or Max so that Value
// moves (at once). While the thumb is dragged Scroll is raised instead, with Value following the
// thumb.
#include "twips.h"

#include <wx/scrolbar.h>

#include <functional>

namespace swellmark::forms {

class Form;

enum class Orientation { Horizontal, Vertical };

class ScrollBar : public wxScrollBar {
public:
    ScrollBar(Form& form, int id, const Twips& place, Orientation orientation = Orientation::Horizontal);

    int min() const { return min_; }
    int max() const { return max_; }
    int value() const { return value_; }
    int small_change() const { return small_change_; }
    int large_change() const { return large_change_; }
    // A value outside Min..Max is taken as the nearer end.
    void set_value(int value);
    void set_min(int min);
    void set_max(int max);
    void set_small_change(int change) { small_change_ = change; }
    void set_large_change(int change);

    void on_change(std::function<void()> handler) { on_change_ = std::move(handler); }
    void on_scroll(std::function<void()> handler) { on_scroll_ = std::move(handler); }

private:
    // Positions count from Min towards Max: 0 .. |Max − Min|.
    int span() const;
    int position_of(int value) const;
    int value_at(int position) const;
    int clamped(int value) const;
    void show();
    // Value at its new place; Change when it moved.
    void move_to(int value);
    // The same for a move of the user's, with Change raised after the event.
    void moved_by_user(int value);
    void scrolled(wxScrollEvent& event);

    int min_ = 0;
    int max_ = 32767;
    int value_ = 0;
    int small_change_ = 10;
    int large_change_ = 50;
    // Value when Change was last raised (or Value was set): a drag raises Change at its end
    // only when it went somewhere.
    int settled_ = 0;
    std::function<void()> on_change_;
    std::function<void()> on_scroll_;
};

} // namespace swellmark::forms
