#pragma once
// The threads the suite's long jobs run on (a batch and its workers, a search's workers, a scan's
// loaders), made as the jobs first ask for them and kept for the program's life: a thread's stack
// and heap are brought in once, not at every run (a daily list of a few milliseconds spent more
// than its reading on it). One crew per process, so every job's threads come from one place and
// the processors are counted once.
//
// A job is started on n threads at once; a job never waits for another job's threads (a thread is
// made when none is idle). A run takes the threads that went idle last, each woken on its own:
// a job whose own thread ends after its workers gives every thread, in the next run of the same
// shape, the part it had before, and a worker finds the heap its part brought in.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The processors this process may run on (its affinity), at least one.
int available_processors();

// Looks at a flag a thread spins on this many times for about 20 microseconds.
constexpr int SPIN_LOOKS = 512;

// One look of a thread spinning on a flag: the processor's pause, which leaves the core to its
// sibling meanwhile.
inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

class ThreadCrew {
public:
    // What a job's run does: part is 0 .. n-1 among the runs started together.
    using Job = std::function<void(int part)>;

    // The runs of one job on several threads: given to start, waited for before it goes.
    class Runs {
    public:
        Runs() = default;
        Runs(const Runs&) = delete;
        Runs& operator=(const Runs&) = delete;

    private:
        friend class ThreadCrew;
        int running_ = 0;
        std::condition_variable ended_;
    };

    // The process's crew. Never destroyed: its threads wait on it until the program ends.
    static ThreadCrew& process();

    ThreadCrew();
    // Ends and joins the threads (a crew of its own, as in tests); every job must have ended.
    ~ThreadCrew();
    ThreadCrew(const ThreadCrew&) = delete;
    ThreadCrew& operator=(const ThreadCrew&) = delete;

    // Starts the job on n threads at once, parts 0 .. n-1; the job and the runs live until wait
    // returns. How many runs found a thread: fewer than n only when no thread could be made,
    // the runs that did not being the last parts.
    int start(Runs& runs, int n, const Job& job);
    // Wakes the n threads the next start will take, which look for their run for a while before
    // they sleep again: a job's thread then hands its workers their runs without waiting for each
    // to wake in turn after it woke itself (a wake-up takes tens to hundreds of microseconds on a
    // loaded host, as long as a whole cheap batch).
    void warn(int n);
    // Returns when every run of the job has ended.
    void wait(Runs& runs);
    // The same for a job that has nothing left for a run not yet begun: those are withdrawn and
    // never begin, and their threads stay idle. A thread may wake hundreds of microseconds after
    // it was handed its run (its processor asleep on a loaded host), longer than a whole cheap
    // batch takes. They go below the threads that ran, which the next run takes first.
    void withdraw_unbegun_and_wait(Runs& runs);

    // The threads made so far.
    int threads() const;

private:
    struct Helper;
    void serve(Helper& helper);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Helper>> helpers_;
    std::vector<Helper*> idle_; // the thread that went idle last at the back
    bool stopping_ = false;
};

} // namespace platform
