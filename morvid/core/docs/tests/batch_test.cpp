// The batch framework: progress, the worker loop, abort between items, item lists.
#include "docs_fixture.h"

#include "core/docs/batch.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <utility>

namespace {

using namespace morvid;
using namespace morvid::test;

// A batch whose items produce one line each, with a hook inside the item.
class CountingBatch : public CBatch {
public:
    using CBatch::CBatch;
    void DoItem(int index) override {
        done.push_back(index);
        if (hook) hook(index);
        AddLine("item " + std::to_string(index), 0, index);
    }
    void SetItemCount(int n) {
        items_.assign(n, 1);
        Prepare();
    }
    void ForceState(int state) { state_.store(state); }
    void Publish(int item) { shared_item_.store(item); }

    std::vector<int> done;
    std::function<void(int)> hook;
};

// Runs a batch with its progress box, whose abort is pressed `delay` microseconds after the start.
template <class Batch> int RunAbortedAfter(Batch& batch, int delay) {
    HeadlessProgressHost progress;
    std::thread presser([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        progress.Abort();
    });
    const int result = batch.DoModal(progress);
    presser.join();
    return result;
}

TEST_F(DocsTest, ProgressTextAndBar) {
    CountingBatch batch(*host_);
    batch.SetItemCount(120);
    EXPECT_EQ(batch.progress_format(), "全 120件中  %d件 処理中…");
    HeadlessProgressHost display;
    batch.OnInitDialog(display);
    EXPECT_EQ(batch.percent(), 0);
    batch.Publish(37);
    batch.OnTimer();
    EXPECT_EQ(batch.text(), "全 120件中  37件 処理中…");
    EXPECT_EQ(batch.text().size(), 25u);
    EXPECT_EQ(batch.percent(), 30);

    // One item before its notification: no division by zero.
    CountingBatch one(*host_);
    one.SetItemCount(1);
    one.OnInitDialog(display);
    one.OnTimer();
    EXPECT_EQ(one.percent(), 0);
    one.Publish(1);
    one.OnTimer();
    EXPECT_EQ(one.percent(), 100);
    one.OnDestroy();
    batch.OnDestroy();
}

TEST_F(DocsTest, RunsEveryItemOrNone) {
    {
        morvid_recording::RecordingSink view;
        CountingBatch empty(*host_);
        EXPECT_EQ(empty.Execute(&view, 12345, 9), 1);
        EXPECT_EQ(empty.items().size(), 1u);

        CountingBatch none(*host_);
        none.SetItemCount(0);
        EXPECT_EQ(none.DoModal(), 1);
        EXPECT_TRUE(none.done.empty());
        EXPECT_EQ(host_->end_states, std::vector<int>{2});
    }
    CountingBatch all(*host_);
    all.SetItemCount(5);
    EXPECT_EQ(all.DoModal(), 1);
    EXPECT_EQ(all.done, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(host_->end_states, std::vector<int>{2});
}

TEST_F(DocsTest, AbortTakesEffectBetweenItems) {
    host_->abort_after = 37;
    morvid_recording::RecordingSink view;
    CountingBatch batch(*host_);
    batch.SetItemCount(120);
    EXPECT_EQ(batch.DoModal(), 2);
    EXPECT_EQ(batch.done.size(), 37u);
    EXPECT_EQ(batch.done.back(), 36);
    // The display ends on the first message; the worker's final one may find it gone.
    ASSERT_FALSE(host_->end_states.empty());
    EXPECT_EQ(host_->end_states.front(), 3);
    EXPECT_EQ(batch.lines().size(), 37u);
    EXPECT_EQ(batch.state(), BATCH_ABORTED);

    // Abort after the worker finished but before the end message: the run completed.
    CountingBatch late(*host_);
    late.ForceState(BATCH_FINISHED);
    EXPECT_EQ(late.OnCancel(), 0);
    EXPECT_EQ(late.OnBatchEnd(BATCH_FINISHED), 1);
    // After an aborted end the button closes the display.
    late.ForceState(BATCH_ABORTED);
    EXPECT_EQ(late.OnCancel(), 2);
}

TEST_F(DocsTest, AbortAtRandomPoints) {
    std::mt19937 random(37);
    for (int round = 0; round < 20; ++round) {
        CountingBatch batch(*host_);
        batch.SetItemCount(40);
        batch.hook = [&](int) { std::this_thread::sleep_for(std::chrono::microseconds(random() % 300)); };
        const int result = RunAbortedAfter(batch, static_cast<int>(random() % 8000));
        ASSERT_TRUE(result == 1 || result == 2);
        for (std::size_t i = 0; i < batch.done.size(); ++i)
            ASSERT_EQ(batch.done[i], static_cast<int>(i));
        if (result == 1) {
            EXPECT_EQ(batch.done.size(), 40u);
        }
        EXPECT_EQ(batch.lines().size(), batch.done.size());
    }
}

// A batch of units of a few sub-steps each: its lines, one a unit, are the same whether the
// units run one by one or on workers, where each sub-step computes a piece of its unit's line.
class UnitBatch : public CBatch {
public:
    UnitBatch(DocumentHost& host, int units, int steps, unsigned jitter)
        : CBatch(host), units_(units), steps_(steps), jitter_(jitter) {
        items_.assign(static_cast<std::size_t>(units) * steps, 1);
        Prepare();
        results_.Reset(static_cast<std::size_t>(units));
    }
    static std::string Piece(int unit, int position) {
        return std::to_string(unit * 7919 % 1000) + "." + std::to_string(position);
    }
    void DoItem(int index) override {
        const int unit = index / steps_, position = index % steps_;
        taken.push_back(index);
        pending_ += Piece(unit, position);
        if (position == steps_ - 1) AddLine(std::exchange(pending_, "unit " + std::to_string(unit + 1) + ":"), 0, unit);
    }
    int UnitSteps() const override { return steps_; }
    std::unique_ptr<UnitWorker> MakeUnitWorker() override { return std::make_unique<Worker>(*this); }
    void TakeStep(int unit, int position) override { taken.push_back(unit * steps_ + position); }
    void CommitUnit(int unit) override {
        std::optional<std::string> line = results_.Take(unit);
        AddLine(line ? "unit " + std::to_string(unit) + ":" + *line : "missing", 0, unit);
    }
    void DropUnit(int unit) override { results_.Drop(unit); }

    std::vector<int> taken; // the items in the order the batch's thread took them

private:
    class Worker : public UnitWorker {
    public:
        explicit Worker(UnitBatch& batch) : batch_(batch), random_(std::random_device()()) {}
        void Compute(int unit, int position) override {
            if (batch_.jitter_) std::this_thread::sleep_for(std::chrono::microseconds(random_() % batch_.jitter_));
            if (position == 0) line_.clear();
            line_ += Piece(unit, position);
            if (position == batch_.steps_ - 1) batch_.results_.Put(unit, line_);
        }

    private:
        UnitBatch& batch_;
        std::mt19937 random_;
        std::string line_;
    };
    int units_, steps_;
    unsigned jitter_;
    std::string pending_ = "unit 0:";
    UnitResults<std::string> results_;
};

TEST_F(DocsTest, UnitsRunOnWorkersAsOneByOne) {
    struct Case {
        int units, steps, workers;
        unsigned jitter; // microseconds a sub-step may take
    } cases[] = {
        {3000, 1, 6, 0}, {400, 3, 8, 40}, {50, 2, 16, 200}, {1, 1, 4, 0}, {600, 1, 3, 5}, {1003, 1, 5, 3},
        // Few costly units for the workers: their claims shrink to single units early.
        {64, 1, 6, 300}, {7, 1, 6, 300},
    };
    for (const Case& c : cases) {
        UnitBatch one(*host_, c.units, c.steps, 0);
        one.set_workers(1);
        ASSERT_EQ(one.DoModal(), 1);
        UnitBatch many(*host_, c.units, c.steps, c.jitter);
        many.set_workers(c.workers);
        ASSERT_EQ(many.DoModal(), 1) << c.units << " units on " << c.workers;
        EXPECT_EQ(many.lines(), one.lines()) << c.units << " units on " << c.workers;
        EXPECT_EQ(many.taken, one.taken) << c.units << " units on " << c.workers;
        ASSERT_EQ(one.lines().size(), static_cast<std::size_t>(c.units));
    }
    // Two runs at once share the program's helper threads.
    UnitBatch one(*host_, 800, 2, 0);
    one.set_workers(1);
    ASSERT_EQ(one.DoModal(), 1);
    UnitBatch first(*host_, 800, 2, 10), second(*host_, 800, 2, 10);
    first.set_workers(5);
    second.set_workers(7);
    HeadlessProgressHost first_display, second_display;
    std::thread beside([&] { EXPECT_EQ(second.DoModal(second_display), 1); });
    EXPECT_EQ(first.DoModal(first_display), 1);
    beside.join();
    EXPECT_EQ(first.lines(), one.lines());
    EXPECT_EQ(second.lines(), one.lines());
}

TEST_F(DocsTest, UnitsAbortedAtRandomPointsLeaveWholeUnitsInOrder) {
    std::mt19937 random(41);
    UnitBatch whole(*host_, 300, 2, 0);
    whole.set_workers(1);
    ASSERT_EQ(whole.DoModal(), 1);
    for (int round = 0; round < 12; ++round) {
        UnitBatch batch(*host_, 300, 2, 30);
        batch.set_workers(1 + round % 8);
        const int result = RunAbortedAfter(batch, static_cast<int>(random() % 6000));
        ASSERT_TRUE(result == 1 || result == 2);
        const std::vector<std::string>& lines = batch.lines();
        ASSERT_LE(lines.size(), whole.lines().size());
        EXPECT_TRUE(std::equal(lines.begin(), lines.end(), whole.lines().begin())) << "round " << round;
        if (result == 1) {
            EXPECT_EQ(lines.size(), whole.lines().size());
        }
        // The next run on as many workers is complete.
        UnitBatch next(*host_, 300, 2, 0);
        next.set_workers(1 + round % 8);
        ASSERT_EQ(next.DoModal(), 1);
        EXPECT_EQ(next.lines(), whole.lines());
    }
}

TEST_F(DocsTest, ItemLists) {
    profile_->favourites() = {581, 101};
    SetMode(581, 1);
    struct Case {
        int selection;
        int mode;
        ledra::Date date;
        std::vector<std::int32_t> items;
    };
    const std::int32_t m1 = 1 << 28;
    const std::vector<Case> cases = {
        {0, -1, {}, {581 | m1, 101}},
        {-2, -1, ledra::Date(2005, 3, 1), {581 | m1 | 105 << 20 | 3 << 16, 581 | m1 | 105 << 20 | 9 << 16, 101}},
        {-1, -1, {}, {101, 103, 581, 635}},
        {7, 1, {}, {7 | m1}},
        {7, 9, {}, {7}},
    };
    for (const Case& c : cases) {
        CountingBatch batch(*host_);
        batch.set_date(c.date);
        batch.BuildItemList(c.selection, c.mode);
        EXPECT_EQ(batch.items(), c.items) << c.selection;
    }
    // The continuous-contract modes get no item.
    SetMode(581, 2);
    SetMode(101, 3);
    CountingBatch batch(*host_);
    batch.BuildItemList(-2, -1);
    EXPECT_TRUE(batch.items().empty());
}

TEST_F(DocsTest, ResetOfEveryStepAsksFirst) {
    boxes_.script({platform::MbAnswer::No});
    RunBatchCommand(*host_, 1028);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    RunBatchCommand(*host_, 1029);
    RunBatchCommand(*host_, 1030);
    RunBatchCommand(*host_, 1);
    EXPECT_EQ(host_->opened, (std::vector<std::pair<int, std::int32_t>>{{6, 1029}, {7, 1030}}));
}

} // namespace
