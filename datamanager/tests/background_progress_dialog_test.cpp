/*
 * Checks how a run is framed, whatever work it does: the closing log lines, the last status, the
 * bar and the single finished signal. A scripted body stands in for the import and runs on the
 * worker, while the test thread starts, cancels and waits. Atomic flags hold the two at known
 * moments, and the log is read back only after the worker has ended.
 */
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace datamanager {
namespace {

using testing::log_has;
using testing::log_lines;
using testing::RecordingSink;
using testing::run_to_end;

// The destructor waits here because the worker uses body_, which is destroyed before the base
// class's destructor runs. Tests may have waited already, so wait_worker has to accept a second
// call.
class ScriptedRun : public BackgroundProgressDialog {
public:
    ScriptedRun(ProgressSink& sink, std::function<unsigned(ScriptedRun&)> body)
        : BackgroundProgressDialog(sink), body_(std::move(body)) {}
    ~ScriptedRun() override { wait_worker(); }

protected:
    unsigned run() override { return body_(*this); }

private:
    std::function<unsigned(ScriptedRun&)> body_;
};

int count(const std::vector<std::string>& lines, const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start, so a failure line is
    // counted whatever result number follows.
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(RunFrame, ClosingLinesFollowTheResult) {
    struct Case {
        unsigned result;
        std::vector<std::string> tail;
        std::string status;
    };
    const std::string support = std::string("* 「ファイル」メニューの「メールで送信」コマンドから ") +
                                BackgroundProgressDialog::support_address() + " にお送りください。";
    const Case cases[] = {
        {0, {"work", "* 正常終了"}, "データの更新を終了しました。"},
        {7, {"work", "* 更新失敗: 7", support}, "last shown"},
        {257, {"work", "* 更新失敗: 257", support}, "last shown"},
    };
    // Result 0 replaces the status and fills the bar to 100. Any other result keeps what the body
    // showed last, the text and 40, and adds the support line to the log. The call with no text
    // and -5 must disturb neither.
    for (const Case& c : cases) {
        RecordingSink sink;
        ScriptedRun run(sink, [&](ScriptedRun& self) {
            self.log_line("work");
            self.show_progress("last shown", 40);
            self.show_progress(nullptr, -5);
            return c.result;
        });
        EXPECT_EQ(run_to_end(run), c.result);
        EXPECT_EQ(log_lines(), c.tail) << c.result;
        EXPECT_EQ(sink.last_status(), c.status);
        EXPECT_EQ(sink.finished_count(), 1);
        auto percents = sink.percents();
        EXPECT_EQ(std::count(percents.begin(), percents.end(), -5), 0) << "a negative percent never moves the bar";
        EXPECT_EQ(percents.back(), c.result == 0 ? 100 : 40);
    }
}

TEST(RunFrame, CancelWaitsForAWorkerThatStops) {
    RecordingSink sink;
    std::atomic<bool> running{false};
    ScriptedRun run(sink, [&](ScriptedRun& self) {
        running = true;
        while (!self.is_cancelling())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // After a cancel, progress is muted but log lines still get through, so the two calls here
        // have different outcomes.
        self.show_progress("muted", 50);
        self.log_line("worker saw the cancel");
        return 1u;
    });
    run.start();
    // Without this wait the cancel could arrive before the body runs, and the worker's last words
    // would not be tested.
    while (!running)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(run.cancel(5000), BackgroundProgressDialog::CancelOutcome::stopped);
    run.wait_worker();
    // What the worker said on its way out comes first: the cancel closes the log.
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"worker saw the cancel", "* 利用者による中断"}));
    EXPECT_EQ(sink.last_status(), "取り込みを中断しました。");
    auto statuses = sink.statuses();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "muted"), 0);
    EXPECT_EQ(sink.finished_count(), 1);
    // The run is over, so a second cancel finds nothing to stop.
    EXPECT_EQ(run.cancel(5000), BackgroundProgressDialog::CancelOutcome::not_running);
}

