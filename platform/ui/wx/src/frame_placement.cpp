/*
 * Restores a top-level window's place from a profile and writes it back. The constructor reads the
 * saved rectangle, and position() and size() supply it for creating the window. After that,
 * follow() feeds the window's events to a tracker, whose normal rectangle save() stores along with
 * the maximized state.
 */
#include <platform/ui/frame_placement.h>
#include <platform/ui/minimum_size.h>

#include <wx/toplevel.h>
#include <wx/utils.h>

namespace platform::ui {

SavedFramePlacement::SavedFramePlacement(const Profile& profile, wxSize default_size) : profile_(profile) {
    const wxSize screen = wxGetDisplaySize();
    saved_ = read_saved_frame_rect(profile_, default_size.GetWidth(), default_size.GetHeight(), screen.GetWidth(),
                                   screen.GetHeight());
}

// Each coordinate falls back alone: a saved x of 40 without a saved y gives (40, wxDefaultCoord).
wxPoint SavedFramePlacement::position() const {
    return wxPoint(saved_.x_saved ? saved_.rect.x : wxDefaultCoord, saved_.y_saved ? saved_.rect.y : wxDefaultCoord);
}

wxSize SavedFramePlacement::size() const {
    return wxSize(saved_.rect.width, saved_.rect.height);
}

// The handlers capture this, so the object must exist as long as the window sends these events.
void SavedFramePlacement::follow(wxTopLevelWindow& window) {
    window_ = &window;
    tracker_ =
        NormalRectTracker({window.GetPosition().x, window.GetPosition().y, saved_.rect.width, saved_.rect.height});
    const auto track = [this](wxEvent& event) {
        // Read once the event has passed: a window manager may announce the maximized size before
        // the maximized state.
        window_->CallAfter([this] {
            tracker_.on_maximize(window_->IsMaximized());
            tracker_.on_iconize(window_->IsIconized());
            tracker_.on_move(window_->GetPosition().x, window_->GetPosition().y);
            tracker_.on_size(window_->GetSize().x, window_->GetSize().y);
        });
        // Lets the window's other handlers, such as its layout on resizing, still run.
        event.Skip();
    };
    window.Bind(wxEVT_SIZE, [track](wxSizeEvent& event) { track(event); });
    window.Bind(wxEVT_MOVE, [track](wxMoveEvent& event) { track(event); });
    window.Bind(wxEVT_MAXIMIZE, [track](wxMaximizeEvent& event) { track(event); });
    window.Bind(wxEVT_ICONIZE, [track](wxIconizeEvent& event) { track(event); });
    keep_minimum_size(window);
}

void SavedFramePlacement::save() const {
    write_saved_frame_rect(profile_, tracker_.normal(), window_ && window_->IsMaximized());
}

} // namespace platform::ui
