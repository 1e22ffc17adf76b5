// The step optimiser on one worker and on several: the same sheet, keys, best steps and messages
// byte for byte, the progress over the same sub-steps, and an abort that leaves only whole codes.
#include "docs_fixture.h"

#include "core/data/stock_list_data.h"
#include "core/docs/all_list_hiashi_doc.h"
#include "core/docs/all_list_initializer.h"
#include "core/docs/kizami_optimizer.h"
#include "core/docs/revealer.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using morvid::CKizamiOptimizer;
using morvid::test::DocsTest;

struct Outcome {
    int result = 0;
    std::string record;
};

class ParallelOptimiserTest : public DocsTest {
protected:
    // The favourites in the modes the optimiser meets: 101 twice, 581 by contract month, 103 in a
    // continuous-contract mode it refuses, 635 without trading parameters.
    void SetUp() override {
        DocsTest::SetUp();
        profile_->favourites() = {101, 581, 103, 635, 101};
        SetMode(581, 1);
        SetMode(103, 2);
        options_.lowest_n = 55;
        options_.highest_n = 95;
        options_.n_increment = 10; // the standard step, 90, 80, 70, 60: six sub-steps a code
        options_.years = 1;
    }

    Outcome Run(int workers, int abort_after = 0) {
        boxes_.clear();
        host_->abort_after = abort_after;
        CKizamiOptimizer optimizer(*host_, options_);
        optimizer.set_workers(workers);
        Outcome outcome;
        outcome.result = optimizer.Execute(nullptr, 0, -1);
        std::ostringstream out;
        out << "last " << optimizer.last() << '\n';
        for (std::size_t i = 0; i < optimizer.lines().size(); ++i)
            out << optimizer.lines()[i] << " | " << optimizer.colours()[i] << '\n';
        std::vector<std::int32_t> keys;
        optimizer.CopyLineKeys(keys);
        for (std::int32_t key : keys)
            out << key << ' ';
        std::map<std::int32_t, std::int32_t> best;
        optimizer.GetResults(best);
        for (auto [code, n] : best)
            out << '\n' << code << '=' << n;
        for (const auto& box : boxes_.boxes())
            out << "\nbox " << box.text;
        outcome.record = out.str();
        return outcome;
    }

    morvid::OptimizeOptions options_;
};

TEST_F(ParallelOptimiserTest, SameSheetOnOneAndOnSeveralWorkers) {
    const Outcome one = Run(1);
    ASSERT_EQ(one.result, 1);
    // Every code has its line, the refused mode and the failed runs their messages.
    EXPECT_NE(one.record.find("box Error! CMorvidDoc:DoMorvid() illegal parameter."), std::string::npos) << one.record;
    for (int workers : {2, 3, 8}) {
        const Outcome several = Run(workers);
        EXPECT_EQ(several.result, 1);
        EXPECT_EQ(several.record, one.record) << workers << " workers";
    }
}

TEST_F(ParallelOptimiserTest, AbortLeavesWholeCodesOnlyAndTheNextRunIsComplete) {
    const Outcome complete = Run(1);
    // Aborted after the third sub-step of the third code: the first two codes only.
    const Outcome aborted_one = Run(1, 2 * 6 + 3);
    EXPECT_EQ(aborted_one.result, 2);
    for (int workers : {3, 8}) {
        const Outcome aborted = Run(workers, 2 * 6 + 3);
        EXPECT_EQ(aborted.result, 2);
        EXPECT_EQ(aborted.record, aborted_one.record) << workers << " workers";
        const Outcome again = Run(workers);
        EXPECT_EQ(again.result, 1);
        EXPECT_EQ(again.record, complete.record) << workers << " workers";
    }
    // The aborted run's lines are the first two of the complete run's five.
    auto lines = [](const std::string& record) {
        std::vector<std::string> out;
        std::istringstream in(record);
        for (std::string line; std::getline(in, line);)
            if (line.find(" | ") != std::string::npos) out.push_back(line);
        return out;
    };
    const auto all = lines(complete.record);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(lines(aborted_one.record), std::vector<std::string>(all.begin(), all.begin() + 2));
}

} // namespace

namespace {

TEST_F(DocsTest, SignalScanIsTheSameOnOneAndOnSeveralWorkers) {
    SetMode(103, 1); // one item per contract month traded that day
    auto scan = [this](int workers, int abort_after) {
        host_->abort_after = abort_after;
        morvid::CRevealer batch(*host_);
        batch.set_workers(workers);
        std::string record = std::to_string(batch.RunForDate(nullptr, ledra::Date(2005, 3, 1), -3));
        for (std::size_t i = 0; i < batch.lines().size(); ++i)
            record += "\n" + batch.lines()[i] + " | " + std::to_string(batch.colours()[i]);
        std::vector<std::int32_t> keys;
        batch.CopyLineKeys(keys);
        for (std::int32_t key : keys)
            record += " " + std::to_string(key);
        return record;
    };
    const std::string one = scan(1, 0);
    EXPECT_EQ(one.rfind("1\n", 0), 0u) << one;
    for (int workers : {2, 8}) {
        EXPECT_EQ(scan(workers, 0), one) << workers << " workers";
        EXPECT_EQ(scan(workers, 2), scan(1, 2)) << workers << " workers";
    }
}

} // namespace

