#include <ledra/sequence_network_node.h>

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace ledra {
namespace {

// A node that counts its computations and answers a scripted result.
class Probe : public SequenceNetworkNode {
public:
    explicit Probe(int result = 0) : result_(result) {}
    Probe(SequenceNetworkNode& input, int lag, int result = 0) : result_(result) { depends_on(input, lag); }
    Probe(const Probe&) = default;

    int set_node(int, int) override
    {
        ++computed;
        return result_;
    }
    int set_param(int index, float value) override
    {
        if (index != 2) return -1;
        result_ = static_cast<int>(value);
        return 0;
    }

    void add_input(SequenceNetworkNode& input, int lag) { depends_on(input, lag); }
    int days() { return requested_days(); }
    using SequenceNetworkNode::dependents;
    using SequenceNetworkNode::inputs;
    using SequenceNetworkNode::lags;

    int computed = 0;

private:
    int result_;
};

using Nodes = std::vector<SequenceNetworkNode*>;

TEST(RequestedDays, SumOfLagsAlongTheLongestPath)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<int, int>>> inputs; // per node: (input index, lag)
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"chain C<-B lag 3, B<-A lag 5", {{}, {{0, 5}}, {{1, 3}}}, {8, 3, 0}},
        {"diamond with lags 2 and 10", {{}, {{0, 2}}, {{0, 10}}, {{1, 0}, {2, 0}}}, {10, 0, 0, 0}},
        {"lone node", {{}}, {0}},
        {"same input twice", {{}, {{0, 4}, {0, 7}}}, {7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Probe>> nodes;
        for (const auto& ins : c.inputs) {
            nodes.push_back(std::make_unique<Probe>());
            for (auto [index, lag] : ins) nodes.back()->add_input(*nodes[index], lag);
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < nodes.size(); ++k) EXPECT_EQ(nodes[k]->days(), c.expected[k]) << "node " << k;
        }
    }
}

TEST(RequestedDays, KeptWhenADependentIsAddedLater)
{
    Probe a;
    Probe b(a, 2);
    EXPECT_EQ(a.days(), 2);
    Probe c(a, 9);
    EXPECT_EQ(a.days(), 2);
}

