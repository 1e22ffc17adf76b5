// A worker's job and a worker's message box run on the UI thread while the worker waits.
#include <platform/message_box.h>
#include <platform/ui/app.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <atomic>
#include <thread>

// The toolkit's libraries keep memory until exit in this process: their leaks are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libpango\nleak:libcairo.so\n"
           "leak:libharfbuzz.so\nleak:libatk\nleak:libX11.so\n";
}

namespace {

void fail_on_assert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE() << "wx assertion " << cond << " in " << func << " (" << file << ":" << line << "): " << msg;
}

// Ends whatever modal dialog runs with OK, as a user pressing its first button.
class Answerer : public wxTimer {
public:
    void Notify() override {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) {
                shown = true;
                d->EndModal(wxID_OK);
            }
    }
    bool shown = false;
};

TEST(RunOnUiThread, WorkerJobsAndBoxesRunThereWhileTheWorkerWaits) {
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    char name[] = "platform_ui_tests";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv)) GTEST_SKIP() << "no display";
    wxSetAssertHandler(fail_on_assert);
    platform::ui::install_message_box_dialogs();
    {
        std::atomic<bool> done{false};
        bool job_on_main = false;
        platform::MbAnswer answer = platform::MbAnswer::Cancel;
        std::thread worker([&] {
            platform::ui::run_on_ui_thread([&] { job_on_main = wxThread::IsMain(); });
            // Retry/Cancel: the default answer without a dialog would be Cancel.
            answer = platform::message_box("retry?", "box", platform::MbButtons::RetryCancel);
            done = true;
        });
        Answerer answerer;
        answerer.Start(20);
        for (int i = 0; i < 1000 && !done; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            wxMilliSleep(5);
        }
        answerer.Stop();
        worker.join();
        EXPECT_TRUE(job_on_main);
        EXPECT_TRUE(answerer.shown);
        EXPECT_EQ(answer, platform::MbAnswer::Retry);
    }
    EXPECT_TRUE(platform::ui::run_on_ui_thread([] {})); // on the UI thread itself: at once
    platform::set_message_box_handler({});
    wxEntryCleanup();
}

} // namespace
