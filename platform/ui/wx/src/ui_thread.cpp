// Jobs run on the UI thread: waited for by a worker, or queued for program links.
#include <platform/ui/app.h>

#include <wx/thread.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::ui {

// Returns once the job has run; false means there is no application and it never ran. The caller
// must hold no lock the job or the UI thread needs.
bool run_on_ui_thread(const std::function<void()>& job) {
    if (wxThread::IsMain()) {
        job();
        return true;
    }
    if (!wxTheApp) return false;
    struct Handshake {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    auto handshake = std::make_shared<Handshake>();
    // The job can be taken by reference as the caller waits for it; the handshake is shared
    // because the caller may return while notify_all is still finishing.
    wxTheApp->CallAfter([handshake, &job] {
        job();
        std::lock_guard<std::mutex> lock(handshake->mutex);
        handshake->finished = true;
        handshake->done.notify_all();
    });
    std::unique_lock<std::mutex> lock(handshake->mutex);
    handshake->done.wait(lock, [&] { return handshake->finished; });
    return true;
}

// Never waits, and queues even when called on the UI thread, so the job is moved into the queue.
ProgramLink::Executor ui_thread_executor() {
    return [](std::function<void()> job) {
        if (wxTheApp) wxTheApp->CallAfter([job = std::move(job)] { job(); });
    };
}

} // namespace platform::ui
