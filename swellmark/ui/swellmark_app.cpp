// swellmark: the wave-method program. Its hidden application window carries the title "TW波動法"
// for the whole run: the launcher finds the program by it (as a prefix) and raises it, and the
// stopper finds it (exactly) and asks it to quit, which ends the program as "終了" does.
// Further starts run as further instances.
#include "forms/runtime.h"
#include "frame.h"

#include <engine/server_factory.h>

#include <platform/program_link.h>
#include <platform/standard_descriptors.h>
#include <platform/ui/app.h>
#include <platform/ui/wx_text.h>

#include <wx/frame.h>
#include <wx/init.h>

#include <clocale>
#include <memory>

namespace swellmark {

namespace {

constexpr const char* AppTitle = "TW波動法";

platform::LinkAnswer answer(const platform::LinkRequest& request) {
    switch (request.kind) {
    case platform::LinkRequestKind::Raise:
        platform::ui::raise_visible_windows();
        return {1, {}};
    case platform::LinkRequestKind::Quit:
        // Once the answer is on its way.
        wxTheApp->CallAfter([] { forms::End(0); });
        return {1, {}};
    default:
        return {0, {}};
    }
}

} // namespace

class SwellmarkApp : public platform::ui::App {
public:
    SwellmarkApp() : App(AppTitle) {}

    bool OnInit() override {
        std::setlocale(LC_ALL, "C");
        if (!App::OnInit()) return false;
        forms::set_application_title(AppTitle);
        // The application window: never shown, there for the whole run.
        auto* application = new wxFrame(nullptr, wxID_ANY, platform::ui::to_wx(AppTitle));
        SetTopWindow(application);
        link_ = platform::ProgramLink::open("", {AppTitle}, answer, platform::ui::ui_thread_executor());
        forms::at_end([this] { link_.reset(); });
        // The server registered as in use (tests register a fake one in their own settings).
        frame_ = std::make_unique<Frame>(std::make_unique<ComServerFactory>());
        frame_->Main();
        return true;
    }

    // A failure of the market-data server that no window handles ends the program with the
    // runtime's error box, wherever it happens.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override {
        try {
            App::CallEventHandler(handler, functor, event);
        } catch (const ServerError& error) {
            forms::fail_at_runtime(static_cast<std::uint32_t>(error.hresult()), error.description());
        }
    }

private:
    std::unique_ptr<platform::ProgramLink> link_;
    std::unique_ptr<Frame> frame_;
};

} // namespace swellmark

wxIMPLEMENT_APP_NO_MAIN(swellmark::SwellmarkApp);

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    return wxEntry(argc, argv);
}
