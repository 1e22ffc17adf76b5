/*
 * Prints in two passes: the first measures nesting and throws when it is too deep, so the second
 * can recurse into elements without counting levels.
 */
#include "sexp/sexp_printer.h"

#include <ostream>
#include <unordered_map>
#include <vector>

#include "sexp/nesting_limit.h"

namespace sievescan {

namespace {

class NestingMeter {
public:
    // Depth of the list starting at cell (a list is 1, a list inside it 2, ...). Walks the cdr chain
    // in a loop and recurses only into elements that are lists.
    int depth(SexpRef cell, int level) {
        if (level > max_nesting) throw TooDeepNesting{};
        std::vector<SexpRef> chain;
        int tail_depth = 0;
        for (SexpRef c = cell; is_list(c); c = cdr_of(c)) {
            auto known = depths_.find(c);
            if (known != depths_.end()) {
                tail_depth = known->second;
                // A tail measured at a shallower level may be too deep here: at level 999 a known
                // depth of 3 reaches 999 + 3 - 1 = 1001 and throws.
                if (level + tail_depth - 1 > max_nesting) throw TooDeepNesting{};
                break;
            }
            chain.push_back(c);
        }
        // Runs from the last cell back, since a cell's depth is the larger of its element's and
        // its tail's. In (1 (2)) the second cell gets 2, and the first, with 1 from its element,
        // is raised to 2.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            SexpRef element = car_of(*it);
            int d = is_list(element) ? 1 + depth(element, level + 1) : 1;
            if (d < tail_depth) d = tail_depth;
            depths_[*it] = d;
            tail_depth = d;
        }
        return tail_depth;
    }

private:
    std::unordered_map<SexpRef, int> depths_;
};

void print_unchecked(std::ostream& out, SexpRef value) {
    if (!value) {
        out << "NIL";
        return;
    }
    if (!is_list(value)) {
        value->print(out);
        return;
    }
    out << '(';
    print_unchecked(out, car_of(value));
    SexpRef rest = cdr_of(value);
    for (; is_list(rest) && out; rest = cdr_of(rest)) {
        out << ' ';
        print_unchecked(out, car_of(rest));
    }
    // A final cdr other than NIL is written after a dot, as in (1 . 2).
    if (rest && out) {
        out << " . ";
        print_unchecked(out, rest);
    }
    out << ')';
}

} // namespace

void check_printable(SexpRef value) {
    if (!is_list(value)) return;
    NestingMeter meter;
    meter.depth(value, 1);
}

std::ostream& print_value(std::ostream& out, SexpRef value) {
    check_printable(value);
    print_unchecked(out, value);
    return out;
}

} // namespace sievescan
