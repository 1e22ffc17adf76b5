/*
 * Links nodes into a network that is computed on demand, each node after those it reads. A link
 * made by depends_on is kept at both ends, and each entry pairs a raw pointer with the node's
 * shared life, which tells whether the pointer may still be followed. set clears the filled marks
 * upstream and then computes unfilled nodes, a negative result meaning failure. Lags travel the
 * other way: they add up from dependents to inputs, giving the days each node is asked for.
 */
#include <ledra/sequence_network_node.h>

#include <algorithm>

namespace ledra {

namespace {

// Makes every entry naming from (by its life) name to instead.
template <class Life>
void redirect(std::vector<SequenceNetworkNode*>& nodes, std::vector<Life>& lives, const Life& from,
              SequenceNetworkNode* to, const Life& to_life)
{
    // Entries are matched by life, not by address: a new node may get the address of a destroyed
    // one, but a life is not reused while an entry still holds it.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (lives[k] != from) continue;
        nodes[k] = to;
        lives[k] = to_life;
    }
}

// Removes every entry naming the node of life, with the lag at the same place when there are
// lags; the rest keep their order. True when one was removed.
template <class Life>
bool remove_entries(std::vector<SequenceNetworkNode*>& nodes, std::vector<Life>& lives, const Life& life,
                    std::vector<int>* lags)
{
    std::size_t kept = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (lives[k] == life) continue;
        nodes[kept] = nodes[k];
        lives[kept] = lives[k];
        if (lags) (*lags)[kept] = (*lags)[k];
        ++kept;
    }
    const bool removed = kept != nodes.size();
    nodes.resize(kept);
    lives.resize(kept);
    if (lags) lags->resize(kept);
    return removed;
}

template <class Life> bool alive(const Life& life)
{
    // Relaxed order makes only the flag itself atomic. It does not order access to the link lists,
    // so linked nodes must not be changed from two threads at once.
    return life->alive.load(std::memory_order_relaxed);
}

} // namespace

SequenceNetworkNode::SequenceNetworkNode() : life_(std::make_shared<Life>()) {}

// The copy gets a life of its own, since that is how other nodes tell it apart. Its lists name the
// same neighbours, but their entries still name other until replace_from redirects them.
SequenceNetworkNode::SequenceNetworkNode(const SequenceNetworkNode& other)
    : life_(std::make_shared<Life>()), inputs_(other.inputs_), input_lives_(other.input_lives_),
      dependents_(other.dependents_), dependent_lives_(other.dependent_lives_), lags_(other.lags_),
      requested_days_(other.requested_days_), last_result_(other.last_result_), filled_(other.filled_),
      input_lost_(other.input_lost_), has_name_(other.has_name_), name_(other.name_)
{
}

SequenceNetworkNode::~SequenceNetworkNode()
{
    // Marked dead first, so that an entry left anywhere is no longer followed.
    life_->alive.store(false, std::memory_order_relaxed);
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        SequenceNetworkNode* input = inputs_[k];
        if (input != this && alive(input_lives_[k])) input->remove_dependent(life_);
    }
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        SequenceNetworkNode* dependent = dependents_[k];
        // A dependent counts its input as lost only if it really had an entry for this node. A
        // copy that was never linked in can thus go away without harming the nodes in its lists.
        if (dependent != this && alive(dependent_lives_[k]) && dependent->remove_input(life_))
            dependent->input_lost_ = true;
    }
}

void SequenceNetworkNode::remove_dependent(const LifePtr& life)
{
    remove_entries(dependents_, dependent_lives_, life, &lags_);
}

bool SequenceNetworkNode::remove_input(const LifePtr& life)
{
    return remove_entries(inputs_, input_lives_, life, nullptr);
}

int SequenceNetworkNode::set_param(int, float) { return -1; }

const Stock* SequenceNetworkNode::base_stock() const
{
    // Follows the first input from node to node; no input, or one that is gone, gives null.
    return inputs_.empty() || !alive(input_lives_.front()) ? nullptr : inputs_.front()->base_stock();
}

void SequenceNetworkNode::set_name(const char* text)
{
    // Null means no name at all, which has_name_ keeps apart from an empty one.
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
    if (inputs_computed(begin, end)) keep_result(set_node(begin, end));
    return last_result_;
}

bool SequenceNetworkNode::inputs_computed(int begin, int end)
{
    // Already computed in this pass, perhaps for another dependent: set_recursively then returns
    // the stored result.
    if (filled_) return false;
    for (const LifePtr& life : input_lives_) {
        if (!alive(life)) input_lost_ = true;
    }
    if (input_lost_) {
        // The series it reads is gone: keep the values, never compute again.
        keep_result(-1);
        return false;
    }
    for (SequenceNetworkNode* input : inputs_) {
        const int result = input->set_recursively(begin, end);
        last_result_ = result;
        // The first failing input passes its result on to this node. Later inputs are not computed
        // from here, and set_node is not run.
        if (result < 0) {
            keep_result(result);
            return false;
        }
    }
    return true;
}

void SequenceNetworkNode::keep_result(int result)
{
    last_result_ = result;
    filled_ = true;
}

void SequenceNetworkNode::clear_filled_recursively()
{
    // Stops at an unfilled node, so whatever is filled behind it stays filled and is reused.
    if (!filled_) return;
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        if (alive(input_lives_[k])) inputs_[k]->clear_filled_recursively();
    }
    filled_ = false;
}

// Clears what was computed from this node, but not the node itself, and goes no further past a
// dependent that is already unfilled.
void SequenceNetworkNode::clear_filled_depended()
{
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        SequenceNetworkNode* dependent = dependents_[k];
        if (!alive(dependent_lives_[k]) || !dependent->filled_) continue;
        dependent->clear_filled_depended();
        dependent->filled_ = false;
    }
}

