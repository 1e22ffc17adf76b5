/*
 * Gives the small dialogs a common frame: the derived constructor creates its controls and passes
 * their layout to Finish, which adds the buttons and connects the events. OK first asks the
 * supplied function and closes through EndOk only when it returns true or none was given. Cancel
 * gets no handler here and is left to wxDialog.
 */
#include "common/selection/selection_dialog.h"

#include <platform/ui/html_help.h>
#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>

namespace common::selection {

std::string box_caption() {
    return wxTheApp ? platform::ui::from_wx(wxTheApp->GetAppDisplayName()) : std::string();
}

SelectionDialog::SelectionDialog(wxWindow* parent, const char* title, int helpTopic)
    : wxDialog(parent, wxID_ANY, platform::ui::to_wx(title)), helpTopic_(helpTopic) {}

void SelectionDialog::Finish(wxSizer* body, instrument::WxDialogControls::Reactions reactions, std::function<bool()> ok,
                             bool withHelp) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok_button = new wxButton(this, wxID_OK, "OK");
    // The default button: Enter in an edit presses it.
    ok_button->SetDefault();
    buttons->AddButton(ok_button);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, platform::ui::to_wx("キャンセル")));
    if (withHelp) {
        buttons->AddButton(new wxButton(this, wxID_HELP, platform::ui::to_wx("ヘルプ(&H)")));
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                // The framework's help: the topic of the dialog's resource in the program's book.
                platform::ui::HtmlHelp help;
                // Dialog 137 asks for topic kHelpResourceBase + 137.
                help.request(platform::ui::HelpContext, platform::ui::kHelpResourceBase + helpTopic_);
            },
            wxID_HELP);
    }
    // Realize arranges the buttons added so far, so it follows the last AddButton.
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    windows_.bind(this, std::move(reactions));
    Bind(
        wxEVT_BUTTON,
        [this, ok](wxCommandEvent&) {
            // The event is not skipped, so wxDialog's own OK handling does not run and close the
            // dialog after a refusal.
            if (!ok || ok()) EndOk();
        },
        wxID_OK);
}

void SelectionDialog::EndOk() {
    // A dialog a test shows without a modal loop closes by hiding.
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

} // namespace common::selection
