#pragma once
// CMorvidApp: the application of the position-method programs: start-up (one copy per user, the
// splash, the templates, the main window, the settings object, the first favourite), the
// services the documents and commands reach the windows through, and exit.
#include "rules/program_edition.h"
#include "rules/shell_services.h"

#include <platform/program_link.h>
#include <platform/ui/app.h>
#include <platform/ui/main_window_link.h>
#include <platform/ui/view_host.h>

#include <wx/font.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

class wxDocManager;
class wxDocument;
class wxView;

namespace morvid {

class CChildFrame;
class CMainFrame;
class CMorvidDocTemplate;
class CSplashDialog;

class CMorvidApp : public platform::ui::App, public ShellServices {
public:
    // What main settled before the toolkit starts: the edition (which outlives the application)
    // and the instance lock this start holds.
    CMorvidApp(const ProgramEdition& edition, std::unique_ptr<platform::InstanceLock> lock);
    ~CMorvidApp() override;

    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    // ShellServices
    const ProgramEdition& Edition() const override { return edition_; }
    PAppProfile& Profile() override { return *profile_; }
    ProgramDialogs& Dialogs() override { return *dialogs_; }
    CBaseDocument* OpenDocument(int template_index, const OpenKey& key, PContext* context) override;
    std::vector<CBaseDocument*> CollectDocuments() override;
    void ActivateDocument(CBaseDocument& document) override;
    void CloseDocument(CBaseDocument& document) override;
    void PostCommand(TextSink* view, int command) override;
    void BeginWait() override;
    void EndWait() override;
    int FrameDays(const CBaseDocument& document) override;
    ledra::Date FrameDate(const CBaseDocument& document) override;
    void SetFrameRange(CBaseDocument& document, ledra::Date date, int days) override;
    const void* ActiveFrame() override;
    DocumentHost& Host() override { return *host_; }
    void UpdateAllDocuments() override;
    void PostProgramCommand(int command) override;
    void CloseSplash() override;

    // The save dialog of a text export owned by the active view: the file the view writes, or
    // 0 when cancelled.
    int SaveViewAsText(const std::string& initial_name, const std::function<int(const std::string& path)>& write);
    // The application's commands (new, open, printer set-up, the first recent file, about) and
    // the program-wide ones; false for any other.
    bool RunCommand(int command);
    // A command of the active document window (its view, then its document); false when none
    // takes it.
    bool RouteToActiveWindow(int command);

    CMainFrame* main_frame() const { return frame_; }
    const std::string& month_marks() const { return month_marks_; }
    const wxFont& action_bar_font() const { return action_bar_font_; }

private:
    wxWindow* MakeChildFrame(int template_index, wxDocument& document, wxView& view);
    wxDocument* WindowDocumentOf(const CBaseDocument& document) const;
    CChildFrame* FrameOf(const CBaseDocument& document) const;
    CChildFrame* ActiveChild() const;
    void ShowSplash();
    void WaitForSplash();
    // Puts the splash back over the program's other windows (not over a modal dialog).
    void KeepSplashOnTop();
    void KeepSplashOnTopWhileItShows();
    void OnAppAbout();
    void OnPrintSetup();

    const ProgramEdition& edition_;
    // In the order of start-up.
    wxFont action_bar_font_;
    platform::ui::MainWindowLink instance_;
    wxDocManager* manager_ = nullptr;
    std::vector<CMorvidDocTemplate*> templates_;
    CSplashDialog* splash_ = nullptr;
    // Puts the splash back on top every little while it shows (KeepSplashOnTop).
    wxTimer splash_keeper_;
    std::unique_ptr<PAppProfile> profile_;
    std::unique_ptr<DocumentHost> host_;
    std::unique_ptr<ProgramDialogs> dialogs_;
    std::string month_marks_;
    CMainFrame* frame_ = nullptr;
};

} // namespace morvid