void SequenceNetworkNode::replace_from(const SequenceNetworkNode& other)
{
    // Held here: when this node is the other, the lists below are the ones being rewritten.
    const LifePtr from = other.life_;
    inputs_ = other.inputs_;
    input_lives_ = other.input_lives_;
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        SequenceNetworkNode* input = inputs_[k];
        // The inputs now name this node in place of other, so when other is destroyed it finds no
        // entry of its own to remove and marks no input as lost.
        if (alive(input_lives_[k])) redirect(input->dependents_, input->dependent_lives_, from, this, life_);
    }
    if (&other != this) {
        lags_ = other.lags_;
        dependents_ = other.dependents_;
        dependent_lives_ = other.dependent_lives_;
        // Whether an input is gone belongs with the inputs taken over.
        input_lost_ = other.input_lost_;
    }
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        SequenceNetworkNode* dependent = dependents_[k];
        if (alive(dependent_lives_[k])) redirect(dependent->inputs_, dependent->input_lives_, from, this, life_);
    }
    // What the dependents hold was computed from other, so it has to be computed again.
    clear_filled_depended();
}

// Walks upstream through live inputs, and counts a node as reading itself. The seen list keeps
// shared inputs from being walked twice and ends the walk even if the links form a loop.
bool SequenceNetworkNode::reads(const SequenceNetworkNode& node) const
{
    std::vector<const SequenceNetworkNode*> seen, pending{this};
    while (!pending.empty()) {
        const SequenceNetworkNode* n = pending.back();
        pending.pop_back();
        if (n == &node) return true;
        if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
        seen.push_back(n);
        for (std::size_t k = 0; k < n->inputs_.size(); ++k)
            if (alive(n->input_lives_[k])) pending.push_back(n->inputs_[k]);
    }
    return false;
}

void SequenceNetworkNode::depends_on(SequenceNetworkNode& input, int lag)
{
    inputs_.push_back(&input);
    input_lives_.push_back(input.life_);
    input.dependents_.push_back(this);
    input.dependent_lives_.push_back(life_);
    // The lag is stored with the input, at the same index as the dependent entry, so these lists
    // must grow and shrink together.
    input.lags_.push_back(lag);
}

int* SequenceNetworkNode::asked_lag(std::size_t k) const
{
    if (!alive(input_lives_[k])) return nullptr;
    SequenceNetworkNode& input = *inputs_[k];
    // An input read twice has one entry per reading, in the order of the readings.
    std::size_t earlier = 0;
    for (std::size_t j = 0; j < k; ++j)
        if (input_lives_[j] == input_lives_[k]) ++earlier;
    // With inputs A, B, A and k = 2, earlier is 1: the first entry for this node in A is skipped
    // and the second one returned. earlier goes down only on entries that match.
    for (std::size_t d = 0; d < input.dependents_.size(); ++d)
        if (input.dependent_lives_[d] == life_ && earlier-- == 0) return &input.lags_[d];
    return nullptr;
}

std::vector<int> SequenceNetworkNode::asked_lags() const
{
    std::vector<int> lags;
    for (std::size_t k = 0; k < inputs_.size(); ++k) {
        const int* lag = asked_lag(k);
        lags.push_back(lag ? *lag : 0);
    }
    return lags;
}

void SequenceNetworkNode::ask_lags(const std::vector<int>& lags)
{
    if (lags.size() != inputs_.size() || lags == asked_lags()) return;
    // Everything upstream, with the days each was asked for until now.
    std::vector<SequenceNetworkNode*> upstream;
    const auto gather_inputs = [&upstream](const SequenceNetworkNode& n) {
        for (std::size_t k = 0; k < n.inputs_.size(); ++k) {
            SequenceNetworkNode* input = n.inputs_[k];
            if (alive(n.input_lives_[k]) && std::find(upstream.begin(), upstream.end(), input) == upstream.end())
                upstream.push_back(input);
        }
    };
    gather_inputs(*this);
    // The list grows while it is walked, so it is indexed rather than iterated.
    for (std::size_t i = 0; i < upstream.size(); ++i)
        gather_inputs(*upstream[i]);
    std::vector<int> before;
    before.reserve(upstream.size());
    for (SequenceNetworkNode* n : upstream)
        before.push_back(n->requested_days_recursively());
    for (std::size_t k = 0; k < inputs_.size(); ++k)
        if (int* lag = asked_lag(k)) *lag = lags[k];
    // Every upstream node forgets its days before one is asked again, because the days are worked
    // out from those stored in the dependents and a stored number is only ever raised.
    for (SequenceNetworkNode* n : upstream)
        n->forget_requested_days();
    for (std::size_t i = 0; i < upstream.size(); ++i) {
        SequenceNetworkNode& n = *upstream[i];
        if (n.requested_days_recursively() == before[i]) continue;
        n.clear_filled_depended();
        n.clear_filled();
    }
}

int SequenceNetworkNode::requested_days()
{
    return requested_days_ >= 0 ? requested_days_ : requested_days_recursively();
}

// Takes the largest sum of a live dependent's days and its lag: dependents asked for 20 days with
// lag 5 and 0 days with lag 30 give 30. A node nobody reads needs 0.
int SequenceNetworkNode::requested_days_recursively()
{
    if (dependents_.empty()) return 0;
    for (std::size_t k = 0; k < dependents_.size(); ++k) {
        if (!alive(dependent_lives_[k])) continue;
        int days = dependents_[k]->requested_days() + lags_[k];
        if (days > requested_days_) requested_days_ = days;
    }
    return requested_days_;
}

} // namespace ledra