TEST(RunFrame, AWorkerIgnoringCancelIsLeftToFinishSilently) {
    RecordingSink sink;
    std::atomic<bool> running{false}, release{false};
    ScriptedRun run(sink, [&](ScriptedRun& self) {
        running = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        self.log_line("late");
        self.show_progress("late", 60);
        return 0u;
    });
    run.start();
    while (!running)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The body looks only at release, so the 200 ms pass without the worker ending.
    EXPECT_EQ(run.cancel(200), BackgroundProgressDialog::CancelOutcome::failed);
    // The run already counts as finished although its thread is still in the loop: the failed
    // cancel closes it, not the worker's return.
    EXPECT_TRUE(run.wait_finished(0));
    release = true;
    run.wait_worker();
    // Neither "late" nor a normal ending for the returned 0 may follow the lines the cancel wrote.
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"* 利用者による中断", "* 中断の失敗"}));
    EXPECT_EQ(sink.last_status(), "取り込みを正常に停止できませんでした。システムが不安定になっている可能性があります。"
                                  "一旦終了し、最後の操作を再度実行してください。");
    EXPECT_EQ(sink.finished_count(), 1);
}

TEST(RunFrame, CancelAtAnyMomentGivesOneSetOfClosingLines) {
    // The fixed seed repeats the step counts and delays, while thread timing still varies. Up to
    // 49 steps of at least 20 microseconds against a delay below 1500 let the cancel fall before,
    // during or after the work.
    std::mt19937 random(31);
    for (int i = 0; i < 200; ++i) {
        RecordingSink sink;
        int steps = static_cast<int>(random() % 50);
        ScriptedRun run(sink, [steps](ScriptedRun& self) {
            for (int s = 0; s < steps; ++s) {
                if (self.is_cancelling()) return 1u;
                self.show_progress(nullptr, s);
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            return 0u;
        });
        run.start();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
        auto outcome = run.cancel(5000);
        run.wait_worker();
        auto lines = log_lines();
        int cancelled = count(lines, "* 利用者による中断");
        int ended = count(lines, "* 正常終了") + count(lines, "* 更新失敗");
        EXPECT_EQ(cancelled + ended, 1) << "run " << i;
        // The cancel line must agree with what cancel returned: if the worker finished first, its
        // own ending stands and the outcome is not stopped.
        EXPECT_EQ(cancelled, outcome == BackgroundProgressDialog::CancelOutcome::stopped ? 1 : 0) << "run " << i;
        EXPECT_EQ(count(lines, "* 中断の失敗"), 0);
        EXPECT_EQ(sink.finished_count(), 1) << "run " << i;
    }
}

TEST(RunFrame, EachRunLeavesOnlyItsOwnLog) {
    // Both runs use the same log path, so the first run's text would show up below if the second
    // appended to it.
    for (const char* text : {"first run", "second run"}) {
        RecordingSink sink;
        ScriptedRun run(sink, [text](ScriptedRun& self) {
            self.log_line(text);
            return 0u;
        });
        run_to_end(run);
    }
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"second run", "* 正常終了"}));
}

TEST(RunFrame, ALogThatCannotBeOpenedDoesNotStopTheRun) {
    std::string path = BackgroundProgressDialog::log_path();
    ::unlink(path.c_str());
    // A directory at the log's path makes opening it for writing fail. The file of an earlier test
    // has to go first, and the directory is removed at the end so that later tests can log again.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    RecordingSink sink;
    bool ran = false;
    ScriptedRun run(sink, [&](ScriptedRun& self) {
        ran = true;
        self.log_line("nowhere");
        return 0u;
    });
    EXPECT_EQ(run_to_end(run), 0u);
    EXPECT_TRUE(ran);
    EXPECT_EQ(sink.last_status(), "データの更新を終了しました。");
    ::rmdir(path.c_str());
}

} // namespace
} // namespace datamanager
