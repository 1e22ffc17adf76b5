#include <ledra/sequence_network_node.h>

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace ledra {

namespace {

// The nodes alive in the process. A node's lists may name nodes that are gone or that no longer
// list it back (a copy keeps the original's lists; replace_from leaves the replaced node's lists as
// they were), so a destructor only touches the nodes it finds here.
class LiveNodes {
public:
    void add(const SequenceNetworkNode* node)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        nodes_.insert(node);
    }
    void remove(const SequenceNetworkNode* node)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        nodes_.erase(node);
    }
    bool contains(const SequenceNetworkNode* node)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return nodes_.count(node) != 0;
    }

private:
    std::mutex mutex_;
    std::unordered_set<const SequenceNetworkNode*> nodes_;
};

LiveNodes& live_nodes()
{
    // Never destroyed: nodes with static storage may outlive any other static object.
    static LiveNodes* nodes = new LiveNodes;
    return *nodes;
}

// A copy, and a node that replace_from has taken the place of, keep lists that no destructor
// updates; whatever they name is looked up before it is touched.
bool alive(const SequenceNetworkNode* node) { return live_nodes().contains(node); }

} // namespace

SequenceNetworkNode::SequenceNetworkNode() { live_nodes().add(this); }

SequenceNetworkNode::SequenceNetworkNode(const SequenceNetworkNode& other)
    : inputs_(other.inputs_), dependents_(other.dependents_), lags_(other.lags_),
      requested_days_(other.requested_days_), last_result_(other.last_result_), filled_(other.filled_),
      input_lost_(other.input_lost_), has_name_(other.has_name_), name_(other.name_)
{
    live_nodes().add(this);
}

SequenceNetworkNode::~SequenceNetworkNode()
{
    LiveNodes& live = live_nodes();
    live.remove(this);
    for (SequenceNetworkNode* input : inputs_) {
        if (input != this && live.contains(input)) input->remove_dependent(this);
    }
    for (SequenceNetworkNode* dependent : dependents_) {
        if (dependent != this && live.contains(dependent) && dependent->remove_input(this))
            dependent->input_lost_ = true;
    }
}

void SequenceNetworkNode::remove_dependent(const SequenceNetworkNode* node)
{
    // Every entry naming the node goes, with the lag at the same place; the rest keep their order.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        if (dependents_[k] == node) continue;
        dependents_[kept] = dependents_[k];
        lags_[kept] = lags_[k];
        ++kept;
    }
    dependents_.resize(kept);
    lags_.resize(kept);
}

bool SequenceNetworkNode::remove_input(const SequenceNetworkNode* node)
{
    auto it = std::remove(inputs_.begin(), inputs_.end(), node);
    bool removed = it != inputs_.end();
    inputs_.erase(it, inputs_.end());
    return removed;
}

int SequenceNetworkNode::set_param(int, float) { return -1; }

const Stock* SequenceNetworkNode::base_stock() const
{
    return inputs_.empty() || !alive(inputs_.front()) ? nullptr : inputs_.front()->base_stock();
}

void SequenceNetworkNode::set_name(const char* text)
{
    has_name_ = text != nullptr;
    name_ = text ? text : "";
}

int SequenceNetworkNode::set(int begin, int end)
{
    clear_filled_recursively();
    return set_recursively(begin, end);
}

int SequenceNetworkNode::set_recursively(int begin, int end)
{
    if (filled_) return last_result_;
    for (SequenceNetworkNode* input : inputs_) {
        if (!alive(input)) input_lost_ = true;
    }
    int result = 0;
    if (input_lost_) {
        // The series it reads is gone: keep the values, never compute again.
        result = -1;
    } else {
        for (SequenceNetworkNode* input : inputs_) {
            result = input->set_recursively(begin, end);
            last_result_ = result;
            if (result < 0) break;
        }
        if (result >= 0) result = set_node(begin, end);
    }
    last_result_ = result;
    filled_ = true;
    return result;
}

void SequenceNetworkNode::clear_filled_recursively()
{
    if (!filled_) return;
    for (SequenceNetworkNode* input : inputs_) {
        if (alive(input)) input->clear_filled_recursively();
    }
    filled_ = false;
}

void SequenceNetworkNode::clear_filled_depended()
{
    for (SequenceNetworkNode* dependent : dependents_) {
        if (!alive(dependent) || !dependent->filled_) continue;
        dependent->clear_filled_depended();
        dependent->filled_ = false;
    }
}

void SequenceNetworkNode::replace_from(const SequenceNetworkNode& other)
{
    SequenceNetworkNode* from = const_cast<SequenceNetworkNode*>(&other);
    inputs_ = other.inputs_;
    for (SequenceNetworkNode* input : inputs_) {
        if (alive(input)) std::replace(input->dependents_.begin(), input->dependents_.end(), from, this);
    }
    if (from != this) {
        lags_ = other.lags_;
        dependents_ = other.dependents_;
        // Whether an input is gone belongs with the inputs taken over.
        input_lost_ = other.input_lost_;
    }
    for (SequenceNetworkNode* dependent : dependents_) {
        if (alive(dependent)) std::replace(dependent->inputs_.begin(), dependent->inputs_.end(), from, this);
    }
    clear_filled_depended();
}

void SequenceNetworkNode::depends_on(SequenceNetworkNode& input, int lag)
{
    inputs_.push_back(&input);
    input.dependents_.push_back(this);
    input.lags_.push_back(lag);
}

int SequenceNetworkNode::requested_days()
{
    return requested_days_ >= 0 ? requested_days_ : requested_days_recursively();
}

int SequenceNetworkNode::requested_days_recursively()
{
    if (dependents_.empty()) return 0;
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        if (!alive(dependents_[k])) continue;
        int days = dependents_[k]->requested_days() + lags_[k];
        if (days > requested_days_) requested_days_ = days;
    }
    return requested_days_;
}

} // namespace ledra
