// The application base every window program shares.
#include "default_button_keys.h"
#include "open_windows.h"

#include <platform/ui/app.h>
#include <platform/ui/button_labels.h>
#include <platform/ui/japanese_face.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>

#include <string>
#include <utility>

namespace platform::ui {

// profile_ is built from the member title_ because the parameter has already been moved from, so
// title_ must stay declared before profile_.
App::App(std::string title) : title_(std::move(title)), profile_(title_) {
    install_wx_assert_handler();
}

bool App::OnInit() {
    SetAppName(to_wx(title_));
    use_chosen_face_for_controls();
    install_button_labels();
    install_message_box_dialogs();
    detail::install_enter_on_choice();
#ifdef CORVANE_TEST_HOOKS
    detail::start_window_probe();
#endif
    return true;
}

int App::FilterEvent(wxEvent& event) {
    // This runs before the focused control gets the key. Event_Processed ends the handling there,
    // so Enter presses the button once and does nothing else; other events go their normal way.
    if (event.GetEventType() == wxEVT_CHAR_HOOK)
        if (wxButton* button = detail::default_button_for_enter(static_cast<wxKeyEvent&>(event))) {
            detail::press(*button);
            return Event_Processed;
        }
    return Event_Skip;
}

} // namespace platform::ui
