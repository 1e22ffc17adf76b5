// The batch queue against fake search documents: one file after another, only after a run that
// ended well, with the settings shared and kept after a failure.
#include "shell/batch_runner.h"

#include <gtest/gtest.h>

namespace {

using chart::BatchDocument;
using chart::BatchOwner;
using chart::RunKind;

struct BatchRun {
    std::string path;
    RunKind kind;
    BatchOwner* owner;
    int market;
};

// Drives the runner through its three hooks, all answered from this fixture's fields. Each fake
// document writes its run into the shared list, which the tests then compare.
class BatchRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner_.chooseFiles = [this] { return files_; };
        runner_.askSettings = [this](chart::BatchSettings& settings) {
            // The market index doubles as the number of times the settings were asked for: the
            // first question gives 1, the second 2. Equal markets in two runs therefore show that
            // both used one answer.
            settings.search.market_index = ++asked_;
            settings.inspect.market_index = asked_;
            return confirm_;
        };
        runner_.openDocument = [this](const std::string& path) -> std::unique_ptr<BatchDocument> {
            if (path == unopenable_) return nullptr;
            return std::make_unique<Fake>(*this, path);
        };
    }

    struct Fake : BatchDocument {
        Fake(BatchRunnerTest& test, std::string path) : test(test), path(std::move(path)) {}
        int Search(BatchOwner* owner, const chart::SearchSettings& s) override {
            // The run is only recorded and the owner is not called back, so a test decides itself
            // whether a run ended well by calling RunNextBatchItem or leaving it out.
            test.runs_.push_back({path, RunKind::Search, owner, s.market_index});
            return 0;
        }
        int Inspect(BatchOwner* owner, const chart::InspectSettings& s) override {
            test.runs_.push_back({path, RunKind::Inspect, owner, s.market_index});
            return 0;
        }
        BatchRunnerTest& test;
        std::string path;
    };

    std::vector<std::string> paths() const {
        std::vector<std::string> result;
        for (const BatchRun& run : runs_)
            result.push_back(run.path);
        return result;
    }

    chart::BatchRunner runner_;
    std::vector<std::string> files_{"a.lqs", "b.lqs", "c.lqs"};
    std::string unopenable_;
    bool confirm_ = true;
    int asked_ = 0;
    std::vector<BatchRun> runs_;
};

TEST_F(BatchRunnerTest, ContinuesOnlyFromASuccessfulRunWithTheSameSettings) {
    runner_.Start(RunKind::Search);
    ASSERT_EQ(paths(), (std::vector<std::string>{"a.lqs"}));
    EXPECT_EQ(runs_[0].owner, &runner_);
    // The first run ends well: its document asks for the next item.
    runs_[0].owner->RunNextBatchItem();
    ASSERT_EQ(paths(), (std::vector<std::string>{"a.lqs", "b.lqs"}));
    // Both are 1, since only Start asks for settings.
    EXPECT_EQ(runs_[1].market, runs_[0].market);
    EXPECT_EQ(runs_[1].kind, RunKind::Search);
    // The second run fails: nothing calls back, the third stays queued with the settings.
    EXPECT_EQ(runner_.queue().size(), 1u);
    EXPECT_TRUE(runner_.settings());

    // The next batch command starts a fresh queue.
    runner_.Start(RunKind::Inspect);
    ASSERT_EQ(runs_.size(), 3u);
    EXPECT_EQ(runs_[2].path, "a.lqs");
    EXPECT_EQ(runs_[2].kind, RunKind::Inspect);
    // Two and not three: the c.lqs left from the first batch is gone, and a.lqs has already been
    // taken for its run.
    EXPECT_EQ(runner_.queue().size(), 2u);
    // These two calls run b.lqs and c.lqs. The queue is then empty, but the settings stay until a
    // further call finds nothing to run.
    runner_.RunNextBatchItem();
    runner_.RunNextBatchItem();
    EXPECT_TRUE(runner_.settings());
    runner_.RunNextBatchItem(); // the queue is empty: the settings go
    EXPECT_FALSE(runner_.settings());
    // Two runs from the search batch and three from the inspection; the last call added none.
    EXPECT_EQ(runs_.size(), 5u);
}

TEST_F(BatchRunnerTest, AFileThatDoesNotOpenStopsTheBatch) {
    unopenable_ = "b.lqs";
    runner_.Start(RunKind::Search);
    runner_.RunNextBatchItem();
    EXPECT_EQ(paths(), (std::vector<std::string>{"a.lqs"}));
    // The file that failed to open has already left the queue, so only the one after it remains.
    EXPECT_EQ(runner_.queue(), (std::deque<std::string>{"c.lqs"}));
    EXPECT_TRUE(runner_.settings());
}

TEST_F(BatchRunnerTest, CancelQueuesNothing) {
    struct Case {
        std::vector<std::string> files;
        bool confirm;
        int asked;
    };
    // Without files the settings are not even asked for, hence 0; with a file they are asked for
    // once and declined. Both cases use the same runner, so the count is reset before each.
    for (const Case& c : {Case{{}, true, 0}, Case{{"a.lqs"}, false, 1}}) {
        files_ = c.files;
        confirm_ = c.confirm;
        asked_ = 0;
        runner_.Start(RunKind::Search);
        EXPECT_EQ(asked_, c.asked);
        EXPECT_TRUE(runs_.empty());
        EXPECT_TRUE(runner_.queue().empty());
        EXPECT_FALSE(runner_.settings());
    }
}

} // namespace
