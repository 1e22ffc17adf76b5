// Ending every modal loop that runs, innermost first, and going on once back in the main loop.
#include <platform/ui/app.h>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/html/helpfrm.h>
#include <wx/timer.h>

#include <functional>
#include <utility>

namespace platform::ui {

namespace {

bool in_main_loop() {
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return !active || (wxTheApp && active == wxTheApp->GetMainLoop());
}

// Ends the innermost modal loop only: GTK's loops are nested, and asking an outer one to end
// while an inner one runs is lost. The next tick, back in the outer loop, ends that one.
void end_innermost_modal() {
    // wxTopLevelWindows lists the oldest first. A help window opened over a modal dialog is
    // modal too (wx runs a loop of its own for it).
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it) {
        if ((*it)->IsBeingDeleted()) continue;
        // Its loop is a grab of the frame: ended first, the frame hidden rather than destroyed,
        // since the loop lets go of the frame's widget once it returns.
        auto* help = dynamic_cast<wxHtmlHelpFrame*>(*it);
        if (help && help->IsShown()) {
            help->RemoveGrab();
            help->Hide();
            return;
        }
        auto* dialog = dynamic_cast<wxDialog*>(*it);
        if (dialog && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
    }
    // Nothing modal is left, yet a loop still runs: one whose end was asked while a loop
    // nested in it ran (wx then skips the request). It ends now.
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) active->Exit(wxID_CANCEL);
}

// Checks on a timer, not with CallAfter: a job that queues itself again keeps wx's pending-event
// processing busy, and a modal loop that was asked to end never gets to return.
class WhenBackInMainLoop : public wxTimer {
public:
    explicit WhenBackInMainLoop(std::function<void()> then) : then_(std::move(then)) { StartOnce(10); }

    void Notify() override {
        if (!in_main_loop()) {
            end_innermost_modal();
            StartOnce(10);
            return;
        }
        wxTheApp->CallAfter([this] {
            std::function<void()> then = std::move(then_);
            delete this;
            then();
        });
    }

private:
    std::function<void()> then_;
};

} // namespace

void end_modal_dialogs(std::function<void()> then) {
    if (!in_main_loop()) end_innermost_modal();
    if (wxTheApp) new WhenBackInMainLoop(std::move(then));
}

} // namespace platform::ui
