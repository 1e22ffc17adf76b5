/*
 * Prints library atoms as fixed marks and charges the heap for the atom alone, not for the stock
 * or node it points to.
 */
#include "sexp/library_atoms.h"

#include <ostream>

namespace sievescan {

void StockAtom::print(std::ostream& out) const {
    out << "**STOCK**";
}

void SequenceAtom::print(std::ostream& out) const {
    out << "**SEQUENCE**";
}

Sexp make_stock_atom(std::shared_ptr<ledra::Stock> stock) {
    return make_sexp<StockAtom>(0, std::move(stock));
}

Sexp make_sequence_atom(ledra::SequenceNetworkNode* node) {
    return make_sexp<SequenceAtom>(0, node);
}

} // namespace sievescan
