#pragma once

#include <memory>

#include "sexp/sexp_body.h"

namespace ledra {
class Stock;
class SequenceNetworkNode;
} // namespace ledra

namespace sievescan {

// Wraps an instrument of the library. The atom shares ownership of it, so that whoever made the
// instrument decides how it is destroyed while the interpreter needs only the declaration.
class StockAtom : public SexpBody {
public:
    explicit StockAtom(std::shared_ptr<ledra::Stock> stock)
        : SexpBody(type_word::library_atom, false), stock_(std::move(stock)) {}
    ledra::Stock* stock() const { return stock_.get(); }
    void print(std::ostream& out) const override;

private:
    std::shared_ptr<ledra::Stock> stock_;
};

// Wraps a node of the library's sequence network. The atom never frees its node: the nodes of a program
// feed each other and are kept by the search tool until its run ends.
class SequenceAtom : public SexpBody {
public:
    explicit SequenceAtom(ledra::SequenceNetworkNode* node) : SexpBody(type_word::library_atom, false), node_(node) {}
    ledra::SequenceNetworkNode* node() const { return node_; }
    void print(std::ostream& out) const override;

private:
    ledra::SequenceNetworkNode* node_;
};

// The atom when v is one of that class, else nullptr.
inline StockAtom* as_stock_atom(SexpRef v) {
    return is_library_atom(v) ? dynamic_cast<StockAtom*>(v) : nullptr;
}
inline SequenceAtom* as_sequence_atom(SexpRef v) {
    return is_library_atom(v) ? dynamic_cast<SequenceAtom*>(v) : nullptr;
}

Sexp make_stock_atom(std::shared_ptr<ledra::Stock> stock);
Sexp make_sequence_atom(ledra::SequenceNetworkNode* node);

} // namespace sievescan
