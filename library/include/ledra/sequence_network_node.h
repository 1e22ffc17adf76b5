#pragma once
// SequenceNetworkNode: one node of the dataflow network every computed series belongs to.
// A node computes its whole series from its inputs (set_node), caches the outcome (a failure too)
// and is recomputed only after its filled flag is cleared. Each consumer registers with each input
// the number of trading days before its own first position that it needs (its lag); the requested
// days of a node are the largest sum of lags along any path to a top node.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ledra {

class Stock;

class SequenceNetworkNode {
public:
    SequenceNetworkNode();
    // The copy keeps the original's lists, cached values and flags but is not registered with the
    // inputs: it is a snapshot, or a node that replace_from later moves into the network. Such a
    // node (and one whose place replace_from gave away) fails its next computation without
    // computing once an input its lists name is gone.
    SequenceNetworkNode(const SequenceNetworkNode& other);
    SequenceNetworkNode& operator=(const SequenceNetworkNode&) = delete;

    // The result of a computation, the same in every node: -1 (any negative value) when it failed,
    // else 0 or more. A success may also carry a count its class gives (the window engines, the
    // stop-and-reverse and the limit widths the length of their range, the profit nodes their
    // trades); most nodes give 0. A caller that asks whether the node has values compares with 0,
    // never with a count. A node whose computation cannot fail (a constant, a series filled from
    // outside) returns 0.
    //
    // Computes this node's series from its inputs.
    [[nodiscard]] virtual int set_node(int begin, int end) = 0;
    // Detaches the node from its inputs and from its dependents, so a network may be destroyed in
    // any order; a dependent that loses an input keeps its values but fails its next computation.
    virtual ~SequenceNetworkNode();
    // Sets the parameter at a constructor-argument position (from 1): 0, or -1 when there is none.
    [[nodiscard]] virtual int set_param(int index, float value);
    // The instrument the series derives from: by default that of the first input, null without one.
    virtual const Stock* base_stock() const;
    virtual int requested_days_recursively();
    // The lag this node asks of each input, in the order of its inputs.
    std::vector<int> asked_lags() const;
    // Asks lags[k] of input k instead (lags as asked_lags gives them, say those of a node built over
    // the same inputs with the parameters set_param gave this one). Where that changes the days
    // requested of a node upstream, that node and everything computed from it are computed afresh
    // on the next set: a price series reads as many days as it would in a network built that way.
    void ask_lags(const std::vector<int>& lags);

    const char* name() const { return has_name_ ? name_.c_str() : nullptr; }
    void set_name(const char* text);

    bool is_filled() const { return filled_; }
    void set_filled() { filled_ = true; }
    void clear_filled() { filled_ = false; }

    // The results of set_node as above, the node's cached one when it is filled.
    [[nodiscard]] int set(int begin, int end);
    [[nodiscard]] int set_recursively(int begin, int end);
    void clear_filled_recursively();
    void clear_filled_depended();
    void replace_from(const SequenceNetworkNode& other);
    // True when node is this node or one it reads, directly or through other nodes.
    bool reads(const SequenceNetworkNode& node) const;

protected:
    void depends_on(SequenceNetworkNode& input, int lag);
    int requested_days();
    // Drops the requested days kept from an earlier computation (a class keeping its own drops it too).
    virtual void forget_requested_days() { requested_days_ = -1; }

    // set_recursively in two halves, for a class that computes several of its nodes side by side:
    // inputs_computed computes the inputs as set_recursively does and tells whether this node's
    // computation is to run (false when the node is filled: with its cached result, an input's
    // failure or the loss of an input); keep_result then fills the node with that computation's
    // result.
    [[nodiscard]] bool inputs_computed(int begin, int end);
    void keep_result(int result);

    const std::vector<SequenceNetworkNode*>& inputs() const { return inputs_; }
    const std::vector<SequenceNetworkNode*>& dependents() const { return dependents_; }
    const std::vector<int>& lags() const { return lags_; }

private:
    // Whether a node still lives, shared by the node and every list entry naming it: an entry never
    // reaches a node that is gone, nor a newer node built at the same address. Each node has its
    // own, so nodes on different threads never meet over it.
    struct Life {
        std::atomic<bool> alive{true};
    };
    using LifePtr = std::shared_ptr<Life>;

    void remove_dependent(const LifePtr& life);
    // The entry holding the lag this node asks of input k, in the input's lists; null when gone.
    int* asked_lag(std::size_t k) const;
    bool remove_input(const LifePtr& life);

    LifePtr life_;
    std::vector<SequenceNetworkNode*> inputs_;
    std::vector<LifePtr> input_lives_;
    std::vector<SequenceNetworkNode*> dependents_;
    std::vector<LifePtr> dependent_lives_;
    std::vector<int> lags_;
    int requested_days_ = -1;
    int last_result_ = -1;
    bool filled_ = false;
    bool input_lost_ = false;
    bool has_name_ = false;
    std::string name_;
};

} // namespace ledra
