// A window program for the window session's own tests of the idle mark: a click starts work the
// program does in steps, each posted to the next or run at idle time, whose last step shows a
// second window. A test that waits for the program to be idle finds that window at once.
#include <platform/ui/app.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <utility>

namespace {

constexpr const char* kMainTitle = "Idle demo";
constexpr const char* kDoneTitle = "Idle demo done";
// Enough steps that a look between two of them would see the work unfinished.
constexpr int kSteps = 40;

class IdleDemoFrame : public wxFrame {
public:
    IdleDemoFrame() : wxFrame(nullptr, wxID_ANY, kMainTitle) {
        auto* area = new wxPanel(this);
        area->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Step(kSteps); });
        Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            event.Skip();
            // One step each time the program is idle, as the programs' idle handlers work.
            if (idleStep_ > 0) Step(std::exchange(idleStep_, 0) - 1);
        });
    }

private:
    // Odd steps are posted events, even ones wait for idle time; each takes a moment, as work
    // does, so that a look in the middle of the work finds it unfinished.
    void Step(int left) {
        wxMilliSleep(5);
        if (left == 0) {
            (new wxFrame(this, wxID_ANY, kDoneTitle))->Show();
            return;
        }
        if (left % 2)
            CallAfter([this, left] { Step(left - 1); });
        else
            idleStep_ = left;
    }

    int idleStep_ = 0;
};

class IdleDemoApp : public platform::ui::App {
public:
    IdleDemoApp() : App(kMainTitle) {}
    bool OnInit() override {
        if (!App::OnInit()) return false;
        (new IdleDemoFrame)->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(IdleDemoApp);
