#include <ledra/sequence_network_node.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace ledra {

namespace {

// The nodes alive in the process, each with its serial number. A node's lists may name nodes that
// are gone or that no longer list it back (a copy keeps the original's lists; replace_from leaves
// the replaced node's lists as they were), so a node only touches what it finds here under the
// serial its list recorded: an address alone may meanwhile belong to a new node.
class LiveNodes {
public:
    void add(const SequenceNetworkNode* node, std::uint64_t serial)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        nodes_[node] = serial;
    }
    void remove(const SequenceNetworkNode* node)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        nodes_.erase(node);
    }
    bool contains(const SequenceNetworkNode* node, std::uint64_t serial)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = nodes_.find(node);
        return it != nodes_.end() && it->second == serial;
    }

private:
    std::mutex mutex_;
    std::unordered_map<const SequenceNetworkNode*, std::uint64_t> nodes_;
};

LiveNodes& live_nodes()
{
    // Never destroyed: nodes with static storage may outlive any other static object.
    static LiveNodes* nodes = new LiveNodes;
    return *nodes;
}

std::uint64_t next_serial()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

bool alive(const SequenceNetworkNode* node, std::uint64_t serial)
{
    return live_nodes().contains(node, serial);
}

// Makes every entry naming from (under its serial) name to instead.
void redirect(std::vector<SequenceNetworkNode*>& nodes, std::vector<std::uint64_t>& serials,
              const SequenceNetworkNode* from, std::uint64_t from_serial, SequenceNetworkNode* to,
              std::uint64_t to_serial)
{
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (nodes[k] != from || serials[k] != from_serial) continue;
        nodes[k] = to;
        serials[k] = to_serial;
    }
}

// Removes every entry naming node under serial, with the lag at the same place when there are
// lags; the rest keep their order. True when one was removed.
bool remove_entries(std::vector<SequenceNetworkNode*>& nodes, std::vector<std::uint64_t>& serials,
                    const SequenceNetworkNode* node, std::uint64_t serial, std::vector<int>* lags)
{
    std::size_t kept = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (nodes[k] == node && serials[k] == serial) continue;
        nodes[kept] = nodes[k];
        serials[kept] = serials[k];
        if (lags) (*lags)[kept] = (*lags)[k];
        ++kept;
    }
    const bool removed = kept != nodes.size();
    nodes.resize(kept);
    serials.resize(kept);
    if (lags) lags->resize(kept);
    return removed;
}

} // namespace

SequenceNetworkNode::SequenceNetworkNode() : serial_(next_serial())
{
    live_nodes().add(this, serial_);
}

SequenceNetworkNode::SequenceNetworkNode(const SequenceNetworkNode& other)
    : serial_(next_serial()), inputs_(other.inputs_), input_serials_(other.input_serials_),
      dependents_(other.dependents_), dependent_serials_(other.dependent_serials_), lags_(other.lags_),
      requested_days_(other.requested_days_), last_result_(other.last_result_), filled_(other.filled_),
      input_lost_(other.input_lost_), has_name_(other.has_name_), name_(other.name_)
{
    live_nodes().add(this, serial_);
}

SequenceNetworkNode::~SequenceNetworkNode()
{
    live_nodes().remove(this);
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        SequenceNetworkNode* input = inputs_[k];
        if (input != this && alive(input, input_serials_[k])) input->remove_dependent(this, serial_);
    }
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        SequenceNetworkNode* dependent = dependents_[k];
        if (dependent != this && alive(dependent, dependent_serials_[k]) && dependent->remove_input(this, serial_))
            dependent->input_lost_ = true;
    }
}

void SequenceNetworkNode::remove_dependent(const SequenceNetworkNode* node, std::uint64_t serial)
{
    remove_entries(dependents_, dependent_serials_, node, serial, &lags_);
}

bool SequenceNetworkNode::remove_input(const SequenceNetworkNode* node, std::uint64_t serial)
{
    return remove_entries(inputs_, input_serials_, node, serial, nullptr);
}

int SequenceNetworkNode::set_param(int, float) { return -1; }

const Stock* SequenceNetworkNode::base_stock() const
{
    return inputs_.empty() || !alive(inputs_.front(), input_serials_.front()) ? nullptr : inputs_.front()->base_stock();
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
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        if (!alive(inputs_[k], input_serials_[k])) input_lost_ = true;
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
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        if (alive(inputs_[k], input_serials_[k])) inputs_[k]->clear_filled_recursively();
    }
    filled_ = false;
}

void SequenceNetworkNode::clear_filled_depended()
{
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        SequenceNetworkNode* dependent = dependents_[k];
        if (!alive(dependent, dependent_serials_[k]) || !dependent->filled_) continue;
        dependent->clear_filled_depended();
        dependent->filled_ = false;
    }
}

void SequenceNetworkNode::replace_from(const SequenceNetworkNode& other)
{
    const SequenceNetworkNode* from = &other;
    const std::uint64_t from_serial = other.serial_;
    inputs_ = other.inputs_;
    input_serials_ = other.input_serials_;
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        SequenceNetworkNode* input = inputs_[k];
        if (alive(input, input_serials_[k]))
            redirect(input->dependents_, input->dependent_serials_, from, from_serial, this, serial_);
    }
    if (from != this) {
        lags_ = other.lags_;
        dependents_ = other.dependents_;
        dependent_serials_ = other.dependent_serials_;
        // Whether an input is gone belongs with the inputs taken over.
        input_lost_ = other.input_lost_;
    }
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        SequenceNetworkNode* dependent = dependents_[k];
        if (alive(dependent, dependent_serials_[k]))
            redirect(dependent->inputs_, dependent->input_serials_, from, from_serial, this, serial_);
    }
    clear_filled_depended();
}

void SequenceNetworkNode::depends_on(SequenceNetworkNode& input, int lag)
{
    inputs_.push_back(&input);
    input_serials_.push_back(input.serial_);
    input.dependents_.push_back(this);
    input.dependent_serials_.push_back(serial_);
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
        if (!alive(dependents_[k], dependent_serials_[k])) continue;
        int days = dependents_[k]->requested_days() + lags_[k];
        if (days > requested_days_) requested_days_ = days;
    }
    return requested_days_;
}

} // namespace ledra
