#include <platform/thread_crew.h>

#include <algorithm>
#include <climits>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// A warned thread looks for its run for about 200 microseconds.
constexpr int WARNED_LOOKS = 10 * SPIN_LOOKS;

// What a thread of the crew is at. The crew hands it a run, warns or stops it; the thread goes
// to sleep, begins its run and ends it.
enum : unsigned {
    Idle,         // no run, awake: on its way to sleep
    Asleep,       // no run, asleep on its word (or about to be): a change of it must wake the thread
    Warned,       // no run yet, looking for one
    Handed,       // a run not yet begun, which may still be withdrawn
    HandedAsleep, // the same, handed while asleep: to be woken
    Running,      // its run begun
    Stopping,     // the crew ends
};

// The mark on a job's count of runs that its waiter sleeps on the count.
constexpr unsigned WAITER_ASLEEP = 1u << 31;

static_assert(sizeof(std::atomic<unsigned>) == sizeof(unsigned) && std::atomic<unsigned>::is_always_lock_free);

// Sleeps while the word holds the value, or until woken.
void sleep_on(std::atomic<unsigned>& word, unsigned value) {
    syscall(SYS_futex, reinterpret_cast<unsigned*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void wake_on(std::atomic<unsigned>& word, int threads) {
    syscall(SYS_futex, reinterpret_cast<unsigned*>(&word), FUTEX_WAKE_PRIVATE, threads, nullptr, nullptr, 0);
}

} // namespace

int available_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

struct ThreadCrew::Helper {
    // Where the thread is (above); the word it sleeps on, its own, so that threads woken together
    // do not queue on one lock.
    std::atomic<unsigned> state{Handed};
    // The run: written under the crew's lock while the thread is idle, before it is handed; read
    // by the thread once it has begun the run.
    const Job* job = nullptr;
    Runs* runs = nullptr;
    int part = 0;
    std::thread thread;
};

ThreadCrew& ThreadCrew::process() {
    static ThreadCrew* crew = new ThreadCrew;
    return *crew;
}

ThreadCrew::ThreadCrew() = default;

ThreadCrew::~ThreadCrew() {
    {
        std::lock_guard lock(mutex_);
        for (const std::unique_ptr<Helper>& helper : helpers_) {
            helper->state.store(Stopping);
            wake_on(helper->state, 1);
        }
    }
    for (const std::unique_ptr<Helper>& helper : helpers_)
        if (helper->thread.joinable()) helper->thread.join();
}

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
        }
        runs.running_.fetch_add(static_cast<unsigned>(std::max(n, 0)));
    }
    // Handed and made outside the lock: each goes to its run at once rather than waiting for the
    // others to be handed theirs (making a thread takes tens of microseconds). A thread still
    // awake (warned, or not yet asleep after its last run) sees its run without a system call;
    // those asleep are woken by this thread and by the runs that begin, side by side.
    runs.asleep_.clear();
    runs.asleep_.reserve(idle.size());
    runs.asleep_count_.store(0);
    runs.asleep_woken_.store(0);
    for (Helper* helper : idle) {
        unsigned was = helper->state.load();
        while (!helper->state.compare_exchange_weak(was, was == Asleep ? HandedAsleep : Handed)) {
        }
        if (was == Asleep) runs.asleep_.push_back(&helper->state);
    }
    runs.asleep_count_.store(runs.asleep_.size());
    wake_asleep(runs);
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
            runs.running_.fetch_sub(1);
            helpers_.erase(std::find_if(helpers_.begin(), helpers_.end(),
                                        [&](const std::unique_ptr<Helper>& h) { return h.get() == made[i]; }));
        }
    }
    return static_cast<int>(idle.size() + started);
}

void ThreadCrew::warn(int n) {
    std::vector<Helper*> asleep;
    {
        std::lock_guard lock(mutex_);
        int warned = 0;
        for (auto it = idle_.rbegin(); it != idle_.rend() && warned < n; ++it, ++warned) {
            std::atomic<unsigned>& state = (*it)->state;
            unsigned was = state.load();
            while ((was == Idle || was == Asleep) && !state.compare_exchange_weak(was, Warned)) {
            }
            if (was == Asleep) asleep.push_back(*it);
        }
    }
    for (Helper* helper : asleep)
        wake_on(helper->state, 1);
}

void ThreadCrew::wait(Runs& runs) {
    for (unsigned running = runs.running_.load(); (running & ~WAITER_ASLEEP) != 0; running = runs.running_.load())
        if ((running & WAITER_ASLEEP) != 0 || runs.running_.compare_exchange_strong(running, running | WAITER_ASLEEP))
            sleep_on(runs.running_, running | WAITER_ASLEEP);
    // Every run has ended: the job's runs may be given to start again.
    runs.running_.store(0);
}

void ThreadCrew::withdraw_unbegun_and_wait(Runs& runs) {
    {
        std::lock_guard lock(mutex_);
        for (const std::unique_ptr<Helper>& helper : helpers_) {
            // A thread handed its run asleep stays asleep.
            unsigned was = helper->state.load();
            if (helper->runs == &runs && (was == Handed || was == HandedAsleep) &&
                helper->state.compare_exchange_strong(was, was == Handed ? Idle : Asleep)) {
                helper->job = nullptr;
                helper->runs = nullptr;
                idle_.insert(idle_.begin(), helper.get());
                runs.running_.fetch_sub(1);
            }
        }
    }
    wait(runs);
}

int ThreadCrew::threads() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(helpers_.size());
}

void ThreadCrew::wake_asleep(Runs& runs) {
    const std::size_t count = runs.asleep_count_.load();
    while (runs.asleep_woken_.load() < count) {
        const std::size_t i = runs.asleep_woken_.fetch_add(1);
        if (i >= count) break;
        wake_on(*runs.asleep_[i], 1);
    }
}

void ThreadCrew::run_ended(Runs& runs) {
    // The job's waiter may return, and its runs go, as soon as the count reaches nought: the
    // wake names their address only.
    if (runs.running_.fetch_sub(1) == (WAITER_ASLEEP | 1)) wake_on(runs.running_, INT_MAX);
}

void ThreadCrew::serve(Helper& helper) {
    for (;;) {
        unsigned state = helper.state.load();
        switch (state) {
        case Idle:
            helper.state.compare_exchange_strong(state, Asleep);
            continue;
        case Asleep:
            sleep_on(helper.state, Asleep);
            continue;
        case Warned:
            for (int look = 0; look < WARNED_LOOKS && helper.state.load() == Warned; ++look)
                spin_pause();
            helper.state.compare_exchange_strong(state, Idle);
            continue;
        case Handed:
        case HandedAsleep:
            if (helper.state.compare_exchange_strong(state, Running)) break;
            continue;
        default: // Stopping
            return;
        }
        Runs& runs = *helper.runs;
        wake_asleep(runs);
        (*helper.job)(helper.part);
        {
            std::lock_guard lock(mutex_);
            helper.job = nullptr;
            helper.runs = nullptr;
            helper.state.store(Idle);
            idle_.push_back(&helper);
        }
        run_ended(runs);
    }
}

} // namespace platform
