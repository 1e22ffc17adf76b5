#pragma once
// A window in which a view's window is made and which places it itself (a splitter's pane):
// told once the view's window is complete and before the view's first update, so the view
// fits itself and its frame to the place it really has.
namespace platform::ui {

class ViewWindow;

class ViewWindowPlace {
public:
    virtual void view_window_made(ViewWindow& window) = 0;

protected:
    ~ViewWindowPlace() = default;
};

} // namespace platform::ui
