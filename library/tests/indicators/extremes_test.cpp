// Moving extremes, iterated extremes and running extremes of new listings.
#include "series.h"

#include <ledra/extremes.h>

#include <limits>

using namespace ledra;
using namespace indtest;

namespace {

// Both expected vectors cover the same positions and hold a gap wherever x has one. In the row
// with gaps and n of 2, position 102 yields a gap and 103 compares its 4 with the 1 at 101, the
// last valid value before it.
struct ExtremeCase {
    const char* name;
    std::vector<float> x;
    int n;
    std::vector<float> low;
    std::vector<float> high;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ExtremeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Outputs start at the n-th valid value, 100 + n - 1 when the first n values are valid.
const ExtremeCase extreme_cases[] = {
    {"leaving extreme is recomputed", {5, 3, 4, 6, 7}, 3, {3, 3, 4}, {5, 6, 7}},
    {"extreme held twice survives one leaving", {2, 5, 2, 6, 7}, 3, {2, 2, 2}, {5, 6, 7}},
    {"window of one", {4, 1, 3}, 1, {4, 1, 3}, {4, 1, 3}},
    {"gaps are skipped", {5, 1, gap, 4, 6, gap, 2}, 2, {1, gap, 1, 4, gap, 2}, {5, gap, 4, 6, gap, 6}},
    {"negative values", {-5, -3, -4, -6}, 2, {-5, -4, -6}, {-3, -3, -4}},
};

class MovingExtreme : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(MovingExtreme, IncrementalAndIteratedAgree)
{
    const ExtremeCase& c = GetParam();
    Net net;
    Series& x = net.add<Series>(c.x);
    auto& low = net.add<LocalMinimum>(x, c.n);
    auto& high = net.add<LocalMaximum>(x, c.n);
    auto& iterated_low = net.add<IteratedLocalMinimum>(x, c.n);
    auto& iterated_high = net.add<IteratedLocalMaximum>(x, c.n);
    // The four nodes have different types, so the loop goes through pointers to their common base.
    // A negative result ends the test here, before read looks at a node that was not computed.
    for (RealSequence* node : std::initializer_list<RealSequence*>{&low, &high, &iterated_low, &iterated_high})
        ASSERT_GE(node->set(0, RealSequence::Size), 0);
    // With n of 3 the first full window ends at 102. For {5, 3, 4, 6, 7} the windows ending at
    // 102, 103 and 104 have the minima 3, 3 and 4.
    const int begin = start + c.n - 1;
    EXPECT_TRUE(same(read(low), begin, c.low));
    EXPECT_TRUE(same(read(high), begin, c.high));
    EXPECT_TRUE(same(read(iterated_low), begin, c.low));
    EXPECT_TRUE(same(read(iterated_high), begin, c.high));
}

INSTANTIATE_TEST_SUITE_P(Extremes, MovingExtreme, ::testing::ValuesIn(extreme_cases),
                         [](const auto& info) { return case_name(info.param.name); });

TEST(LocalMinMax, SetParamEnlargesTheRingOnlyWhenLonger)
{
    Net net;
    Series& x = net.add<Series>(std::vector<float>{9, 4, 8, 7, 6, 5, 1, 3});
    auto& low = net.add<LocalMinimum>(x, 2);
    EXPECT_EQ(low.capacity(), 2);
    // The ring has to hold one entry per position of the window, so going from 2 to 4 must enlarge
    // it before the next set.
    ASSERT_EQ(low.set_param(2, 4), 0);
    EXPECT_EQ(low.capacity(), 4);
    ASSERT_GE(low.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(low), 103, {4, 4, 5, 1, 1}));
    // A shorter window keeps the ring of 4 but must use only 3 entries of it: at 104 the window 8,
    // 7, 6 gives 6, where a window of 4 would still see the 4 at 101.
    ASSERT_EQ(low.set_param(2, 3), 0);
    EXPECT_EQ(low.capacity(), 4);
    ASSERT_GE(low.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(low), 102, {4, 4, 6, 5, 1, 1}));
    // Index 1 is the sequence argument, which cannot be set.
    EXPECT_EQ(low.set_param(1, 3), -1);
}

