/*
 * Keeps a growing set of threads that run numbered parts of a job and go back to sleep in between.
 * start() hands each part to an idle helper or a new thread, serve() is the loop each thread runs,
 * and the two wait functions block on the count of running parts in the caller's Runs. The helper
 * lists, that count and the hand-over of a run are guarded by mutex_; only the atomic job pointer
 * is also polled without it. The caller must keep the Job and the Runs alive until a wait on that
 * Runs has returned.
 */
#include <platform/thread_crew.h>

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// A warned thread looks for its run for about 200 microseconds.
constexpr int WARNED_LOOKS = 10 * SPIN_LOOKS;

} // namespace

int available_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only the processors the caller may run on: pinned to 2 of 16, it
    // gets 2.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency() may return 0 when the number is unknown, hence the lower bound.
    return std::max(1u, std::thread::hardware_concurrency());
}

struct ThreadCrew::Helper {
    std::condition_variable woken;
    // Set while it has a run, under the lock; looked at without it while warned.
    std::atomic<const Job*> job{nullptr};
    Runs* runs = nullptr;
    int part = 0;
    bool begun = false;  // the run has started on the thread
    bool warned = false; // a run is coming
    std::thread thread;
};

ThreadCrew& ThreadCrew::process() {
    // Never deleted, so the destructor does not run at process exit and nothing there waits for
    // the helpers.
    static ThreadCrew* crew = new ThreadCrew;
    return *crew;
}

ThreadCrew::ThreadCrew() = default;

ThreadCrew::~ThreadCrew() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const std::unique_ptr<Helper>& helper : helpers_)
            helper->woken.notify_one();
    }
    // Joined without the lock, because each thread must take it again to see stopping_ and leave.
    // A helper that already holds a run finishes it first.
    for (const std::unique_ptr<Helper>& helper : helpers_)
        if (helper->thread.joinable()) helper->thread.join();
}

// Returns how many parts run, always counted from part 0. With n = 4 and one idle helper, that
// helper gets part 0 and new threads get 1 to 3; if the second thread cannot be made, the result
// is 2 and parts 0 and 1 run.
int ThreadCrew::start(Runs& runs, int n, const Job& job) {
    std::vector<Helper*> idle, made;
    {
        std::lock_guard lock(mutex_);
        for (int part = 0; part < n; ++part) {
            Helper* helper;
            if (idle_.empty()) {
                helpers_.push_back(std::make_unique<Helper>());
                helper = helpers_.back().get();
                made.push_back(helper);
            } else {
                helper = idle_.back();
                idle_.pop_back();
                idle.push_back(helper);
            }
            helper->job = &job;
            helper->runs = &runs;
            helper->part = part;
            ++runs.running_;
        }
    }
    // Woken and made outside the lock: each goes to its run at once rather than waiting for the
    // others to be handed theirs (making a thread takes tens of microseconds).
    for (Helper* helper : idle)
        helper->woken.notify_one();
    std::size_t started = 0;
    try {
        for (; started < made.size(); ++started) {
            Helper* helper = made[started];
            helper->thread = std::thread([this, helper] { serve(*helper); });
        }
    } catch (const std::system_error&) {
        // No thread to spare: this run and the later ones are withdrawn, so the parts that run
        // are the first ones.
        std::lock_guard lock(mutex_);
        for (std::size_t i = started; i < made.size(); ++i) {
            --runs.running_;
            helpers_.erase(std::find_if(helpers_.begin(), helpers_.end(),
                                        [&](const std::unique_ptr<Helper>& h) { return h.get() == made[i]; }));
        }
        if (runs.running_ == 0) runs.ended_.notify_all();
    }
    return static_cast<int>(idle.size() + started);
}

void ThreadCrew::warn(int n) {
    std::vector<Helper*> warned;
    {
        std::lock_guard lock(mutex_);
        // Walks from the back, the end start() takes from, so the warned helpers are the ones it
        // picks next. They stay in idle_: a warning reserves nothing.
        for (auto it = idle_.rbegin(); it != idle_.rend() && static_cast<int>(warned.size()) < n; ++it) {
            (*it)->warned = true;
            warned.push_back(*it);
        }
    }
    for (Helper* helper : warned)
        helper->woken.notify_one();
}

void ThreadCrew::wait(Runs& runs) {
    std::unique_lock lock(mutex_);
    runs.ended_.wait(lock, [&] { return runs.running_ == 0; });
}

void ThreadCrew::withdraw_unbegun_and_wait(Runs& runs) {
    std::unique_lock lock(mutex_);
    for (const std::unique_ptr<Helper>& helper : helpers_)
        if (helper->runs == &runs && !helper->begun) {
            helper->job = nullptr;
            helper->runs = nullptr;
            // Goes to the front, so start() prefers helpers that have just finished a run over
            // this one, which may still be asleep.
            idle_.insert(idle_.begin(), helper.get());
            --runs.running_;
        }
    runs.ended_.wait(lock, [&] { return runs.running_ == 0; });
}

int ThreadCrew::threads() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(helpers_.size());
}

void ThreadCrew::serve(Helper& helper) {
    std::unique_lock lock(mutex_);
    for (;;) {
        helper.woken.wait(lock, [&] { return helper.job != nullptr || helper.warned || stopping_; });
        if (!helper.job) {
            if (stopping_) return;
            helper.warned = false;
            lock.unlock();
            for (int look = 0; look < WARNED_LOOKS && !helper.job.load(); ++look)
                spin_pause();
            lock.lock();
            // Back to the locked check, since a job seen while spinning may have been withdrawn
            // before the lock was taken.
            continue;
        }
        helper.warned = false;
        const Job& job = *helper.job.load();
        const int part = helper.part;
        helper.begun = true;
        lock.unlock();
        job(part);
        lock.lock();
        Runs& runs = *helper.runs;
        helper.job = nullptr;
        helper.runs = nullptr;
        helper.begun = false;
        idle_.push_back(&helper);
        // Notified under the lock, so a waiter cannot return and destroy the Runs while it is
        // still being used here.
        if (--runs.running_ == 0) runs.ended_.notify_all();
    }
}

} // namespace platform
