#pragma once
// The interpreter the search tool runs: the condition language plus SEQUENCE and ACTIVEXSEQUENCE,
// which build nodes of the library's sequence network over the instrument bound to *BASE-STOCK*.
#include "sexp/sv_interpreter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ledra {
class Stock;
class SequenceNetworkNode;
class RealSequence;
class Positioning;
} // namespace ledra

namespace sievescan {

enum class ArgumentKind { instrument = 1, sequence = 2, real = 3, integer = 4, boolean = 6 };

struct SequenceArgument {
    ArgumentKind kind = ArgumentKind::boolean;
    ledra::Stock* stock = nullptr;
    ledra::SequenceNetworkNode* node = nullptr;
    float real = 0;
    std::int32_t integer = 0;
    bool boolean = false;
};

class SearchInterpreter;

// One keyword of SEQUENCE. letters: what each argument after the keyword accepts, in order:
//   S instrument, R real sequence, N real sequence or NIL, P positioning, r real, i integer,
//   h 16-bit integer, l integer length (checked: 1 and more), a 16-bit integer action (checked:
//   not 0), b T or NIL.
// input_class: the keyword whose node argument 2 must be, when one is required.
struct SequenceKeyword {
    const char* keyword;
    const char* letters;
    const char* input_class;
};

// Every keyword, in the order of the language's reference.
const std::vector<SequenceKeyword>& sequence_keywords();

// The instrument and real sequence used in place of an argument of the wrong kind; they live for
// the whole process and are never computed.
ledra::Stock& default_instrument();
ledra::RealSequence& default_real_sequence();

class SearchInterpreter : public SvInterpreter {
public:
    SearchInterpreter(std::istream& input, std::ostream& messages, std::ostream& output);
    ~SearchInterpreter() override;

    // Binds *BASE-STOCK* to the instrument and runs the program; the node of its last value, or
    // nullptr (with a message when that value is no sequence).
    [[nodiscard]] ledra::SequenceNetworkNode* evaluate_program(std::shared_ptr<ledra::Stock> instrument);
    // The node bound to the variable (the name is upper-cased in place); nullptr when there is none.
    [[nodiscard]] ledra::SequenceNetworkNode* find_node(std::string& name);

    // Keeps a node until the run ends. Nodes are destroyed in the reverse order of their adoption,
    // so a node always goes before the nodes it reads.
    template <class T> T* adopt(std::unique_ptr<T> node) {
        T* p = node.get();
        nodes_.push_back(Adopted{std::unique_ptr<ledra::SequenceNetworkNode>(std::move(node)), nullptr});
        return p;
    }
    ledra::SequenceNetworkNode* adopt(std::unique_ptr<ledra::SequenceNetworkNode> node, const SequenceKeyword* keyword);

    // set_param on a node built by this interpreter: -1 also for a length parameter below 1,
    // which the library classes would take. The node then asks of its inputs the days a node built
    // with that value asks, so that what it reads is what a run of the program with that value
    // written in reads.
    [[nodiscard]] int set_param(ledra::SequenceNetworkNode* node, int index, float value) const;
    // A node built as this interpreter built the node, over the same inputs with the same
    // arguments but the one at a position (as set_param counts) set to a value, for the caller to
    // keep: it registers with those inputs as a node of the program would. nullptr for a node
    // built otherwise, and where that argument is no number.
    [[nodiscard]] std::unique_ptr<ledra::SequenceNetworkNode> build_like(const ledra::SequenceNetworkNode& node,
                                                                         int index, float value) const;

    // Builds the node of a keyword from typed arguments (messages as SEQUENCE writes them).
    ledra::SequenceNetworkNode* create_node(const std::string& keyword, const std::vector<SequenceArgument>& arguments);

    // The nodes a program builds live until the run ends, outside the language's heap: their bytes
    // have a limit of their own, past which building a node is "heap exhausted".
    static constexpr std::size_t NodeByteLimit = std::size_t(256) << 20;
    // Adopts a node a program builds, counting its bytes; throws HeapExhausted past the limit.
    ledra::SequenceNetworkNode* adopt_built(std::unique_ptr<ledra::SequenceNetworkNode> node,
                                            const SequenceKeyword* keyword);
    // A smaller limit for tests.
    void set_node_byte_limit(std::size_t bytes) { node_byte_limit_ = bytes; }

    // Profit totals built from now on write no trade log, whatever the program asks: for a second
    // network of the same program, whose run's own network writes the log.
    void write_no_trade_logs() { trade_logs_ = false; }
    // Marks every node kept for the run not computed. A sweep needs this between instruments: a
    // variant that fails at one input leaves the node's other inputs computed, and after the
    // variants' clear_filled_depended such an input can sit behind a node that is not computed,
    // where clearing from the result node stops. It would keep the last instrument's values.
    void clear_every_filled();
    // Whether any node kept for the run passes the test.
    bool any_node(const std::function<bool(const ledra::SequenceNetworkNode&)>& test) const;
    // The nodes kept for the run that have no inputs (the price series, constants) and that the
    // node reads, directly or through other nodes.
    std::vector<ledra::SequenceNetworkNode*> sources_of(const ledra::SequenceNetworkNode& node) const;

private:
    struct Adopted {
        std::unique_ptr<ledra::SequenceNetworkNode> node;
        const SequenceKeyword* keyword;
        // Builds a node over the same inputs with the same arguments but the one at a position (as
        // set_param counts) set to a value: the lags it asks are those of the node set so. Empty
        // for a node built otherwise, and where the argument is no number.
        std::function<std::unique_ptr<ledra::SequenceNetworkNode>(int, float)> like = {};
        // The lags found for each position and value set so far: a sweep sets the same few again
        // for every instrument.
        struct Lags {
            int index;
            float value;
            std::vector<int> lags;
        };
        mutable std::vector<Lags> lags_at = {};
    };
    // Has the node ask of its inputs what a node built with the parameter it was just given asks.
    static void ask_lags_as_built(const Adopted& a, int index, float value);
    void destroy_nodes();

    ConstantSymbol* base_stock_ = nullptr;
    std::vector<Adopted> nodes_;
    std::size_t node_bytes_ = 0;
    std::size_t node_byte_limit_ = NodeByteLimit;
    bool trade_logs_ = true;
};

// Types the arguments of SEQUENCE and ACTIVEXSEQUENCE: the first must be a symbol (its name goes to
// name), the others become SequenceArguments. false after a message.
bool type_arguments(SvInterpreter& interpreter, const Sexp& arguments, std::string& name,
                    std::vector<SequenceArgument>& typed);

} // namespace sievescan
