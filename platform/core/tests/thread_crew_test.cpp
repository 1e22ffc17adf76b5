// The kept-thread crew: a job's runs run at once, a job started while another runs gets threads
// of its own, threads are kept for the next runs (the same shape finding the same threads), and a
// withdrawn run never begins.
#include <platform/thread_crew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <set>
#include <thread> // std::chrono without <chrono>, whose literal has no CP932 form
#include <vector>

namespace {

using platform::ThreadCrew;

// Where the runs of a job meet: each waits until `expected` have arrived, or until it gives up
// (a crew that ran them one after another would otherwise hang the test).
class Meeting {
public:
    explicit Meeting(int expected) : expected_(expected) {}
    // False when the others did not come.
    bool arrive() {
        std::unique_lock lock(mutex_);
        ++arrived_;
        all_.notify_all();
        return all_.wait_for(lock, std::chrono::seconds(30), [&] { return arrived_ >= expected_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable all_;
    int expected_;
    int arrived_ = 0;
};

// A record of which thread ran which part.
struct Parts {
    std::mutex mutex;
    std::vector<std::thread::id> ids;
    explicit Parts(int n) : ids(static_cast<std::size_t>(n)) {}
    void seen(int part) {
        std::lock_guard lock(mutex);
        ids.at(static_cast<std::size_t>(part)) = std::this_thread::get_id();
    }
    std::set<std::thread::id> threads() const { return {ids.begin(), ids.end()}; }
};

TEST(ThreadCrew, RunsOfAJobRunAtOnceEachWithItsPart) {
    for (int n : {1, 2, 5, 9}) {
        SCOPED_TRACE(n);
        ThreadCrew crew;
        Meeting meeting(n);
        Parts parts(n);
        std::atomic<int> met{0};
        const ThreadCrew::Job job = [&](int part) {
            parts.seen(part);
            if (meeting.arrive()) ++met;
        };
        ThreadCrew::Runs runs;
        EXPECT_EQ(crew.start(runs, n, job), n);
        crew.wait(runs);
        EXPECT_EQ(met.load(), n);
        const std::set<std::thread::id> threads = parts.threads();
        EXPECT_EQ(threads.size(), static_cast<std::size_t>(n)); // every part ran, each on a thread of its own
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
        EXPECT_EQ(crew.threads(), n);
    }
}

TEST(ThreadCrew, AJobStartedWhileAnotherRunsGetsThreadsOfItsOwn) {
    ThreadCrew crew;
    // The first job's runs hold their threads until the second job has ended.
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    Parts first_parts(2), second_parts(3);
    Meeting first_started(3);
    const ThreadCrew::Job first = [&](int part) {
        first_parts.seen(part);
        first_started.arrive();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return release; });
    };
    ThreadCrew::Runs first_runs;
    ASSERT_EQ(crew.start(first_runs, 2, first), 2);
    ASSERT_TRUE(first_started.arrive());

    const ThreadCrew::Job second = [&](int part) { second_parts.seen(part); };
    ThreadCrew::Runs second_runs;
    EXPECT_EQ(crew.start(second_runs, 3, second), 3);
    crew.wait(second_runs); // would hang if it waited for the first job's threads
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    crew.wait(first_runs);

    std::set<std::thread::id> all = first_parts.threads();
    const std::set<std::thread::id> second_threads = second_parts.threads();
    all.insert(second_threads.begin(), second_threads.end());
    EXPECT_EQ(all.size(), 5u);
    EXPECT_EQ(crew.threads(), 5);
}

// A batch's shape: one run that starts its workers' runs and ends after them.
TEST(ThreadCrew, ThreadsAreKeptAndTheSameShapeFindsTheSameThreads) {
    ThreadCrew crew;
    for (int workers : {1, 3, 6}) {
        SCOPED_TRACE(workers);
        std::vector<std::thread::id> outer_ids;
        std::vector<std::set<std::thread::id>> worker_ids;
        for (int round = 0; round < 3; ++round) {
            Parts outer(1), inner(workers);
            const ThreadCrew::Job work = [&](int part) { inner.seen(part); };
            const ThreadCrew::Job batch = [&](int part) {
                outer.seen(part);
                ThreadCrew::Runs runs;
                crew.start(runs, workers, work);
                crew.wait(runs);
            };
            if (round == 2) crew.warn(1 + workers); // a warned thread takes its run as if asleep
            ThreadCrew::Runs runs;
            ASSERT_EQ(crew.start(runs, 1, batch), 1);
            crew.wait(runs);
            outer_ids.push_back(outer.ids[0]);
            worker_ids.push_back(inner.threads());
            EXPECT_EQ(worker_ids.back().size(), static_cast<std::size_t>(workers));
        }
        // No thread made beyond the widest shape so far: 1 + 6 at the end.
        EXPECT_EQ(crew.threads(), 1 + workers);
        EXPECT_EQ(outer_ids[1], outer_ids[0]);
        EXPECT_EQ(outer_ids[2], outer_ids[0]);
        EXPECT_EQ(worker_ids[1], worker_ids[0]);
        EXPECT_EQ(worker_ids[2], worker_ids[0]);
    }
}

TEST(ThreadCrew, WithdrawnRunsNeverBeginAndTheirThreadsServeTheNextJob) {
    ThreadCrew crew;
    std::atomic<int> begun{0};
    int counted = 0;
    for (int round = 0; round < 200; ++round) {
        // The job goes out of scope with its round: a withdrawn run that began later would run a
        // job that is gone (the sanitizer's error) and count a run not counted here.
        const ThreadCrew::Job job = [&](int) { ++begun; };
        ThreadCrew::Runs runs;
        const int started = crew.start(runs, 4, job);
        ASSERT_EQ(started, 4);
        crew.withdraw_unbegun_and_wait(runs);
        const int now = begun.load();
        EXPECT_LE(now - counted, 4);
        counted = now;
    }
    // Every thread takes a run of the next job, withdrawn or not.
    const int threads = crew.threads();
    EXPECT_GE(threads, 4);
    Meeting meeting(threads);
    std::atomic<int> met{0};
    const ThreadCrew::Job all = [&](int) {
        if (meeting.arrive()) ++met;
    };
    ThreadCrew::Runs runs;
    EXPECT_EQ(crew.start(runs, threads, all), threads);
    crew.wait(runs);
    EXPECT_EQ(met.load(), threads);
    EXPECT_EQ(crew.threads(), threads);
    EXPECT_EQ(begun.load(), counted);
}

// A run handed to an idle thread must reach it wherever the thread is (just back from a run,
// asleep, warned and looking, warned and asleep again), and begin once, or never when withdrawn.
// A lost wake hangs the wait.
TEST(ThreadCrew, ARunReachesItsThreadWhereverTheThreadIs) {
    struct Case {
        const char* thread; // where the threads are when the runs are handed
        bool warned;
        int pause_us; // between the warning (or the last job) and the start
        bool withdraw;
    };
    const Case cases[] = {
        {"just back from its last run", false, 0, false},
        {"asleep", false, 300, false},
        {"warned and looking", true, 0, false},
        {"warned and asleep again", true, 400, false},
        {"just back from its last run", false, 0, true},
        {"asleep", false, 300, true},
        {"warned and looking", true, 0, true},
        {"warned and asleep again", true, 400, true},
    };
    ThreadCrew crew;
    std::atomic<int> begun{0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thread);
        SCOPED_TRACE(c.withdraw ? "withdrawn" : "waited for");
        for (int round = 0; round < 50; ++round) {
            if (c.warned) crew.warn(3);
            if (c.pause_us > 0) std::this_thread::sleep_for(std::chrono::microseconds(c.pause_us));
            const int before = begun.load();
            const ThreadCrew::Job job = [&](int) { ++begun; };
            ThreadCrew::Runs runs;
            ASSERT_EQ(crew.start(runs, 3, job), 3);
            if (c.withdraw) {
                crew.withdraw_unbegun_and_wait(runs);
                EXPECT_LE(begun.load() - before, 3);
            } else {
                crew.wait(runs);
                EXPECT_EQ(begun.load() - before, 3);
            }
        }
    }
    EXPECT_EQ(crew.threads(), 3);
}

TEST(ThreadCrew, AvailableProcessorsCountsTheAffinity) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(platform::available_processors(), CPU_COUNT(&set));
}

} // namespace