namespace {

TEST_F(DocsTest, SignalScanOfEveryCodeIsTheScanOfThatCodeAlone) {
    // A thread's scans reuse their method runner and contract reader from code to code: each
    // code's line is the line a scan of that code alone (fresh ones) gives, on either date.
    auto scan = [this](int selection, int workers, ledra::Date date) {
        morvid::CRevealer batch(*host_);
        batch.set_workers(workers);
        batch.RunForDate(nullptr, date, selection);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < batch.lines().size(); ++i)
            lines.push_back(batch.lines()[i] + " | " + std::to_string(batch.colours()[i]));
        return lines;
    };
    for (ledra::Date date : {ledra::Date(2005, 3, 1), ledra::Date(2005, 6, 1)}) {
        std::vector<std::string> alone;
        for (int code : {101, 103, 581, 635})
            for (const std::string& line : scan(code, 1, date))
                alone.push_back(line);
        ASSERT_GE(alone.size(), 2u) << date;
        EXPECT_EQ(scan(-3, 1, date), alone) << date;
        EXPECT_EQ(scan(-3, 3, date), alone) << date;
    }
}

class DailyListTest : public DocsTest {
protected:
    // The favourites' daily list of 2005-03-01 on that many workers, aborted once that many items
    // are done (0: never): its result, rows, ex-rights count and the row of every item.
    std::string DailyList(int workers, int abort_after) {
        host_->dates.assign(1, ledra::Date(2005, 3, 1));
        morvid::CAllListHiashiDoc document(*host_);
        if (document.OpenWithValue(1, nullptr) != 1) return "not opened";
        host_->abort_after = abort_after;
        morvid::CAllListInitializer batch(*host_);
        batch.set_workers(workers);
        std::string record = std::to_string(batch.Execute(document, nullptr));
        for (const std::string& row : batch.rows())
            record += "\n" + row;
        record += "\nex-rights " + std::to_string(batch.exrights_lines()) + "\nrows";
        for (std::int32_t row : document.day_data()->row_data())
            record += " " + std::to_string(row);
        return record;
    }
};

TEST_F(DailyListTest, IsTheSameOnOneAndOnSeveralWorkers) {
    // Contracts, a stock with its ex-rights row, a code that did not trade.
    profile_->favourites() = {101, 102, 7203, 581, 103};
    const std::string one = DailyList(1, 0);
    ASSERT_EQ(one.rfind("1\n", 0), 0u) << one;
    EXPECT_NE(one.find("ex-rights 1"), std::string::npos) << one;
    const std::string aborted_one = DailyList(1, 2);
    EXPECT_EQ(aborted_one.rfind("2\n", 0), 0u) << aborted_one;
    EXPECT_LT(aborted_one.find("\nex-rights"), one.find("\nex-rights")) << aborted_one;
    for (int workers : {2, 8}) {
        EXPECT_EQ(DailyList(workers, 0), one) << workers << " workers";
        EXPECT_EQ(DailyList(workers, 2), aborted_one) << workers << " workers";
        EXPECT_EQ(DailyList(workers, 0), one) << workers << " workers, after an aborted run";
    }
}

TEST_F(DailyListTest, OfManyRowsAbortedMidwayIsTheSameOnSeveralWorkers) {
    // Rows of a few microseconds each, many more than the workers: the batch's thread lists them
    // in runs and tells the workers how far it got only every few rows. An abort anywhere leaves
    // the rows and line indexes one worker leaves.
    profile_->favourites().clear();
    for (int round = 0; round < 8; ++round)
        for (std::uint16_t code : {101, 102, 7203, 581, 103})
            profile_->favourites().push_back(code);
    const std::string one = DailyList(1, 0);
    ASSERT_EQ(one.rfind("1\n", 0), 0u) << one;
    ASSERT_GT(std::count(one.begin(), one.end(), '\n'), 40) << one;
    for (int abort_after : {0, 15, 17, 33}) {
        const std::string expected = DailyList(1, abort_after);
        for (int workers : {2, 8})
            EXPECT_EQ(DailyList(workers, abort_after), expected) << workers << " workers, abort after " << abort_after;
    }
}

} // namespace
