#pragma once
// The application's two lists of most recently focused windows (chart frames, name-group
// tables), most recent first. Windows insert themselves at the front when created or focused
// and remove themselves when destroyed; the lists never own them.
//
// The chart frame and the name-group table are built elsewhere: each derives from the small
// interface here, so the application and the commands of other windows reach them without
// knowing their classes.
#include <algorithm>
#include <list>

namespace chart {

// A chart frame, as other windows see it (the current chart of name-group and ledger commands).
class ChartFrameWindow {
public:
    virtual ~ChartFrameWindow() = default;
};

// The current name-group table, which a chart's next-stock and previous-stock commands walk.
class NameGroupWindow {
public:
    virtual ~NameGroupWindow() = default;
    virtual void ShowNextStock() = 0;
    virtual void ShowPreviousStock() = 0;
};

template <class Window> class WindowList {
public:
    // Moves the window to the front (removing any earlier entry of it).
    void bring_to_front(Window* window) {
        remove(window);
        windows_.push_front(window);
    }
    // Erases every entry equal to the window.
    void remove(Window* window) { windows_.remove(window); }
    Window* front() const { return windows_.empty() ? nullptr : windows_.front(); }
    const std::list<Window*>& windows() const { return windows_; }

private:
    std::list<Window*> windows_;
};

} // namespace chart