// A lag asked anew moves the days requested upstream, as a node built with it asks them; the nodes
// whose days changed are computed afresh with everything computed from them, the others not.
TEST(RequestedDays, AskedLagsFollowANewLag)
{
    // source <- mid (lag 3) <- swept (lag 5); source <- other (lag 20); swept reads source twice.
    Probe source;
    Probe mid(source, 3);
    Probe other(source, 20);
    Probe swept(mid, 5);
    swept.add_input(source, 1);
    Probe top(swept, 0);
    Probe beside(other, 0);
    EXPECT_EQ(swept.asked_lags(), (std::vector<int>{5, 1}));
    EXPECT_EQ(source.days(), 20);
    EXPECT_EQ(mid.days(), 5);
    for (Probe* n : {&top, &beside}) ASSERT_GE(n->set(0, 10), 0);

    struct Step {
        const char* name;
        std::vector<int> lags;
        int source_days, mid_days;
        bool source_again, mid_again, other_again;
    };
    const Step steps[] = {
        {"longer, still under the other reading", {10, 1}, 20, 10, false, true, false},
        {"longer than the other reading", {30, 1}, 33, 30, true, true, true},
        {"the second reading of the same input", {30, 40}, 40, 30, true, false, true},
        {"unchanged", {30, 40}, 40, 30, false, false, false},
        {"back to the start", {5, 1}, 20, 5, true, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int source_before = source.computed, mid_before = mid.computed, other_before = other.computed;
        swept.ask_lags(step.lags);
        EXPECT_EQ(swept.asked_lags(), step.lags);
        EXPECT_EQ(source.days(), step.source_days);
        EXPECT_EQ(mid.days(), step.mid_days);
        EXPECT_EQ(other.days(), 0);
        // What depends on the swept node is computed again by its own clearing, as a sweep does.
        swept.clear_filled_depended();
        swept.clear_filled();
        for (Probe* n : {&top, &beside}) ASSERT_GE(n->set_recursively(0, 10), 0);
        EXPECT_EQ(source.computed - source_before, step.source_again ? 1 : 0);
        EXPECT_EQ(mid.computed - mid_before, step.mid_again || step.source_again ? 1 : 0);
        EXPECT_EQ(other.computed - other_before, step.other_again ? 1 : 0);
    }
    // Lags for another number of inputs are no lags of this node.
    swept.ask_lags({7});
    EXPECT_EQ(swept.asked_lags(), (std::vector<int>{5, 1}));
}

TEST(Evaluation, FailureOfTheSecondInputIsPassedUpAndCached)
{
    Probe first(0);
    Probe second(-7);
    Probe top(first, 0);
    top.add_input(second, 0);

    EXPECT_EQ(top.set(0, 8192), -7);
    EXPECT_EQ(first.computed, 1);
    EXPECT_EQ(second.computed, 1);
    EXPECT_EQ(top.computed, 0);
    EXPECT_TRUE(top.is_filled());

    EXPECT_EQ(top.set_recursively(100, 200), -7);
    EXPECT_EQ(second.computed, 1);
    EXPECT_EQ(top.computed, 0);
}

TEST(Evaluation, NeverComputedNodeReportsFailure)
{
    Probe node(5);
    node.set_filled();
    EXPECT_EQ(node.set_recursively(0, 8192), -1);
    EXPECT_EQ(node.computed, 0);
}

TEST(Evaluation, SharedInputIsComputedOncePerPass)
{
    Probe source;
    Probe left(source, 0), right(source, 0);
    Probe top(left, 0);
    top.add_input(right, 0);
    EXPECT_EQ(top.set(0, 8192), 0);
    EXPECT_EQ(top.set(0, 8192), 0);
    EXPECT_EQ(source.computed, 2);
    EXPECT_EQ(top.computed, 2);
}

TEST(Evaluation, ParameterChangeRecomputesOnlyTheNodeAndItsDependents)
{
    // source -> mid -> upper -> top, source -> side -> top
    Probe source;
    Probe mid(source, 0);
    Probe upper(mid, 0);
    Probe side(source, 0);
    Probe top(upper, 0);
    top.add_input(side, 0);
    ASSERT_EQ(top.set(0, 8192), 0);

    ASSERT_EQ(mid.set_param(2, 3.9f), 0);
    mid.clear_filled_depended();
    mid.clear_filled();
    EXPECT_EQ(top.set_recursively(0, 8192), 0);

    EXPECT_EQ(source.computed, 1);
    EXPECT_EQ(side.computed, 1);
    EXPECT_EQ(mid.computed, 2);
    EXPECT_EQ(upper.computed, 2);
    EXPECT_EQ(top.computed, 2);
}

TEST(Evaluation, ClearingAnUnfilledNodeLeavesUpstreamFilled)
{
    Probe source;
    Probe top(source, 0);
    EXPECT_GE(top.set(0, 8192), 0);
    top.clear_filled();
    top.clear_filled_recursively();
    EXPECT_TRUE(source.is_filled());
}

TEST(ReplaceFrom, SelfKeepsListsAndClearsDownstream)
{
    Probe source;
    Probe mid(source, 1);
    Probe top(mid, 2);
    EXPECT_GE(top.set(0, 8192), 0);
    mid.replace_from(mid);
    EXPECT_EQ(mid.inputs(), Nodes{&source});
    EXPECT_EQ(mid.dependents(), Nodes{&top});
    EXPECT_EQ(mid.lags(), std::vector<int>{2});
    EXPECT_TRUE(mid.is_filled());
    EXPECT_FALSE(top.is_filled());
}

TEST(ReplaceFrom, CopyTakesThePlaceOfTheOriginal)
{
    // A parameter sweep: copies of the result node take its place in turn.
    auto source = std::make_unique<Probe>();
    auto original = std::make_unique<Probe>(*source, 4);
    auto copy = std::make_unique<Probe>(*original);
    ASSERT_EQ(source->dependents(), Nodes{original.get()});

    copy->replace_from(*original);
    EXPECT_EQ(source->dependents(), Nodes{copy.get()});
    EXPECT_EQ(source->lags(), std::vector<int>{4});
    EXPECT_GE(source->set(0, 8192), 0);
    copy->clear_filled();
    EXPECT_EQ(copy->set_recursively(0, 8192), 0);
    EXPECT_EQ(copy->computed, 1);

    // The replaced node's lists name nodes that no longer list it: destroying it, or anything
    // else in any order, touches only what still refers to it.
    original.reset();
    EXPECT_EQ(source->dependents(), Nodes{copy.get()});
    source.reset();
    EXPECT_TRUE(copy->inputs().empty());
}

TEST(Destruction, UnregistersFromInputsKeepingTheOthersInOrder)
{
    Probe input;
    Probe before(input, 1);
    auto twice = std::make_unique<Probe>(input, 2);
    twice->add_input(input, 3);
    Probe after(input, 4);
    twice.reset();
    EXPECT_EQ(input.dependents(), (Nodes{&before, &after}));
    EXPECT_EQ(input.lags(), (std::vector<int>{1, 4}));
}

TEST(Destruction, InputsFirstLeavesNoDanglingEntries)
{
    // Inputs destroyed before the nodes that read them, as a chart does when it releases its
    // inputs while results live on.
    auto source = std::make_unique<Probe>();
    auto mid = std::make_unique<Probe>(*source, 0);
    Probe top(*mid, 0);
    ASSERT_EQ(top.set(0, 8192), 0);

    source.reset();
    EXPECT_TRUE(mid->inputs().empty());
    mid.reset();
    EXPECT_TRUE(top.inputs().empty());

    // The result stays cached; a new computation fails without computing.
    EXPECT_EQ(top.set_recursively(0, 8192), 0);
    EXPECT_EQ(top.set(0, 8192), -1);
    EXPECT_EQ(top.computed, 1);
}

TEST(Destruction, SnapshotOutlivesTheNetwork)
{
    auto source = std::make_unique<Probe>();
    auto node = std::make_unique<Probe>(*source, 0);
    auto top = std::make_unique<Probe>(*node, 0);
    auto snapshot = std::make_unique<Probe>(*node);
    ASSERT_EQ(snapshot->inputs(), Nodes{source.get()});
    ASSERT_EQ(snapshot->dependents(), Nodes{top.get()});
    top.reset();
    source.reset();
    node.reset();
    // Its lists name only destroyed nodes: it fails without computing, and goes without touching them.
    EXPECT_EQ(snapshot->set(0, 8192), -1);
    EXPECT_EQ(snapshot->computed, 0);
    snapshot.reset();
}

TEST(Destruction, NodesOutsideTheListsNeverTouchAGoneNode)
{
    // A copy, and a node replace_from took the place of, keep lists that name nodes which do not
    // name them back; once those are gone, computing or clearing them must not reach them.
    struct Case {
        const char* name;
        bool replaced; // the held node was moved out by replace_from, else it is a plain copy
        bool lose_input, lose_dependent;
    };
    const Case cases[] = {
        {"copy, input gone", false, true, false},
        {"copy, dependent gone", false, false, true},
        {"replaced, input gone", true, true, false},
        {"replaced, dependent gone", true, false, true},
        {"replaced, both gone", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<Probe>();
        auto node = std::make_unique<Probe>(*source, 2);
        auto top = std::make_unique<Probe>(*node, 0);
        auto copy = std::make_unique<Probe>(*node);
        std::unique_ptr<Probe>* held = &copy;
        if (c.replaced) {
            copy->replace_from(*node);
            held = &node;
        }
        Probe& h = **held;
        ASSERT_EQ(top->set(0, 8192), 0);
        const int computed = h.computed;
        if (c.lose_dependent) top.reset();
        if (c.lose_input) source.reset();

        h.clear_filled_depended();
        h.clear_filled();
        EXPECT_EQ(h.set(0, 8192), c.lose_input ? -1 : 0);
        EXPECT_EQ(h.computed, computed + (c.lose_input ? 0 : 1));
        EXPECT_EQ(h.base_stock(), nullptr);
        if (!c.replaced) h.replace_from(h);
    }
}

TEST(Destruction, ANewNodeAtAGoneNodesAddressIsNotReached)
{
    // The new node is built in the storage the gone input had, so the address is reused in every
    // build, with or without a sanitizer.
    struct Case {
        const char* name;
        bool replaced; // the held node was moved out by replace_from, else it is a plain copy
    };
    const Case cases[] = {{"copy", false}, {"replaced", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alignas(Probe) unsigned char storage[sizeof(Probe)];
        Probe* source = new (storage) Probe;
        auto node = std::make_unique<Probe>(*source, 0);
        auto copy = std::make_unique<Probe>(*node);
        Probe* held = copy.get();
        if (c.replaced) {
            copy->replace_from(*node);
            held = node.get();
        }
        ASSERT_EQ(held->set(0, 8192), 0);
        source->~Probe();
        Probe* stranger = new (storage) Probe;
        ASSERT_EQ(static_cast<void*>(stranger), static_cast<void*>(source));

        EXPECT_EQ(held->set(0, 8192), -1);
        EXPECT_EQ(stranger->computed, 0);
        EXPECT_FALSE(stranger->is_filled());
        stranger->~Probe();
    }
}

TEST(ReplaceFrom, ANodeThatLostItsInputComputesAgainInAWholePlace)
{
    auto gone = std::make_unique<Probe>();
    Probe source;
    Probe stale(*gone, 0);
    Probe node(source, 0);
    gone.reset();
    EXPECT_EQ(stale.set(0, 8192), -1);
    stale.replace_from(node);
    stale.clear_filled();
    EXPECT_EQ(stale.set(0, 8192), 0);
    EXPECT_EQ(stale.computed, 1);
}

TEST(BaseStock, NullWithoutInputs)
{
    Probe lone;
    Probe above(lone, 0);
    EXPECT_EQ(lone.base_stock(), nullptr);
    EXPECT_EQ(above.base_stock(), nullptr);
}

TEST(Name, CopiedAndOptional)
{
    Probe node;
    EXPECT_EQ(node.name(), nullptr);
    node.set_name("終値");
    Probe copy(node);
    node.set_name("x");
    EXPECT_STREQ(copy.name(), "終値");
    node.set_name(nullptr);
    EXPECT_EQ(node.name(), nullptr);
}

} // namespace
} // namespace ledra
