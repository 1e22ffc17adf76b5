#pragma once
// The frame of the small selection dialogs: a captioned dialog whose controls are registered with
// the control interface, whose reactions go to its rules, and whose OK asks them first.
#include "common/instrument/wx_dialog_controls.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

namespace common::selection {

// The caption of the dialogs' message boxes: the program's title.
std::string box_caption();

class SelectionDialog : public wxDialog {
public:
    // helpTopic: the dialog's resource number, the topic of its help button.
    SelectionDialog(wxWindow* parent, const char* title, int helpTopic = 0);

    instrument::WxDialogControls& controls() { return windows_; }

protected:
    // Lays out body with OK and Cancel (and help when asked) below it, routes the reactions and
    // binds OK to ok (which returns false to keep the dialog open).
    void Finish(wxSizer* body, instrument::WxDialogControls::Reactions reactions, std::function<bool()> ok,
                bool withHelp = false);

    // Closes the dialog with OK.
    void EndOk();

    instrument::WxDialogControls windows_;

private:
    int helpTopic_;
};

} // namespace common::selection
