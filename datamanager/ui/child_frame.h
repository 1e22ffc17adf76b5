#pragma once
// The data manager's child frames: CorsprMDIChildWnd for the text windows and PriceEditorFrame
// for the price editors' documents. Each is a tab of the main window with its own menu bar,
// shown while it is active; a command of that menu goes to the window first and then to the
// main frame.
#include <wx/docmdi.h>
#include <wx/mdi.h>

#include <functional>

namespace cordtmgr {

// What the main frame does with a command a child window leaves to it.
using FrameCommand = std::function<void(int command)>;

// Gives a child frame its menu bar: a command of that menu goes to `own` first (true: done)
// and then to the main frame.
void route_child_menu(wxFrame& frame, wxMenuBar* menu, std::function<bool(int command)> own,
                      FrameCommand frame_command);

// The name is the spread program's (corspr), whose child frame this one was made from and still
// behaves like; it is kept so that the two programs' frames are known by one name. The two
// classes are separate: each program has its own in its own namespace.
class CorsprMDIChildWnd : public wxMDIChildFrame {
public:
    using FrameCommand = cordtmgr::FrameCommand;
    CorsprMDIChildWnd(wxMDIParentFrame* parent, const wxString& title, wxMenuBar* menu, FrameCommand frame_command);

    // The window's own commands; false hands the command on to the main frame.
    virtual bool run_command(int command) = 0;
};

// The price editors' frame: the same menus and routing over the framework's document frame,
// whose closing closes the document. Its own commands: close, print and print preview.
class PriceEditorFrame : public wxDocMDIChildFrame {
public:
    PriceEditorFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent, wxMenuBar* menu,
                     FrameCommand frame_command);
    bool run_command(int command);

protected:
    // The menu's commands go where route_child_menu sends them, not first to the framework's
    // document manager, which would take "開く" as its own and open nothing.
    bool TryBefore(wxEvent& event) override;
};

} // namespace cordtmgr
