#pragma once
// CTallybookApp: the application object of `tallybook`. One ledger template (130), the main
// window, the hand-over link of the single instance, dropped files, the recent files, and the
// ledger of the last run reopened at start.
#include <platform/program_link.h>
#include <platform/ui/app.h>
#include <platform/ui/main_window_link.h>

#include <memory>
#include <string>

class wxDocManager;

namespace tallybook {

class CMainFrame;

class CTallybookApp : public platform::ui::App {
public:
    // What main found before the toolkit started: the file named on the command line (empty for
    // none) and the instance lock (none for a further instance whose first did not answer).
    CTallybookApp(std::string startFile, std::unique_ptr<platform::InstanceLock> startLock);

    bool OnInit() override;
    int OnExit() override;

private:
    bool Open(const std::string& path);

    std::string startFile_;
    platform::ui::MainWindowLink instance_;
    wxDocManager* manager_ = nullptr;
    CMainFrame* frame_ = nullptr;
};

} // namespace tallybook
