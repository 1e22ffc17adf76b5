// corvane-msgbox BUTTONS ICON DEFAULT CAPTION TEXT (see platform/message_box.h): shows one
// message box and exits with the answer's number (1 = OK … 7 = No). The library starts it for a
// box it shows while it loads, when the window program's own toolkit is not up yet. Any other
// exit status (a malformed command line, no display to open) leaves the default answer to the
// caller.
#include <platform/message_box.h>
#include <platform/standard_descriptors.h>
#include <platform/ui/app.h>
#include <platform/ui/button_labels.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int UsageError = 64;
constexpr int NoDisplay = 69;

class MessageBoxApp : public wxApp {
public:
    explicit MessageBoxApp(platform::MessageBoxRequest request) : request_(std::move(request)) {}

    bool OnInit() override {
        // The suite's dialog handler, so the box looks like every other box (and window tests'
        // message-box log applies here too).
        platform::ui::install_button_labels();
        platform::ui::install_message_box_dialogs();
        answer_ = platform::message_box(request_);
        return true;
    }

    platform::MbAnswer answer() const { return answer_; }

private:
    platform::MessageBoxRequest request_;
    platform::MbAnswer answer_ = platform::MbAnswer::Cancel;
};

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    // The texts are code page 932 bytes: read them here, before wx converts the command line
    // with the locale's encoding.
    auto request = platform::parse_message_box_helper_arguments(std::vector<std::string>(argv, argv + argc));
    if (!request) {
        std::fputs("usage: corvane-msgbox BUTTONS ICON DEFAULT CAPTION TEXT\n", stderr);
        return UsageError;
    }
    platform::ui::install_wx_assert_handler();
    auto* app = new MessageBoxApp(*request);
    wxApp::SetInstance(app);
    int wx_argc = 1;
    char* wx_argv[] = {argv[0], nullptr};
    // Without a display the toolkit does not start (and the app is gone with it).
    if (!wxEntryStart(wx_argc, wx_argv)) return NoDisplay;
    app->CallOnInit();
    int answer = static_cast<int>(app->answer());
    wxEntryCleanup();
    return answer;
}