TEST(LocalMinMax, CopyHasItsOwnRing)
{
    Net net;
    Series& x = net.add<Series>(std::vector<float>{5, 3, 4, 6, 7});
    auto& low = net.add<LocalMinimum>(x, 3);
    ASSERT_GE(low.set(0, RealSequence::Size), 0);
    std::unique_ptr<LocalMinimum> copy(new LocalMinimum(low));
    // Enlarging the copy changes neither the original's capacity nor the values already computed:
    // the copy still reads as a window of 3 until it is set again.
    ASSERT_EQ(copy->set_param(2, 5), 0);
    EXPECT_EQ(copy->capacity(), 5);
    EXPECT_EQ(low.capacity(), 3);
    EXPECT_TRUE(same(read(*copy), 102, {3, 3, 4}));
}

struct EverCase {
    const char* name;
    // The running extreme starts at the first valid value, so results may begin before the
    // position asked for: a request from 103 still yields them from 100.
    int requested_begin;
    int result_begin; // -1: the computation fails
    std::vector<float> low;
    std::vector<float> high;
};

void PrintTo(const EverCase& c, std::ostream* os)
{
    *os << c.name;
}

// The tenth valid value is the 11 at 110, because the gap at 106 is not counted. The new minimum 1
// at 111 lies just outside and would show up if one value too many were taken.
const std::vector<float> listing = {5, 6, 4, 7, 3, 8, gap, 9, 2, 10, 11, 1, 12, 13};

const EverCase ever_cases[] = {
    // The first 10 valid positions: 100 to 110, with 106 invalid.
    {"listed 3 days before", 103, 100, {5, 5, 4, 4, 3, 3, gap, 3, 2, 2, 2}, {5, 6, 6, 7, 7, 8, gap, 9, 9, 10, 11}},
    {"listed 10 days before", 110, 100, {5, 5, 4, 4, 3, 3, gap, 3, 2, 2, 2}, {5, 6, 6, 7, 7, 8, gap, 9, 9, 10, 11}},
    {"listed 11 days before", 111, -1, {}, {}},
};

class RunningExtreme : public ::testing::TestWithParam<EverCase> {};

TEST_P(RunningExtreme, CoversTheFirstValidPositionsOfNewListings)
{
    const EverCase& c = GetParam();
    Net net;
    Series& x = net.add<Series>(listing);
    auto& low = net.add<MinimumEver>(x, 10);
    auto& high = net.add<MaximumEver>(x, 10);
    // A request from 111 begins after the last covered position, 110, so nothing can be delivered
    // and both nodes must refuse.
    if (c.result_begin < 0) {
        EXPECT_EQ(low.set(c.requested_begin, RealSequence::Size), -1);
        EXPECT_EQ(high.set(c.requested_begin, RealSequence::Size), -1);
        return;
    }
    // The result counts the gap too: positions 100 to 110 make 11, although only 10 of them are
    // valid.
    EXPECT_EQ(low.set(c.requested_begin, RealSequence::Size), static_cast<int>(c.low.size()));
    EXPECT_GE(high.set(c.requested_begin, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(low), c.result_begin, c.low));
    EXPECT_TRUE(same(read(high), c.result_begin, c.high));
}

INSTANTIATE_TEST_SUITE_P(Extremes, RunningExtreme, ::testing::ValuesIn(ever_cases),
                         [](const auto& info) { return case_name(info.param.name); });

// A count beyond any window covers the whole listing; the count is never passed by one.
TEST(RunningExtreme, CountBeyondTheWindowCoversEverything)
{
    Net net;
    Series& x = net.add<Series>(std::vector<float>{5, 3, 4});
    // Only three valid values exist, so the count is not reached and the results end with the
    // series.
    auto& low = net.add<MinimumEver>(x, std::numeric_limits<int>::max());
    EXPECT_EQ(low.set(100, RealSequence::Size), 3);
    EXPECT_TRUE(same(read(low), 100, {5, 3, 3}));
}

} // namespace
