#pragma once
// A main window's rectangle kept in its profile between runs (the "Geometry" values of
// frame_geometry.h): where the window is created, its normal rectangle followed while it lives,
// and what its closing writes.
//
//   SavedFramePlacement placement(profile, wxSize(800, 600));
//   Create(..., placement.position(), placement.size(), ...);
//   placement.follow(*this);
//   ... on close: placement.save();
#include <platform/settings_store.h>
#include <platform/ui/frame_geometry.h>

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace platform::ui {

class SavedFramePlacement {
public:
    // The saved rectangle, kept reachable on the display; default_size where none was saved.
    SavedFramePlacement(const Profile& profile, wxSize default_size);

    // Where to create the window: a coordinate never saved is the toolkit's choice.
    wxPoint position() const;
    wxSize size() const;
    // Once the window exists: follows its moves, sizes, maximizing and iconising, and keeps it
    // at least as large as its contents need. The placement lives as long as the window.
    void follow(wxTopLevelWindow& window);
    // Writes the window's normal rectangle and whether it is maximized.
    void save() const;

private:
    Profile profile_;
    SavedFrameRect saved_;
    NormalRectTracker tracker_;
    wxTopLevelWindow* window_ = nullptr;
};

} // namespace platform::ui
